import { useRef } from "react";

import { addNote, addedNoteSpan, dropEmptyNote, type ListLine } from "../template";
import { DraftInput } from "./draft-input";
import type { TextEdit } from "./text-edit";
import { useRegionEdit } from "./use-region-edit";

interface NoteBoxProps {
  /** The line whose note the box edits; null while the line does not exist yet. */
  line: ListLine | null;
  label: string;
  placeholder: string;
  /** What to say when a brace is typed, which would end the note. */
  refusal: string;
  onEdit(edit: TextEdit): void;
  /** Shows a refusal, or clears it with "". */
  onRefusal(text: string): void;
  onFocus?(): void;
  onBlur?(): void;
}

/**
 * The note of a list line: its comment, written in place; a line without one gains a comment at
 * its end, and a note typed empty takes its braces away again.
 */
export function NoteBox(props: NoteBoxProps) {
  const { line, label, placeholder, refusal, onEdit, onRefusal, onFocus, onBlur } = props;
  const note = useRegionEdit(onEdit);
  const typed = useRef(false);
  return (
    <DraftInput
      className="value-row__note"
      aria-label={label}
      placeholder={placeholder}
      value={line?.note ?? ""}
      disabled={line === null}
      onType={(draft) => {
        if (/[{}]/.test(draft)) {
          onRefusal(refusal);
          return;
        }
        onRefusal("");
        typed.current = true;
        if (note.active()) {
          note.write(draft);
        } else if (line !== null) {
          onEdit((text) => addNote(text, line, draft));
          note.adopt(line.lineIndex, addedNoteSpan(line, draft));
        }
      }}
      onFocus={() => {
        onFocus?.();
        if (line?.noteSpan) note.begin(line.lineIndex, line.noteSpan);
      }}
      onBlur={() => {
        const owned = note.end();
        onBlur?.();
        onRefusal("");
        if (owned !== null && typed.current) onEdit((text) => dropEmptyNote(text, owned.lineIndex));
        typed.current = false;
      }}
    />
  );
}
