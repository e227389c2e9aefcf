import { FORM_CATALOG } from "../../catalog";

/** How much a finding weighs: an error makes the return wrong or unfileable, a warning asks for a
 * look before mailing, a note is worth knowing. */
export type Severity = "error" | "warning" | "note";

/** One thing to mend before the return is mailed. */
export interface Finding {
  severity: Severity;
  /** The form it is about, as the catalog names it; it may be one the return lacks. */
  formId: string;
  /** The field to open, or null where no one field is at fault. */
  key: string | null;
  text: string;
}

/** What the list says when every check passed. */
export const NOTHING_FOUND = "Nothing to mend: every check passed.";

const SEVERITY_RANK: Readonly<Record<Severity, number>> = { error: 0, warning: 1, note: 2 };

const CATALOG_RANK = new Map(FORM_CATALOG.map((form, index) => [form.id, index]));

function formRank(formId: string): number {
  return CATALOG_RANK.get(formId) ?? FORM_CATALOG.length;
}

/** The findings most serious first, then in the catalog's order of forms; the checks' own order
 * stands within one form. */
export function inReviewOrder(findings: readonly Finding[]): Finding[] {
  return [...findings].sort(
    (a, b) =>
      SEVERITY_RANK[a.severity] - SEVERITY_RANK[b.severity] ||
      formRank(a.formId) - formRank(b.formId),
  );
}
