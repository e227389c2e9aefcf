import { Plus } from "lucide-react";
import { useState } from "react";

import {
  insertionLine,
  listTotal,
  removeListValue,
  valueRows,
  type ListLine,
  type ReturnField,
  type ValueList,
} from "../../template";
import type { TextEdit } from "../text-edit";
import { UnclosedListWarning } from "./unclosed-list-warning";
import { ValueRow, type RowLine } from "./value-row";

interface ValueListFieldProps {
  field: ReturnField;
  describedBy: string | undefined;
  onEdit(edit: TextEdit): void;
  /** Opens with a new row to type into, as when "Add value" was pressed elsewhere. */
  startAdding?: boolean;
  /** The new row was left without a value. */
  onAddingDropped?(): void;
}

/** A stand-in for a line that lost its value while its box has focus: the box stays. */
function emptyLine(list: ValueList, lineIndex: number): ListLine {
  return (
    list.lines.find((line) => line.lineIndex === lineIndex) ?? {
      lineIndex,
      indent: "",
      end: 0,
      value: "",
      valueSpan: { start: 0, end: 0 },
      words: [],
      wordSpans: [],
      note: "",
      noteSpan: null,
      closes: false,
    }
  );
}

/** The rows a list shows: its values, the row being edited, and a new row once asked for. */
function shownRows(list: ValueList, activeLine: number | null, adding: boolean): RowLine[] {
  const rows: RowLine[] = valueRows(list).map((line) => ({ kind: "line", line }));
  const known = (lineIndex: number) =>
    rows.some((row) => row.kind === "line" && row.line.lineIndex === lineIndex);
  if (
    activeLine !== null &&
    !known(activeLine) &&
    !(adding && activeLine === insertionLine(list))
  ) {
    rows.push({ kind: "line", line: emptyLine(list, activeLine) });
    rows.sort((a, b) => lineOf(a, list) - lineOf(b, list));
  }
  if (adding) rows.push({ kind: "new" });
  return rows;
}

function lineOf(row: RowLine, list: ValueList): number {
  return row.kind === "line" ? row.line.lineIndex : insertionLine(list);
}

/** Every value of a list key, each on its own row, with its total where they are amounts. */
export function ValueListField(props: ValueListFieldProps) {
  const { field, describedBy, onEdit, startAdding = false, onAddingDropped } = props;
  const list = field.list as ValueList;
  const [activeLine, setActiveLine] = useState<number | null>(null);
  const [adding, setAdding] = useState(startAdding);
  const rows = shownRows(list, activeLine, adding);
  const total = listTotal(list);
  const removable = rows.length > 1;
  return (
    <div
      className="value-list"
      role="group"
      aria-label={`${field.label} values`}
      aria-describedby={describedBy}
    >
      {rows.map((row, index) => (
        <ValueRow
          key={`line-${lineOf(row, list)}`}
          field={field}
          row={row}
          number={index + 1}
          onEdit={(edit) => {
            // The new row's first key press gives it a line of its own.
            if (row.kind === "new") setAdding(false);
            onEdit(edit);
          }}
          onActive={(lineIndex) => {
            setActiveLine(lineIndex);
            if (lineIndex === null && row.kind === "new") {
              setAdding(false);
              onAddingDropped?.();
            }
          }}
          autoFocus={row.kind === "new"}
          onRemove={
            removable && row.kind === "line"
              ? () => onEdit((text) => removeListValue(text, field, row.line))
              : undefined
          }
        />
      ))}
      <div className="value-list__foot">
        <button
          type="button"
          className="text-button"
          disabled={adding}
          onClick={() => setAdding(true)}
        >
          <Plus aria-hidden="true" size={16} />
          Add value
        </button>
        {total.kind === "total" && (
          <p className="value-list__total">
            Total <span>{total.total}</span>
          </p>
        )}
        {total.kind === "not-amounts" && (
          <p className="value-list__warning">Not an amount: {total.words.join(", ")}</p>
        )}
      </div>
      <UnclosedListWarning list={list} />
    </div>
  );
}
