import { Link2, TriangleAlert } from "lucide-react";

import { writeValue } from "../../tax-return";
import type { ReturnField } from "../../template";
import type { TextEdit } from "../text-edit";
import type { CarryLine } from "./carry-context";
import "./carried-line.css";

/** Where a linked field's value comes from, and the source's value where the field holds another. */
export function CarriedLine({
  field,
  line,
  onEdit,
}: {
  field: ReturnField;
  line: CarryLine;
  onEdit(edit: TextEdit): void;
}) {
  const Icon = line.kind === "differs" ? TriangleAlert : Link2;
  return (
    <p className={`tax-field__carried tax-field__carried--${line.kind}`}>
      <Icon className="tax-field__carried-icon" aria-hidden="true" size={14} />
      <span className="tax-field__carried-text">{line.text}</span>
      {line.offer !== null && (
        <button
          type="button"
          className="text-button tax-field__carry"
          onClick={() => {
            const value = (line.offer as { value: string }).value;
            onEdit((text) => writeValue(text, field, value) ?? text);
          }}
        >
          {line.offer.label}
        </button>
      )}
    </p>
  );
}
