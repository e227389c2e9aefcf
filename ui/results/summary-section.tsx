import { useId } from "react";

import type { LineChange } from "./result-lines";
import type { SummaryFigure } from "./summary-figures";

/** The heading over the results lines that changed since the previous computation. */
export const CHANGED_LINES_HEADING = "Changed since the last computation";

/** What the list says when the previous computation gave every line the same value. */
export const NOTHING_CHANGED = "No line of the results changed.";

/** What a line reads where a computation did not print it. */
export const NOT_PRINTED = "none";

/** The form's main figures, each with how it moved since the previous computation. */
export function Summary({ figures }: { figures: readonly SummaryFigure[] }) {
  return (
    <section aria-label="Summary">
      <dl className="result-summary">
        {figures.map((figure) => (
          <div key={figure.line}>
            <dt>
              {figure.label} <span className="result-summary__line">{figure.line}</span>
            </dt>
            <dd>{figure.shown}</dd>
            {figure.change !== "" && (
              <dd className="result-summary__change">
                <span className="visually-hidden">, </span>
                {figure.change}
              </dd>
            )}
          </div>
        ))}
      </dl>
    </section>
  );
}

function lineName(change: LineChange): string {
  return change.occurrence === 1 ? change.key : `${change.key} (${change.occurrence})`;
}

/** Every results line whose value changed since the previous computation, old and new. */
export function ChangedLines({ changes }: { changes: readonly LineChange[] }) {
  const headingId = useId();
  return (
    <section className="changed-lines" aria-labelledby={headingId}>
      <h3 id={headingId}>{CHANGED_LINES_HEADING}</h3>
      {changes.length === 0 ? (
        <p className="changed-lines__none">{NOTHING_CHANGED}</p>
      ) : (
        <ul className="changed-lines__list" tabIndex={0} aria-labelledby={headingId}>
          {changes.map((change) => (
            <li key={`${change.key} ${change.occurrence}`}>
              <span className="changed-lines__key">{lineName(change)}</span>
              <span className="changed-lines__note">{change.note}</span>
              <span className="changed-lines__before">{change.before ?? NOT_PRINTED}</span>
              <span aria-hidden="true" className="changed-lines__arrow">
                →
              </span>
              <span className="visually-hidden"> to </span>
              <span className="changed-lines__after">{change.after ?? NOT_PRINTED}</span>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
