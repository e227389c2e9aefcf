export type { QuestionType, WizardQuestion, WizardStep } from "./wizard-steps";
export { STATE_CHOICES, WIZARD_STEPS } from "./wizard-steps";
export type { AnswerValue, WizardAnswers } from "./answers";
export { ANSWERS_KEY, loadAnswers, saveAnswers, setAnswer, toggleOption } from "./answers";
export { answeredCount, completionPercent, isAnswered } from "./progress";
export { SOURCE_LINKS } from "./source-links";
