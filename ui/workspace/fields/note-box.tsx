import { useRef } from "react";

import {
  addListNote,
  addNote,
  addedNoteSpan,
  deleteBlankLine,
  dropEmptyNote,
  listNotePlace,
  type ListLine,
  type ValueList,
} from "../../template";
import { DraftInput } from "./draft-input";
import type { TextEdit } from "../text-edit";
import { useRegionEdit } from "./use-region-edit";

interface NoteBoxProps {
  /** The line whose note the box edits; null while the line does not exist yet. */
  line: ListLine | null;
  /** The list a new line goes into when a note is typed before any value. */
  list?: ValueList;
  label: string;
  placeholder: string;
  /** What to say when a brace is typed, which would end the note. */
  refusal: string;
  onEdit(edit: TextEdit): void;
  /** Shows a refusal, or clears it with "". */
  onRefusal(text: string): void;
  onFocus?(): void;
  onBlur?(): void;
  /** Whether focus going to `next` stays with the note's row: the row and its line then stay. */
  staysWith?(next: EventTarget | null): boolean;
}

/**
 * The note of a list line: its comment, written in place; a line without one gains a comment at
 * its end, a new row gains a line for it, and a note typed empty takes its braces away again.
 */
export function NoteBox(props: NoteBoxProps) {
  const { line, list, label, placeholder, refusal, onEdit, onRefusal, onFocus, onBlur, staysWith } =
    props;
  const note = useRegionEdit(onEdit);
  const typed = useRef(false);
  return (
    <DraftInput
      className="value-row__note"
      aria-label={label}
      placeholder={placeholder}
      value={line?.note ?? ""}
      disabled={line === null && list === undefined}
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
        } else if (list !== undefined) {
          // A note typed into a new row first makes the row's line; its value can follow.
          onEdit((text) => addListNote(text, list, draft).text);
          const place = listNotePlace(list, draft);
          note.adopt(place.lineIndex, place.span);
        }
      }}
      onFocus={() => {
        onFocus?.();
        if (line?.noteSpan) note.begin(line.lineIndex, line.noteSpan);
      }}
      onBlur={(event) => {
        const owned = note.end();
        const staying = staysWith?.(event.relatedTarget) ?? false;
        if (!staying) onBlur?.();
        onRefusal("");
        // A line left with neither value nor note goes, unless its value box takes the focus;
        // the key line always keeps its key.
        if (owned !== null && typed.current)
          onEdit((text) => {
            const dropped = dropEmptyNote(text, owned.lineIndex);
            return staying ? dropped : deleteBlankLine(dropped, owned.lineIndex);
          });
        typed.current = false;
      }}
    />
  );
}
