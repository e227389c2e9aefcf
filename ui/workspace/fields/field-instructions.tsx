import { X } from "lucide-react";
import { useEffect, useRef } from "react";

import type { InstructionPart } from "../../instructions";
import { InstructionTexts } from "../instruction-texts";

interface InstructionsLabelProps {
  id: string;
  label: string;
  /** Whether the field's part is shown, in the element `controls` names. */
  shown: boolean;
  controls: string;
  onShow(shown: boolean): void;
}

/** A field's label as the button that shows and hides its part of the instructions. */
export function InstructionsLabel({ id, label, shown, controls, onShow }: InstructionsLabelProps) {
  return (
    <button
      id={id}
      type="button"
      className="tax-field__label tax-field__label-button"
      aria-expanded={shown}
      aria-controls={shown ? controls : undefined}
      data-tip={`Instructions for ${label}`}
      onClick={() => onShow(!shown)}
      onKeyDown={(event) => {
        if (event.key === "Escape") onShow(false);
      }}
    >
      {label}
    </button>
  );
}

interface FieldInstructionsProps {
  id: string;
  /** The label that opened the part, where the focus goes back to. */
  labelId: string;
  label: string;
  parts: readonly InstructionPart[];
  onClose(): void;
}

/** A field's part of the form's instructions, shown in its card below the label. */
export function FieldInstructions({ id, labelId, label, parts, onClose }: FieldInstructionsProps) {
  const ref = useRef<HTMLElement>(null);
  const close = () => {
    document.getElementById(labelId)?.focus();
    onClose();
  };
  useEffect(() => {
    ref.current?.scrollIntoView?.({ block: "nearest" });
  }, []);
  return (
    <section
      id={id}
      ref={ref}
      className="field-instructions"
      aria-label={`Instructions for ${label}`}
      onKeyDown={(event) => {
        if (event.key !== "Escape") return;
        event.stopPropagation();
        close();
      }}
    >
      <InstructionTexts parts={parts} />
      <button
        type="button"
        className="icon-button field-instructions__close"
        aria-label={`Close the instructions for ${label}`}
        data-tip="Close (Escape)"
        onClick={close}
      >
        <X aria-hidden="true" size={16} />
      </button>
    </section>
  );
}
