import { ListChecks } from "lucide-react";
import { useId } from "react";

import { plannedForms, returnProgressLines } from "../../tax-return";
import type { WizardAnswers } from "../../wizard";
import type { ReturnFolderModel } from "./use-return-folder";
import "./return-panel.css";

/** Where the return stands, above the filing checklist; "Check the return" one click away. */
export function ReturnProgress({
  model,
  answers,
  findings,
  onCheck,
}: {
  model: ReturnFolderModel;
  answers: WizardAnswers;
  /** How many findings the review of the return has; null where it has not run. */
  findings: number | null;
  onCheck(): void;
}) {
  const headingId = useId();
  const lines =
    model.folder === null
      ? ["No return folder is open: open or make one under This return to see where it stands."]
      : returnProgressLines(plannedForms(answers), model.lines, findings);
  return (
    <section className="return-progress" aria-labelledby={headingId}>
      <h3 id={headingId} className="return-progress__heading">
        Where the return stands
      </h3>
      <ul className="return-progress__lines">
        {lines.map((line) => (
          <li key={line}>{line}</li>
        ))}
      </ul>
      {findings !== null && (
        <button type="button" className="button button--secondary" onClick={onCheck}>
          <ListChecks size={17} strokeWidth={2} aria-hidden="true" />
          Check the return
        </button>
      )}
    </section>
  );
}
