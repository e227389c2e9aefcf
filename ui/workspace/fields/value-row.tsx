import { Trash2 } from "lucide-react";
import { useId, useRef, useState } from "react";

import {
  LIST_STRUCTURE,
  addListValue,
  amountMessage,
  deleteBlankLine,
  insertionLine,
  rewriteFieldLine,
  valueIndent,
  type ListLine,
  type ReturnField,
  type ValueList,
} from "../../template";
import { DraftInput } from "./draft-input";
import { NOTE_REFUSED } from "./field-note-box";
import { NoteBox } from "./note-box";
import type { TextEdit } from "../text-edit";
import { useHeldField } from "./use-held-field";
import { useRegionEdit, type Region } from "./use-region-edit";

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
  const checkId = useId();
  // A value typed into a line that holds only a note goes before it, a blank apart.
  const padBeforeNote = useRef(false);
  const rowRef = useRef<HTMLDivElement>(null);
  const emptied = useRef<Region | null>(null);
  const staysInRow = (next: EventTarget | null) =>
    next instanceof Node && rowRef.current?.contains(next) === true;
  const line = row.kind === "line" ? row.line : null;
  const lineIndex = line?.lineIndex ?? insertionLine(list);

  function typeValue(draft: string): void {
    if (LIST_STRUCTURE.test(draft)) {
      setRefusal(VALUE_REFUSED);
      return;
    }
    setRefusal("");
    if (line !== null && keyLineIsField(field, line) && !value.active()) {
      const target = held.current();
      onEdit((text) => rewriteFieldLine(text, target, draft));
      return;
    }
    if (value.active()) {
      value.write(padBeforeNote.current && draft !== "" ? `${draft} ` : draft);
      return;
    }
    // The first key press in a new row makes its line, before the list's ";".
    const indent = valueIndent(list);
    onEdit((text) => addListValue(text, list, draft).text);
    value.adopt(lineIndex, { start: indent.length, end: indent.length + draft.length });
  }

  const name = `${field.label} value ${number}`;
  const shown = line?.value ?? "";
  const check = amountMessage(field, shown);
  const words = line?.words ?? [];
  return (
    <div className="value-row" ref={rowRef}>
      <DraftInput
        className="value-row__value"
        aria-label={name}
        value={shown}
        autoFocus={autoFocus}
        aria-invalid={check !== "" || undefined}
        aria-describedby={check !== "" ? checkId : undefined}
        onType={typeValue}
        onFocus={() => {
          held.hold();
          onActive(lineIndex);
          if (line !== null && !keyLineIsField(field, line)) {
            padBeforeNote.current = line.words.length === 0 && line.noteSpan !== null;
            value.begin(line.lineIndex, line.valueSpan);
          }
        }}
        onBlur={(event) => {
          held.release();
          const owned = value.end();
          setRefusal("");
          // Focus that moves on to the row's note keeps the row, and its line for the note.
          if (staysInRow(event.relatedTarget)) {
            if (owned !== null && owned.lineIndex !== field.lineIndex) emptied.current = owned;
            return;
          }
          onActive(null);
          // A further line left with nothing at all goes, so an emptied new row leaves no trace.
          if (owned !== null && owned.lineIndex !== field.lineIndex) {
            onEdit((text) => deleteBlankLine(text, owned.lineIndex));
          }
        }}
      />
      {
        <NoteBox
          line={line}
          list={list}
          label={`${field.label} note ${number}`}
          placeholder="Note"
          refusal={NOTE_REFUSED}
          onEdit={onEdit}
          onRefusal={setRefusal}
          onFocus={() => onActive(lineIndex)}
          onBlur={() => {
            onActive(null);
            // The value emptied before the note took focus: its line goes if nothing is left.
            const left = emptied.current;
            emptied.current = null;
            if (left !== null) onEdit((text) => deleteBlankLine(text, left.lineIndex));
          }}
          staysWith={staysInRow}
        />
      }
      {onRemove !== undefined && (
        <button
          type="button"
          className="icon-button"
          aria-label={`Remove value ${number} of ${field.label}`}
          data-tip="Remove this value"
          onClick={onRemove}
        >
          <Trash2 aria-hidden="true" size={16} />
        </button>
      )}
      {words.length > 1 && (
        <ul className="value-row__parts" aria-label={`Values the solver adds in ${name}`}>
          {words.map((word, index) => (
            <li key={index}>{word}</li>
          ))}
        </ul>
      )}
      {check !== "" && (
        <p id={checkId} className="value-row__refusal">
          {check}
        </p>
      )}
      {refusal !== "" && (
        <p className="value-row__refusal" role="alert">
          {refusal}
        </p>
      )}
    </div>
  );
}
