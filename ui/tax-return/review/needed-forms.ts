import { writeUnits, type Amount } from "../../results/amount-format";
import type { WizardAnswers } from "../../wizard";
import { resultAmounts } from "../linked-value";
import { plannedForms } from "../planned-forms";
import { formTitle } from "../return-texts";
import type { Finding } from "./finding";
import { fieldValues, formsById, type ReviewForm } from "./review-form";
import { holdsAmount, saysYes } from "./solver-values";

const FEDERAL = "us-1040";
const FORM_8812 = "form-8812";
const SCHEDULE_C = "us-1040-sched-c";
const SCHEDULE_SE = "us-1040-sched-se";
const FORM_8889 = "hsa-8889";

/** What the review says of a return without a Form 1040. */
export const NO_FEDERAL_TEXT = "The return has no US 1040: every return needs one.";

/** What the review says of an HSA deduction without the form it comes from. */
export const HSA_TEXT =
  "US 1040 takes an HSA deduction at schedule 1, line 13, but the return has no HSA Form 8889: add it.";

/** What the review says of dependent credits claimed without the form that computes them. */
export function dependentCreditText(credits: readonly string[], dependents: number): string {
  const who = dependents === 1 ? "a dependent" : `${dependents} dependents`;
  return `US 1040 claims ${credits.join(" and ")} for ${who}, but the return has no Form 8812 and line 19 is empty: add Form 8812.`;
}

/** What the review says of a business profit without the form of its self-employment tax;
 * `profit` as the results show it. */
export function profitText(profit: string): string {
  return `Schedule C shows a net profit of ${profit}, but the return has no Schedule SE: add it for the self-employment tax.`;
}

/** What the review says of a form the filing checklist points to and the return lacks. */
export function plannedText(formId: string, because: string): string {
  return `The return has no ${formTitle(formId)}, which your answers point to for ${because}.`;
}

// The 1040 names four dependents; Form 8812 computes both credits a dependent may bring.
const DEPENDENTS = [1, 2, 3, 4];
const CHILD_CREDIT = "the child tax credit";
const OTHER_CREDIT = "the credit for other dependents";
const CREDIT_BOXES = [
  ["ChildTxCrd", CHILD_CREDIT],
  ["CrdOtherDep", OTHER_CREDIT],
] as const;

function dependentCredits(values: ReadonlyMap<string, string>): Finding | null {
  // A credit typed at line 19 by hand is the filer's own figure.
  if (holdsAmount(values.get("L19"))) return null;
  const credits = new Set<string>();
  const keys: string[] = [];
  for (const n of DEPENDENTS) {
    let first: string | null = null;
    for (const [box, credit] of CREDIT_BOXES) {
      const key = `CkDep${n}_${box}:`;
      if (!saysYes(values.get(key))) continue;
      credits.add(credit);
      first ??= key;
    }
    if (first !== null) keys.push(first);
  }
  if (keys.length === 0) return null;
  const named = [CHILD_CREDIT, OTHER_CREDIT].filter((credit) => credits.has(credit));
  return {
    severity: "error",
    formId: FEDERAL,
    key: keys[0]!,
    text: dependentCreditText(named, keys.length),
  };
}

// Self-employment tax is due once net earnings, 92.35% of the profit, reach $400.
function owesSelfEmploymentTax(profit: Amount): boolean {
  return profit.units * 9235 >= 400 * 10_000 * 10 ** profit.decimals;
}

function businessProfit(scheduleC: ReviewForm): Finding | null {
  if (scheduleC.resultsText === null) return null;
  const [profit] = resultAmounts(scheduleC.resultsText, ["L31"]);
  if (profit === undefined || !owesSelfEmploymentTax(profit)) return null;
  const text = profitText(writeUnits(profit.units, profit.decimals));
  return { severity: "error", formId: SCHEDULE_C, key: null, text };
}

/**
 * Findings on forms the return needs and lacks: the Form 1040 itself; Form 8812 for dependents
 * marked for a credit; Schedule SE for a business profit; HSA Form 8889 for an HSA deduction; and
 * each form the filing checklist's answers point to.
 */
export function neededFormFindings(
  forms: readonly ReviewForm[],
  answers: WizardAnswers,
): Finding[] {
  const byId = formsById(forms);
  const found: Finding[] = [];
  // The forms asked for so far: the checklist does not ask for them again.
  const asked = new Set<string>([FEDERAL]);
  const ask = (formId: string, finding: Finding | null) => {
    if (finding === null) return;
    found.push(finding);
    asked.add(formId);
  };
  const federal = byId.get(FEDERAL);
  if (federal === undefined) {
    ask(FEDERAL, { severity: "error", formId: FEDERAL, key: null, text: NO_FEDERAL_TEXT });
  } else {
    const values = fieldValues(federal);
    if (!byId.has(FORM_8812)) ask(FORM_8812, dependentCredits(values));
    if (!byId.has(FORM_8889) && holdsAmount(values.get("S1_13"))) {
      ask(FORM_8889, { severity: "error", formId: FEDERAL, key: "S1_13", text: HSA_TEXT });
    }
  }
  const scheduleC = byId.get(SCHEDULE_C);
  if (scheduleC !== undefined && !byId.has(SCHEDULE_SE)) {
    ask(SCHEDULE_SE, businessProfit(scheduleC));
  }
  for (const plan of plannedForms(answers)) {
    if (byId.has(plan.formId) || asked.has(plan.formId)) continue;
    const text = plannedText(plan.formId, plan.because);
    found.push({ severity: "note", formId: plan.formId, key: null, text });
  }
  return found;
}
