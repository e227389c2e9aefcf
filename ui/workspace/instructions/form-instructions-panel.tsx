import { BookOpen, X } from "lucide-react";
import { useCallback, useEffect, useId, useRef, useState } from "react";

import { reflowInstructions, type FormInstructions } from "../../instructions";
import { InstructionTexts } from "../instruction-texts";
import "../instructions.css";

interface InstructionsPanelProps {
  instructions: FormInstructions;
  formTitle: string;
  onClose(): void;
}

/** The form's instructions, part by part, in a panel over the right of the window. */
function InstructionsPanel({ instructions, formTitle, onClose }: InstructionsPanelProps) {
  const titleId = useId();
  const closeRef = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    closeRef.current?.focus();
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") onClose();
    };
    document.addEventListener("keydown", onKey);
    return () => document.removeEventListener("keydown", onKey);
  }, [onClose]);
  return (
    <aside className="instructions-panel" role="dialog" aria-labelledby={titleId}>
      <div className="instructions-panel__head">
        <h2 id={titleId}>Instructions for {formTitle}</h2>
        <button
          ref={closeRef}
          type="button"
          className="icon-button"
          aria-label="Close the instructions"
          data-tip="Close (Escape)"
          onClick={onClose}
        >
          <X aria-hidden="true" size={16} />
        </button>
      </div>
      <div className="instructions-panel__body">
        {instructions.intro !== "" && (
          <p className="instructions-text">{reflowInstructions(instructions.intro)}</p>
        )}
        {instructions.parts.map((part, index) => (
          <section key={`${index}:${part.key}`} className="instructions-panel__part">
            <h3>{part.key.replace(/:$/, "")}</h3>
            <InstructionTexts parts={[part]} />
          </section>
        ))}
      </div>
    </aside>
  );
}

/** The heading's "Instructions" button and the panel it opens; nothing when the form has none. */
export function FormInstructionsButton(props: {
  instructions: FormInstructions | null;
  formTitle: string;
}) {
  const { instructions, formTitle } = props;
  const [open, setOpen] = useState(false);
  const buttonRef = useRef<HTMLButtonElement>(null);
  const close = useCallback(() => {
    setOpen(false);
    buttonRef.current?.focus();
  }, []);
  if (instructions === null) return null;
  return (
    <>
      <button
        ref={buttonRef}
        type="button"
        className="text-button workspace-header__instructions"
        aria-expanded={open}
        aria-haspopup="dialog"
        onClick={() => (open ? close() : setOpen(true))}
      >
        <BookOpen aria-hidden="true" size={16} />
        Instructions
      </button>
      {open && (
        <InstructionsPanel instructions={instructions} formTitle={formTitle} onClose={close} />
      )}
    </>
  );
}
