import type { AnswerValue, WizardAnswers } from "./answers";
import { WIZARD_STEPS, type WizardStep } from "./wizard-steps";

/** A non-empty list, true, or a text with something besides white space counts as answered. */
export function isAnswered(value: AnswerValue | undefined): boolean {
  if (value === undefined) {
    return false;
  }
  if (typeof value === "boolean") {
    return value;
  }
  if (typeof value === "string") {
    return value.trim() !== "";
  }
  return value.length > 0;
}

/** How many of the step's questions are answered. */
export function answeredCount(step: WizardStep, answers: WizardAnswers): number {
  return step.questions.filter((question) => isAnswered(answers.get(question.id))).length;
}

/** Share of all questions answered, as a whole percentage. */
export function completionPercent(answers: WizardAnswers): number {
  let answered = 0;
  let total = 0;
  for (const step of WIZARD_STEPS) {
    answered += answeredCount(step, answers);
    total += step.questions.length;
  }
  return Math.round((answered / total) * 100);
}
