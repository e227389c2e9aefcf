import type { ReactNode } from "react";

import { WIZARD_STEPS, completionPercent, type AnswerValue, type WizardAnswers } from "../wizard";
import { SourceRow } from "./source-row";
import { StepList } from "./step-list";
import { StepPanel } from "./step-panel";
import { WizardProgress } from "./wizard-progress";

interface WizardViewProps {
  stepIndex: number;
  answers: WizardAnswers;
  onAnswer(questionId: string, value: AnswerValue): void;
  onStep(index: number): void;
  /** Where the return itself stands, under the checklist's own progress. */
  returnStanding?: ReactNode;
  /** Under the last step's questions ("review"): the way to the review of the return. */
  reviewLink?: ReactNode;
}

/** The filing checklist: progress, the step list beside the shown step, and the IRS sources. */
export function WizardView({
  stepIndex,
  answers,
  onAnswer,
  onStep,
  returnStanding = null,
  reviewLink = null,
}: WizardViewProps) {
  // An index outside the steps shows the first one.
  const index = stepIndex >= 0 && stepIndex < WIZARD_STEPS.length ? stepIndex : 0;
  const step = WIZARD_STEPS[index] ?? WIZARD_STEPS[0];
  if (step === undefined) return null;
  return (
    <div className="wizard-view">
      <WizardProgress percent={completionPercent(answers)} />
      {returnStanding}
      <div className="wizard-layout">
        <StepList steps={WIZARD_STEPS} activeIndex={index} answers={answers} onStep={onStep} />
        <StepPanel
          step={step}
          index={index}
          stepCount={WIZARD_STEPS.length}
          answers={answers}
          onAnswer={onAnswer}
          onStep={onStep}
          after={step.id === "review" ? reviewLink : null}
        />
      </div>
      <SourceRow />
    </div>
  );
}
