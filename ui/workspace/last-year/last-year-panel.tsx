import { History } from "lucide-react";

import type { FormDefinition } from "../../catalog";
import { carriedLine, leftLine } from "../../last-year";
import { fileName } from "../file-paths";
import type { LastYearModel } from "./use-last-year";
import "./last-year.css";

/**
 * Above the fields: which return of last year stands beside them, what was carried from it and
 * what the form no longer has; or a way to name one.
 */
export function LastYearPanel({
  lastYear,
  form,
  busy,
}: {
  lastYear: LastYearModel;
  form: FormDefinition;
  busy: boolean;
}) {
  const { path, carried, left, problem } = lastYear;
  return (
    <section className="last-year" aria-label="Last year's return">
      <div className="last-year__head">
        <History className="icon--accent" aria-hidden="true" size={17} />
        {path === null ? (
          <span className="last-year__title">Last year's values are not shown.</span>
        ) : (
          <span className="last-year__title">
            Last year's return: <span className="last-year__file">{fileName(path)}</span>
          </span>
        )}
        <span className="last-year__actions">
          <button
            type="button"
            className="text-button"
            disabled={busy}
            onClick={lastYear.chooseLastYear}
          >
            {path === null ? "Show last year's return" : "Choose another"}
          </button>
          {path !== null && (
            <button type="button" className="text-button" onClick={lastYear.hideLastYear}>
              Hide
            </button>
          )}
        </span>
      </div>
      {problem !== "" && <p className="last-year__problem">{problem}</p>}
      {path !== null && carried.length > 0 && (
        <p className="last-year__line last-year__carried">{carriedLine(carried)}</p>
      )}
      {path !== null && left.length > 0 && (
        <p className="last-year__line last-year__left">{leftLine(left, form)}</p>
      )}
    </section>
  );
}
