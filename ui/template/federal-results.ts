import type { TemplateField } from "./template-field";

// State forms, Form 8995 and others name the federal return's results file in a key whose comment
// says so: "File-name of Federal Return output file." or "File-name of Form 1040 output file."
const FEDERAL_RESULTS = /(federal return|form 1040) output file/i;

/** Whether a field names the federal return's results file. */
export function namesFederalResults(field: TemplateField): boolean {
  return FEDERAL_RESULTS.test(field.comment);
}
