import { History } from "lucide-react";

import { canCarry, carryField, lastYearText, type LastYearEntry } from "../../last-year";
import type { ReturnField } from "../../template";
import type { TextEdit } from "../text-edit";

/** Last year's values of one field, with a button that carries them over when they fit. */
export function LastYearLine({
  field,
  entry,
  onEdit,
}: {
  field: ReturnField;
  entry: LastYearEntry;
  onEdit(edit: TextEdit): void;
}) {
  return (
    <p className="tax-field__last-year">
      <History className="tax-field__last-year-icon" aria-hidden="true" size={14} />
      <span className="tax-field__last-year-text">{lastYearText(entry, field)}</span>
      {canCarry(field, entry) && (
        <button
          type="button"
          className="text-button tax-field__carry"
          aria-label={`Carry over last year's ${field.label}`}
          onClick={() => onEdit((text) => carryField(text, field, entry))}
        >
          Carry over
        </button>
      )}
    </p>
  );
}
