import { formTitle } from "../return-texts";
import type { Finding } from "./finding";
import { fieldValues, formsById, type ReviewForm } from "./review-form";
import { filesJointly, saysYes } from "./solver-values";
import { statusWordIn } from "./status-words";

const FEDERAL = "us-1040";
const OREGON = "or-40";

/** What the review says of a joint return whose Oregon 40 claims no credit for the spouse. */
export const OREGON_SPOUSE_TEXT =
  "Oregon 40 claims no regular exemption credit for your spouse (line 6b) on a joint return.";

/** What the review says of a form whose filing status is not the 1040's. */
export function statusText(formId: string, own: string, federal: string, word: string): string {
  const title = formTitle(formId);
  const states = own === "" ? `${title} gives no filing status` : `${title} files as ${own}`;
  // A form that spells the status its own way says how.
  const spelled = word === federal ? "" : ` (${title} writes it ${word})`;
  return `${states} where US 1040 files as ${federal}${spelled}.`;
}

function oregonSpouse(oregon: ReviewForm): Finding | null {
  const values = fieldValues(oregon);
  const regular = values.get("CkL6bRegular");
  // A spouse someone else may claim as a dependent has no regular credit here.
  if (regular === undefined || saysYes(regular) || saysYes(values.get("CkL6bDep"))) return null;
  return { severity: "warning", formId: OREGON, key: "CkL6bRegular", text: OREGON_SPOUSE_TEXT };
}

/**
 * Findings on the filing status: each form with a status of its own that files otherwise than the
 * Form 1040, and a joint return whose Oregon 40 leaves the spouse's exemption credit unclaimed.
 * A status carried from the 1040 is left to the carried values' findings.
 */
export function filingStatusFindings(forms: readonly ReviewForm[]): Finding[] {
  const byId = formsById(forms);
  const federalForm = byId.get(FEDERAL);
  if (federalForm === undefined) return [];
  const federal = fieldValues(federalForm).get("Status") ?? "";
  if (federal === "") return [];
  const found: Finding[] = [];
  for (const form of forms) {
    if (form.formId === FEDERAL || form.marks.has("Status")) continue;
    const word = statusWordIn(form.formId, federal);
    const own = fieldValues(form).get("Status");
    if (word === null || own === undefined || own.toLowerCase() === word.toLowerCase()) continue;
    const text = statusText(form.formId, own, federal, word);
    found.push({ severity: "warning", formId: form.formId, key: "Status", text });
  }
  const oregon = byId.get(OREGON);
  if (filesJointly(federal) && oregon !== undefined) {
    const spouse = oregonSpouse(oregon);
    if (spouse !== null) found.push(spouse);
  }
  return found;
}
