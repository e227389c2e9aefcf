import { X } from "lucide-react";
import { useEffect, useRef } from "react";

import type { InstructionPart } from "../instructions";
import "./instructions.css";

/** Parts of the instructions, each a block of text with its lines as the file breaks them. */
export function InstructionTexts({ parts }: { parts: readonly InstructionPart[] }) {
  return parts.map((part) => (
    <p key={part.key} className="instructions-text">
      {part.text}
    </p>
  ));
}

interface FieldInstructionsProps {
  id: string;
  label: string;
  parts: readonly InstructionPart[];
  /** Closes the part; the focus goes back to the label that opened it. */
  onClose(): void;
}

/** A field's part of the form's instructions, shown in its card below the label. */
export function FieldInstructions({ id, label, parts, onClose }: FieldInstructionsProps) {
  const ref = useRef<HTMLElement>(null);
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
        onClose();
      }}
    >
      <InstructionTexts parts={parts} />
      <button
        type="button"
        className="icon-button field-instructions__close"
        aria-label={`Close the instructions for ${label}`}
        title="Close (Escape)"
        onClick={onClose}
      >
        <X aria-hidden="true" size={16} />
      </button>
    </section>
  );
}
