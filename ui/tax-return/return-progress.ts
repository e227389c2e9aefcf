import { findForm } from "../catalog";
import type { Standing } from "./form-standing";
import { listed } from "./listed";
import type { PlannedForm } from "./planned-forms";

// Where the return stands, in the checklist's own words: the forms its answers plan and those in
// the folder, how many are computed, and what the review of the return found.

/** A form of the return as the progress counts it. */
export interface ProgressForm {
  formId: string;
  standing: Standing;
}

function names(formIds: readonly string[]): string {
  return listed(formIds.map((formId) => findForm(formId).title));
}

function forms(count: number): string {
  return count === 1 ? "1 form" : `${count} forms`;
}

/** The lines of the checklist's account of the return; `findings` is null before any review. */
export function returnProgressLines(
  planned: readonly PlannedForm[],
  present: readonly ProgressForm[],
  findings: number | null,
): string[] {
  const inReturn = new Set(present.map((form) => form.formId));
  const missing = planned.filter((form) => !inReturn.has(form.formId)).map((form) => form.formId);
  const lines = [
    missing.length === 0
      ? `Planned: all ${forms(planned.length)} your answers point to are in the return.`
      : `Planned: ${planned.length - missing.length} of ${forms(planned.length)} are in the return; ${names(missing)} ${missing.length === 1 ? "is" : "are"} not.`,
  ];
  const computed = present.filter((form) => form.standing.kind === "computed").length;
  const stale = present
    .filter((form) => form.standing.kind === "out-of-date" || form.standing.kind === "failed")
    .map((form) => form.formId);
  if (present.length > 0) {
    const staleText = stale.length === 0 ? "" : `; ${names(stale)} must be computed again`;
    lines.push(
      computed === present.length
        ? `Computed: all ${forms(present.length)} of the return.`
        : `Computed: ${computed} of ${forms(present.length)}${staleText}.`,
    );
  }
  if (findings !== null) {
    lines.push(
      findings === 0
        ? "Check the return: nothing to mend."
        : `Check the return: ${findings === 1 ? "1 finding" : `${findings} findings`} to look at.`,
    );
  }
  return lines;
}
