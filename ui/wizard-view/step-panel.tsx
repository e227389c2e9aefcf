import { CheckCircle, ChevronLeft, ChevronRight, ClipboardCheck } from "lucide-react";
import type { ReactNode } from "react";

import type { AnswerValue, WizardAnswers, WizardStep } from "../wizard";
import { QuestionBlock } from "./question-block";

interface StepPanelProps {
  step: WizardStep;
  index: number;
  stepCount: number;
  answers: WizardAnswers;
  onAnswer(questionId: string, value: AnswerValue): void;
  onStep(index: number): void;
  /** Shown under the questions of this step: a way on to what the step asks for. */
  after?: ReactNode;
}

/** The shown step: its texts, its questions and the Back and Next buttons. */
export function StepPanel({
  step,
  index,
  stepCount,
  answers,
  onAnswer,
  onStep,
  after = null,
}: StepPanelProps) {
  return (
    <section className="wizard-panel" aria-labelledby={`step-${step.id}`}>
      <div className="wizard-copy">
        <h3 id={`step-${step.id}`}>{step.title}</h3>
        <p>{step.plainEnglish}</p>
        <p className="irs-note">
          <ClipboardCheck size={18} strokeWidth={2} aria-hidden="true" />
          <span>{step.irsBasis}</span>
        </p>
      </div>
      <div className="wizard-question-list">
        {step.questions.map((question) => (
          <QuestionBlock
            key={question.id}
            question={question}
            value={answers.get(question.id)}
            onAnswer={onAnswer}
          />
        ))}
      </div>
      {after}
      <div className="wizard-actions">
        <button
          type="button"
          className="button button--secondary"
          disabled={index === 0}
          onClick={() => onStep(index - 1)}
        >
          <ChevronLeft size={17} strokeWidth={2} aria-hidden="true" />
          Back
        </button>
        <p className="wizard-saved">
          <CheckCircle size={17} strokeWidth={2} aria-hidden="true" />
          Answers saved locally
        </p>
        <button
          type="button"
          className="button button--primary"
          disabled={index === stepCount - 1}
          onClick={() => onStep(index + 1)}
        >
          Next
          <ChevronRight size={17} strokeWidth={2} aria-hidden="true" />
        </button>
      </div>
    </section>
  );
}
