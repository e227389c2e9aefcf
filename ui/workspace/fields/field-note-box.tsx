import { useRef, useState } from "react";

import {
  deleteBlankLine,
  dropEmptyNote,
  fieldNote,
  writeFieldNote,
  type ReturnField,
} from "../../template";
import { DraftInput } from "./draft-input";
import type { TextEdit } from "../text-edit";

/** What a brace typed into a note would do. */
export const NOTE_REFUSED = "A note cannot hold { or }: they would end the note.";

interface FieldNoteBoxProps {
  field: ReturnField;
  onEdit(edit: TextEdit): void;
}

/**
 * Whether a note repeats the description, or its end (the answers a question lists), whatever
 * blanks and line breaks either is laid out with.
 */
function repeatsDescription(note: string, description: string): boolean {
  const words = (text: string) => text.split(/\s+/).filter(Boolean).join(" ");
  const said = words(description);
  return said === words(note) || said.endsWith(` ${words(note)}`);
}

/**
 * The note after a single value: the comment on the field's line, written in place, or added at
 * the line's end; a note typed empty takes its braces away again. A comment that only repeats the
 * field's description or its end (as a blank template's do) is shown once, as the description,
 * and the box stays free for the filer's own note, which then takes its place in the line.
 */
export function FieldNoteBox({ field, onEdit }: FieldNoteBoxProps) {
  const [refusal, setRefusal] = useState("");
  const typed = useRef(false);
  const note = fieldNote(field);
  const shown = repeatsDescription(note, field.description) ? "" : note;
  return (
    <>
      <DraftInput
        className="tax-field__note"
        aria-label={`${field.label} note`}
        placeholder="Note"
        value={shown}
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
