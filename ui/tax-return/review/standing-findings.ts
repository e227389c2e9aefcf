import { keyNamedIn } from "../../results/solver-error-field";
import { formTitle } from "../return-texts";
import type { Finding } from "./finding";
import type { ReviewForm } from "./review-form";

/** What the review says of a form out of date; `because` is the form whose change made it so. */
export function outOfDateText(formId: string, because: string): string {
  const cause =
    because === formId ? "it changed since it was computed" : `${formTitle(because)} changed`;
  return `${formTitle(formId)} is out of date: ${cause}. Compute all brings it up to date.`;
}

/** Findings on where each form stands: not computed, failed, out of date, unsaved, and filled
 * forms that its present results have passed. */
export function standingFindings(forms: readonly ReviewForm[]): Finding[] {
  return forms.flatMap((form): Finding[] => {
    const { formId, standing } = form;
    const title = formTitle(formId);
    const found: Finding[] = [];
    const add = (severity: Finding["severity"], text: string, key: string | null = null) =>
      found.push({ severity, formId, key, text });
    switch (standing.kind) {
      case "failed":
        // The solver's message names the key it stopped at, where it names one.
        add(
          "error",
          `${title} failed: ${standing.message}`,
          keyNamedIn(standing.message, form.schema?.keys ?? null),
        );
        break;
      case "not-computed":
        add("error", `${title} has not been computed.`);
        break;
      case "not-started":
        add("warning", `${title} has not been started.`);
        break;
      case "out-of-date":
        add("warning", outOfDateText(formId, standing.because));
        break;
      case "computed":
        // Filling out again is worth it only once the results hold.
        if (form.filledOlder) {
          add(
            "note",
            `The filled forms of ${title} are older than its results: fill them out again.`,
          );
        }
        break;
    }
    if (form.unsaved) add("warning", `${title} has unsaved changes.`);
    return found;
  });
}
