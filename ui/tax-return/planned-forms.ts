import { FORM_CATALOG, findForm } from "../catalog";
import { listed } from "./listed";
import type { AnswerValue, WizardAnswers } from "../wizard";

// The forms the filing checklist's answers point to. Nothing is added without the filer's click:
// this only names them.

/** A form the answers point to, and the answer that points to it. */
export interface PlannedForm {
  formId: string;
  because: string;
}

// The state forms, by the checklist's names of the states.
const STATE_FORMS: Readonly<Record<string, string>> = {
  Arizona: "az-140",
  California: "ca-540",
  Massachusetts: "ma-1",
  Michigan: "mi-1040",
  "New Jersey": "nj-1040",
  "New York": "ny-it201",
  "North Carolina": "nc-d400",
  Ohio: "oh-it1040",
  Oregon: "or-40",
  Pennsylvania: "pa-40",
  Virginia: "va-760",
};

function ticked(answer: AnswerValue | undefined, option: string): boolean {
  return Array.isArray(answer) && answer.includes(option);
}

/** The forms the answers point to, in the catalog's order, each once. */
export function plannedForms(answers: WizardAnswers): PlannedForm[] {
  const planned = new Map<string, string>([["us-1040", "every return"]]);
  const plan = (formId: string, because: string) => {
    if (!planned.has(formId)) planned.set(formId, because);
  };
  const income = answers.get("incomeTypes");
  const events = answers.get("lifeEvents");
  const credits = answers.get("possibleCredits");
  if (ticked(income, "Self-employment or side income") || ticked(events, "Started side income")) {
    const because = "self-employment or side income";
    plan("us-1040-sched-c", because);
    plan("us-1040-sched-se", because);
    // A business's profit is qualified business income.
    plan("form-8995", because);
  }
  if (ticked(credits, "Qualified business income deduction")) {
    plan("form-8995", "the qualified business income deduction");
  }
  if (ticked(credits, "Home office deduction")) plan("form-8829", "a home office");
  if (ticked(credits, "HSA deduction")) plan("hsa-8889", "an HSA");
  const dependents = Number(answers.get("dependentCount") ?? 0);
  if (
    dependents > 0 ||
    ticked(events, "Had or supported a dependent") ||
    ticked(credits, "Child Tax Credit")
  ) {
    plan("form-8812", "a dependent");
  }
  for (const [question, because] of [
    ["stateOfResidence", "your state"],
    ["formerState", "the state you moved from"],
  ] as const) {
    const state = answers.get(question);
    const formId = typeof state === "string" ? STATE_FORMS[state] : undefined;
    if (formId !== undefined) plan(formId, because);
  }
  return [...planned]
    .map(([formId, because]) => ({ formId, because }))
    .sort((a, b) => order(a.formId) - order(b.formId));
}

const CATALOG_ORDER = new Map(FORM_CATALOG.map((form, index) => [form.id, index]));

function order(formId: string): number {
  return CATALOG_ORDER.get(formId) ?? FORM_CATALOG.length;
}

/** What the return's list says of the planned forms it lacks: "Your answers point to Schedule C
 * and Schedule SE", with the button's words. */
export function planText(missing: readonly PlannedForm[]): { text: string; button: string } {
  const titles = missing.map((form) => findForm(form.formId).title);
  const named = listed(titles);
  const button =
    titles.length === 1 ? "Add it" : titles.length === 2 ? "Add both" : `Add all ${titles.length}`;
  return { text: `Your answers point to ${named}`, button };
}
