import { answeredCount, type WizardAnswers, type WizardStep } from "../wizard";

interface StepListProps {
  steps: readonly WizardStep[];
  activeIndex: number;
  answers: WizardAnswers;
  onStep(index: number): void;
}

/** One button per step with its number, title and answered count. */
export function StepList({ steps, activeIndex, answers, onStep }: StepListProps) {
  return (
    <nav className="wizard-steps" aria-label="Tax filing steps">
      <ol>
        {steps.map((step, index) => {
          const active = index === activeIndex;
          return (
            <li key={step.id}>
              <button
                type="button"
                className={active ? "is-active" : undefined}
                aria-current={active ? "step" : undefined}
                onClick={() => onStep(index)}
              >
                <span className="wizard-steps__badge">{index + 1}</span>
                <span className="wizard-steps__title">{step.title}</span>
                <small className="wizard-steps__count">
                  {`${answeredCount(step, answers)}/${step.questions.length}`}
                </small>
              </button>
            </li>
          );
        })}
      </ol>
    </nav>
  );
}
