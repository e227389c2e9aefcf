/** Share of answered questions, as a heading and a bar. */
export function WizardProgress({ percent }: { percent: number }) {
  return (
    <div className="wizard-progress">
      <div>
        <p className="eyebrow">Saved as you go</p>
        <h3>{`${percent}% complete`}</h3>
      </div>
      <div
        className="progress-track"
        role="progressbar"
        aria-label="Wizard completion"
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={percent}
      >
        <span className="progress-track__fill" style={{ width: `${percent}%` }} />
      </div>
    </div>
  );
}
