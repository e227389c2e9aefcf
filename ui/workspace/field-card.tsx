import { memo, useId } from "react";

import { BLANK_CHOICE_LABEL, fieldChoices, type TemplateField } from "../template";

interface FieldCardProps {
  field: TemplateField;
  onChange(field: TemplateField, value: string): void;
}

/** One field: its label, a choice list or a text box, and its hint. */
function FieldCardView({ field, onChange }: FieldCardProps) {
  const id = useId();
  const choices = fieldChoices(field);
  const hintId = field.comment === "" ? undefined : `${id}-hint`;
  return (
    <div className="tax-field">
      <label className="tax-field__label" htmlFor={id}>
        {field.label}
      </label>
      {choices === null ? (
        <input
          id={id}
          type="text"
          value={field.value}
          spellCheck={false}
          autoComplete="off"
          aria-describedby={hintId}
          onChange={(event) => onChange(field, event.target.value)}
        />
      ) : (
        <select
          id={id}
          // A value that matches no option exactly shows the first option, "Blank".
          value={choices.includes(field.value) ? field.value : ""}
          aria-describedby={hintId}
          onChange={(event) => onChange(field, event.target.value)}
        >
          {choices.map((choice) => (
            <option key={choice} value={choice}>
              {choice === "" ? BLANK_CHOICE_LABEL : choice}
            </option>
          ))}
        </select>
      )}
      {hintId !== undefined && (
        <p id={hintId} className="tax-field__hint">
          {field.comment}
        </p>
      )}
    </div>
  );
}

/** Whether two parses gave the same field: every parse makes new objects, so compare members. */
export function sameField(a: TemplateField, b: TemplateField): boolean {
  return (
    a.id === b.id &&
    a.key === b.key &&
    a.label === b.label &&
    a.value === b.value &&
    a.comment === b.comment &&
    a.section === b.section &&
    a.lineIndex === b.lineIndex &&
    a.prefix === b.prefix &&
    a.separator === b.separator &&
    a.suffix === b.suffix
  );
}

function sameCard(before: FieldCardProps, after: FieldCardProps): boolean {
  return before.onChange === after.onChange && sameField(before.field, after.field);
}

/** A field card that re-renders only when its own field changed. */
export const FieldCard = memo(FieldCardView, sameCard);
