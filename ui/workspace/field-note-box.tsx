import { useRef, useState } from "react";

import {
  deleteBlankLine,
  dropEmptyNote,
  fieldNote,
  writeFieldNote,
  type ReturnField,
} from "../template";
import { DraftInput } from "./draft-input";
import type { TextEdit } from "./text-edit";

/** What a brace typed into a note would do. */
export const NOTE_REFUSED = "A note cannot hold { or }: they would end the note.";

interface FieldNoteBoxProps {
  field: ReturnField;
  onEdit(edit: TextEdit): void;
}

/**
 * The note after a single value: the comment on the field's line, written in place, or added at
 * the line's end; a note typed empty takes its braces away again.
 */
export function FieldNoteBox({ field, onEdit }: FieldNoteBoxProps) {
  const [refusal, setRefusal] = useState("");
  const typed = useRef(false);
  return (
    <>
      <DraftInput
        className="tax-field__note"
        aria-label={`${field.label} note`}
        placeholder="Note"
        value={fieldNote(field)}
        onType={(draft) => {
          if (/[{}]/.test(draft)) {
            setRefusal(NOTE_REFUSED);
            return;
          }
          setRefusal("");
          typed.current = true;
          // Written into the line as it stands then, whatever the value did meanwhile.
          onEdit((text) => writeFieldNote(text, field, draft));
        }}
        onBlur={() => {
          setRefusal("");
          if (typed.current)
            onEdit((text) =>
              deleteBlankLine(dropEmptyNote(text, field.lineIndex), field.lineIndex),
            );
          typed.current = false;
        }}
      />
      {refusal !== "" && (
        <p className="value-row__refusal" role="alert">
          {refusal}
        </p>
      )}
    </>
  );
}
