import { Trash2 } from "lucide-react";
import { useState } from "react";

import {
  LIST_STRUCTURE,
  addListValue,
  deleteBlankLine,
  insertionLine,
  rewriteFieldLine,
  valueIndent,
  type ListLine,
  type ReturnField,
  type ValueList,
} from "../template";
import { DraftInput } from "./draft-input";
import { NoteBox } from "./note-box";
import type { TextEdit } from "./text-edit";
import { useHeldField } from "./use-held-field";
import { useRegionEdit } from "./use-region-edit";

/** What a row of a list stands for: a line of the text, or a value not yet typed. */
export type RowLine = { kind: "line"; line: ListLine } | { kind: "new" };

interface ValueRowProps {
  field: ReturnField;
  row: RowLine;
  /** The row's number, from 1, for the boxes' names. */
  number: number;
  onEdit(edit: TextEdit): void;
  /** Called with the row's line when a box of it takes focus, and with null when it loses it. */
  onActive(lineIndex: number | null): void;
  /** Removes the row; absent when the row cannot go. */
  onRemove?(): void;
  autoFocus?: boolean;
}

const VALUE_REFUSED = "A value cannot hold ; { or }: they would end the list or start a note.";
const NOTE_REFUSED = "A note cannot hold { or }: they would end the note.";

/** Whether the key line's value is where a field rewrite puts it: before any ";" or comment. */
function keyLineIsField(field: ReturnField, line: ListLine): boolean {
  return line.lineIndex === field.lineIndex && field.value === line.value;
}

/** One value of a list: its box, its note, and a button that removes it. */
export function ValueRow({
  field,
  row,
  number,
  onEdit,
  onActive,
  onRemove,
  autoFocus,
}: ValueRowProps) {
  const list = field.list as ValueList;
  const value = useRegionEdit(onEdit);
  const held = useHeldField(field);
  const [refusal, setRefusal] = useState("");
  const line = row.kind === "line" ? row.line : null;
  const isKeyLine = line !== null && line.lineIndex === field.lineIndex;
  const lineIndex = line?.lineIndex ?? insertionLine(list);

  function typeValue(draft: string): void {
    if (LIST_STRUCTURE.test(draft)) {
      setRefusal(VALUE_REFUSED);
      return;
    }
    setRefusal("");
    if (line !== null && keyLineIsField(held.current(), line) && !value.active()) {
      const target = held.current();
      onEdit((text) => rewriteFieldLine(text, target, draft));
      return;
    }
    if (value.active()) {
      value.write(draft);
      return;
    }
    // The first key press in a new row makes its line, before the list's ";".
    const indent = valueIndent(list);
    onEdit((text) => addListValue(text, list, draft).text);
    value.adopt(lineIndex, { start: indent.length, end: indent.length + draft.length });
  }

  const name = `${field.label} value ${number}`;
  return (
    <div className="value-row">
      <DraftInput
        className="value-row__value"
        aria-label={name}
        value={line?.value ?? ""}
        autoFocus={autoFocus}
        onType={typeValue}
        onFocus={() => {
          held.hold();
          onActive(lineIndex);
          if (line !== null && !keyLineIsField(field, line))
            value.begin(line.lineIndex, line.valueSpan);
        }}
        onBlur={() => {
          held.release();
          const owned = value.end();
          onActive(null);
          setRefusal("");
          // A further line left with nothing at all goes, so an emptied new row leaves no trace.
          if (owned !== null && owned.lineIndex !== field.lineIndex) {
            onEdit((text) => deleteBlankLine(text, owned.lineIndex));
          }
        }}
      />
      {!isKeyLine && (
        <NoteBox
          line={line}
          label={`${field.label} note ${number}`}
          placeholder="Note"
          refusal={NOTE_REFUSED}
          onEdit={onEdit}
          onRefusal={setRefusal}
          onFocus={() => onActive(lineIndex)}
          onBlur={() => onActive(null)}
        />
      )}
      {onRemove !== undefined && (
        <button
          type="button"
          className="icon-button"
          aria-label={`Remove value ${number} of ${field.label}`}
          title="Remove this value"
          onClick={onRemove}
        >
          <Trash2 aria-hidden="true" size={16} />
        </button>
      )}
      {refusal !== "" && (
        <p className="value-row__refusal" role="alert">
          {refusal}
        </p>
      )}
    </div>
  );
}
