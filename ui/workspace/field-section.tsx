import { memo } from "react";

import type { SectionGroup, TemplateField } from "../template";
import { FieldCard, sameField } from "./field-card";

interface FieldSectionProps {
  group: SectionGroup;
  headingId: string;
  onFieldChange(field: TemplateField, value: string): void;
}

function FieldSectionView({ group, headingId, onFieldChange }: FieldSectionProps) {
  return (
    <section className="field-section" aria-labelledby={headingId}>
      <h3 id={headingId}>{group.section}</h3>
      <div className="field-grid">
        {group.fields.map((field) => (
          <FieldCard key={field.id} field={field} onChange={onFieldChange} />
        ))}
      </div>
    </section>
  );
}

// A keystroke changes one field: only its section (and in it only its card) renders again.
function sameSection(before: FieldSectionProps, after: FieldSectionProps): boolean {
  const a = before.group.fields;
  const b = after.group.fields;
  return (
    before.onFieldChange === after.onFieldChange &&
    before.headingId === after.headingId &&
    before.group.section === after.group.section &&
    a.length === b.length &&
    a.every((field, index) => {
      const other = b[index];
      return other !== undefined && sameField(field, other);
    })
  );
}

/** One section: its heading and its field cards. */
export const FieldSection = memo(FieldSectionView, sameSection);
