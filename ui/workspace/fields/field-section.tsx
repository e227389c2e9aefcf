import { memo } from "react";

import { namesFederalResults, type ReturnField, type SolverFileName } from "../../template";
import type { LastYearValues } from "../../last-year";
import { FieldCard } from "./field-card";
import { sameReturnField } from "./same-return-field";
import type { TextEdit } from "../text-edit";

/** A section title with the fields of a return shown under it. */
export interface ReturnSection {
  section: string;
  fields: ReturnField[];
}

interface FieldSectionProps {
  group: ReturnSection;
  headingId: string;
  onEdit(edit: TextEdit): void;
  /** The federal results last computed, written as the form's solver reads a file name. */
  federalResults: SolverFileName | null;
  /** Last year's values by key, shown beside the fields; null when none are shown. */
  lastYear?: LastYearValues | null;
}

interface FieldCardsProps {
  fields: readonly ReturnField[];
  onEdit(edit: TextEdit): void;
  federalResults: SolverFileName | null;
  lastYear: LastYearValues | null;
}

/** The cards of some fields, each offered the federal results and last year's values it takes. */
export function FieldCards({ fields, onEdit, federalResults, lastYear }: FieldCardsProps) {
  return fields.map((field) => (
    <FieldCard
      key={field.id}
      field={field}
      onEdit={onEdit}
      offer={namesFederalResults(field) ? federalResults : null}
      lastYear={lastYear?.get(field.key) ?? null}
    />
  ));
}

function FieldSectionView({
  group,
  headingId,
  onEdit,
  federalResults,
  lastYear = null,
}: FieldSectionProps) {
  return (
    <section className="field-section" aria-labelledby={headingId}>
      <h3 id={headingId}>{group.section}</h3>
      <div className="field-grid">
        <FieldCards
          fields={group.fields}
          onEdit={onEdit}
          federalResults={federalResults}
          lastYear={lastYear}
        />
      </div>
    </section>
  );
}

// A keystroke changes one field: only its section (and in it only its card) renders again.
function sameSection(before: FieldSectionProps, after: FieldSectionProps): boolean {
  const a = before.group.fields;
  const b = after.group.fields;
  return (
    before.onEdit === after.onEdit &&
    before.federalResults === after.federalResults &&
    before.lastYear === after.lastYear &&
    before.headingId === after.headingId &&
    before.group.section === after.group.section &&
    a.length === b.length &&
    a.every((field, index) => {
      const other = b[index];
      return other !== undefined && sameReturnField(field, other);
    })
  );
}

/** One section: its heading and its field cards. */
export const FieldSection = memo(FieldSectionView, sameSection);
