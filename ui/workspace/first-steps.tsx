import { FolderOpen, Info, X } from "lucide-react";

/** Said in the work area for as long as the bundled folder is chosen, before any Compute. */
export const STAND_IN_HINT =
  "The bundled OpenTaxSolver folder is a stand-in: it fills in forms but computes no tax. " +
  "To compute a real return, choose your OpenTaxSolver 2025 folder.";

/** The three first steps, in the order a new user takes them. */
export const FIRST_STEPS: readonly string[] = [
  "Choose your OpenTaxSolver 2025 folder (Browse beside OpenTaxSolver folder).",
  "Pick your form in the Form list.",
  "Open Fields, fill in your return, then press Compute tax.",
];

interface FirstStepsProps {
  /** The bundled stand-in folder is chosen. */
  standIn: boolean;
  /** The first start's steps are shown (until the user hides them). */
  showSteps: boolean;
  busy: boolean;
  onChooseFolder(): void;
  onOpenFields(): void;
  onHideSteps(): void;
}

function ChooseFolderButton({ busy, onClick }: { busy: boolean; onClick(): void }) {
  return (
    <button type="button" className="text-button" disabled={busy} onClick={onClick}>
      <FolderOpen aria-hidden="true" size={16} />
      Choose folder
    </button>
  );
}

/**
 * What to do first, above the views: the steps on a first start, and while the bundled folder is
 * chosen, that it computes no tax and how to choose a real one. Nothing once neither holds.
 */
export function FirstSteps(props: FirstStepsProps) {
  const { standIn, showSteps, busy, onChooseFolder, onOpenFields, onHideSteps } = props;
  if (!standIn && !showSteps) return null;
  return (
    <section className="first-steps" aria-label="First steps">
      {showSteps && (
        <div className="first-steps__start">
          <p className="first-steps__title">Start here</p>
          {/* Numbered boxes rather than a list: the views below own the page's lists. */}
          <div className="first-steps__list">
            {FIRST_STEPS.map((step, index) => (
              <div key={step} className="first-steps__step">
                <span className="first-steps__number" aria-hidden="true">
                  {index + 1}
                </span>
                <span className="first-steps__text">{step}</span>
                {index === 0 && <ChooseFolderButton busy={busy} onClick={onChooseFolder} />}
                {index === 2 && (
                  <button type="button" className="text-button" onClick={onOpenFields}>
                    Open Fields
                  </button>
                )}
              </div>
            ))}
          </div>
          <button
            type="button"
            className="icon-button first-steps__hide"
            aria-label="Hide the first steps"
            data-tip="Hide the first steps"
            onClick={onHideSteps}
          >
            <X aria-hidden="true" size={16} />
          </button>
        </div>
      )}
      {standIn && (
        <p className="first-steps__stand-in">
          <Info className="icon--accent" aria-hidden="true" size={17} />
          <span>{STAND_IN_HINT}</span>
          {!showSteps && <ChooseFolderButton busy={busy} onClick={onChooseFolder} />}
        </p>
      )}
    </section>
  );
}
