import type { WizardAnswers } from "../../wizard";
import { carriedFindings } from "./carried-findings";
import { filingStatusFindings } from "./filing-status";
import { inReviewOrder, type Finding } from "./finding";
import { identityFindings } from "./identity-findings";
import { misreadFindings } from "./misread-findings";
import { neededFormFindings } from "./needed-forms";
import type { ReviewForm } from "./review-form";
import { standingFindings } from "./standing-findings";

/** What a careful preparer would catch in the return before mailing it, most serious first, then
 * in the catalog's order of forms. */
export function reviewReturn(forms: readonly ReviewForm[], answers: WizardAnswers): Finding[] {
  return inReviewOrder([
    ...standingFindings(forms),
    ...neededFormFindings(forms, answers),
    ...misreadFindings(forms),
    ...carriedFindings(forms),
    ...filingStatusFindings(forms),
    ...identityFindings(forms),
  ]);
}
