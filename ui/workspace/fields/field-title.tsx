import { lineName, type ReturnField } from "../../template";

interface FieldTitleProps {
  field: ReturnField;
  id: string;
  /** The box the name labels, when the field shows as one box. */
  htmlFor?: string;
}

/**
 * A field's name as the form names its line ("Line 1a"), with the key as the template writes it
 * beside it; a key that names no line is the name itself.
 */
export function FieldTitle({ field, id, htmlFor }: FieldTitleProps) {
  const line = lineName(field.key);
  const name = line ?? field.label;
  return (
    <>
      {htmlFor !== undefined ? (
        <label id={id} className="tax-field__label" htmlFor={htmlFor}>
          {name}
        </label>
      ) : (
        <span id={id} className="tax-field__label">
          {name}
        </span>
      )}
      {line !== null && <span className="tax-field__key">{field.key}</span>}
    </>
  );
}
