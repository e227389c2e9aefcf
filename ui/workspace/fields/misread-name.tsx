import { AlertTriangle } from "lucide-react";

import { misreadMessage, rewriteTextLine, type ReturnField } from "../../template";
import type { TextEdit } from "../text-edit";
import "./misread-name.css";

interface MisreadNameProps {
  /** The id of the warning, for the box it describes. */
  id: string;
  field: ReturnField;
  /** What the solver reads as the name, where the card's value says otherwise. */
  reading: string;
  onEdit(edit: TextEdit): void;
}

/**
 * The warning at a name the solver reads as more than its value (a ";" it takes for a name), and
 * the one click that leaves the line so the solver reads the value alone.
 */
export function MisreadName({ id, field, reading, onEdit }: MisreadNameProps) {
  return (
    <div className="misread-name">
      <p id={id} className="value-row__refusal misread-name__message">
        <AlertTriangle aria-hidden="true" size={15} />
        {misreadMessage(reading)}
      </p>
      <button
        type="button"
        className="text-button"
        onClick={() => onEdit((text) => rewriteTextLine(text, field, field.value))}
      >
        {field.value === "" ? "Leave the name empty" : `Read the name as '${field.value}'`}
      </button>
    </div>
  );
}
