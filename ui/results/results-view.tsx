import { ArrowRight, Calculator } from "lucide-react";
import { lazy, memo, Suspense, useEffect, useId, useMemo, useState, type ReactNode } from "react";

import type { SolverRunResult } from "../bridge";
import { outputPathWording, statusWording } from "./result-text";
import { ChunkedText } from "./chunked-text";
import { changedLines } from "./result-lines";
import { chartBars, type ChartBar } from "./return-chart-data";
import { ChangedLines, Summary } from "./summary-section";
import { summaryFigures } from "./summary-figures";
import { matchCountText, searchLines, type LineMatch } from "./search-lines";
import { solverErrorKey } from "./solver-error-field";

/** The mark over results that no longer match the text they were computed from. */
export const RESULTS_OUT_OF_DATE =
  "These results are for an earlier version of the text. Compute tax again to update them.";

function ConsoleSection({ title, text }: { title: string; text: string }) {
  return (
    <section aria-label={title}>
      <h3>{title}</h3>
      <pre className="output-panel" tabIndex={0}>
        <ChunkedText text={text} />
      </pre>
    </section>
  );
}

// The chart and its library load apart from the page, once the view is first shown, so that
// the start does not wait for them.
const loadChart = () => import("./return-chart");
const ReturnChart = memo(lazy(loadChart));
const NO_BARS: readonly ChartBar[] = [];

/** `value`, once the frame that was due when it changed has been painted; `initial` until then. */
function useAfterPaint<T>(value: T, initial: T): T {
  const [shown, setShown] = useState(initial);
  useEffect(() => {
    if (Object.is(shown, value)) return;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const frame = requestAnimationFrame(() => {
      timer = setTimeout(() => setShown(() => value), 0);
    });
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(timer);
    };
  }, [value, shown]);
  return shown;
}

/**
 * The chart, drawn once the rest of the results are on screen: drawing it takes some tens of
 * milliseconds, and the figures, the summary and the text must not wait for the picture of them.
 */
function ChartAfterResults({ bars }: { bars: readonly ChartBar[] }) {
  const shown = useAfterPaint(bars, NO_BARS);
  if (shown.length === 0) return null;
  return (
    <Suspense fallback={<div className="return-chart return-chart--loading" />}>
      <ReturnChart bars={shown} />
    </Suspense>
  );
}

function MatchedLine({ match }: { match: LineMatch }) {
  const pieces: ReactNode[] = [];
  let at = 0;
  for (const [start, end] of match.ranges) {
    pieces.push(
      match.text.slice(at, start),
      <mark key={start}>{match.text.slice(start, end)}</mark>,
    );
    at = end;
  }
  pieces.push(match.text.slice(at));
  return (
    <>
      <span className="output-panel__line-number">{match.number}</span>
      {pieces}
      {"\n"}
    </>
  );
}

/** The results text, searchable: a search shows only the lines that hold it, marked. */
function ResultsText({ text }: { text: string }) {
  const [query, setQuery] = useState("");
  const searchId = useId();
  const matches = searchLines(text, query);
  return (
    <>
      <div className="results-toolbar">
        <div className="search-box">
          <label htmlFor={searchId}>Search results</label>
          <input
            id={searchId}
            type="search"
            value={query}
            spellCheck={false}
            autoComplete="off"
            onChange={(event) => setQuery(event.target.value)}
          />
        </div>
        {query !== "" && (
          <p className="field-count" aria-live="polite">
            {matchCountText(matches.length, text)}
          </p>
        )}
      </div>
      <pre className="output-panel" role="region" aria-label="Results text" tabIndex={0}>
        {query === "" ? (
          <ChunkedText text={text} />
        ) : (
          matches.map((match) => <MatchedLine key={match.number} match={match} />)
        )}
      </pre>
    </>
  );
}

/**
 * The last solver run: status, output file, a summary of the form's main lines, the results text
 * and the console output. `formId` names the form the run computed; `outOfDate` marks results
 * that the text has changed since. A failed run that names the key it stopped at links to that
 * field through `onShowField`.
 */
export function ResultsView({
  result,
  formId = "",
  outOfDate = false,
  keptAt = null,
  fieldKeys = null,
  onShowField,
  forms = null,
  previousText = null,
}: {
  result: SolverRunResult | null;
  formId?: string;
  outOfDate?: boolean;
  /** Where the results were kept beside the return, if they were. */
  keptAt?: string | null;
  /** The form's keys, so that only a key of the form is linked; null links any key-shaped name. */
  fieldKeys?: ReadonlySet<string> | null;
  /** Shows the field with the key in the Fields view. */
  onShowField?(key: string): void;
  /** The official forms of this run, filled out, shown below where the results were kept. */
  forms?: ReactNode;
  /** The results of the previous computation of the document, to show what changed since. */
  previousText?: string | null;
}) {
  useEffect(() => {
    void loadChart();
  }, []);
  const outputText = result?.output_text ?? null;
  // The same array for the same results, so that the chart is not drawn again for nothing.
  const bars = useMemo(
    () => chartBars(formId, outputText, previousText),
    [formId, outputText, previousText],
  );
  // Read once per computation: the view is drawn again with the same texts for the busy state of
  // the next run, and for where its results were kept.
  const figures = useMemo(
    () => summaryFigures(formId, outputText, previousText),
    [formId, outputText, previousText],
  );
  const changes = useMemo(
    () =>
      previousText === null || outputText === null ? null : changedLines(previousText, outputText),
    [previousText, outputText],
  );
  if (result === null) {
    return (
      <div className="empty-state">
        <Calculator size={32} strokeWidth={2} aria-hidden="true" />
        <p>Run a solver to see the generated OpenTaxSolver output.</p>
      </div>
    );
  }
  const hasConsole = result.stdout !== "" || result.stderr !== "";
  const namedKey = onShowField === undefined ? null : solverErrorKey(result, fieldKeys);
  return (
    <div className="results-grid">
      {outOfDate && (
        <p className="results-stale" role="status">
          {RESULTS_OUT_OF_DATE}
        </p>
      )}
      <dl className="result-meta">
        <div>
          <dt>Status</dt>
          <dd>{statusWording(result.status_code)}</dd>
        </div>
        <div>
          <dt>Output file</dt>
          <dd>{outputPathWording(result.output_path)}</dd>
        </div>
      </dl>
      {namedKey !== null && (
        <p className="results-field-link">
          The solver stopped at {namedKey}.{" "}
          <button type="button" className="text-button" onClick={() => onShowField?.(namedKey)}>
            Go to field {namedKey}
            <ArrowRight aria-hidden="true" size={16} />
          </button>
        </p>
      )}
      {keptAt !== null && <p className="results-kept">Also kept beside the return as {keptAt}</p>}
      {forms}
      <ChartAfterResults bars={bars} />
      {figures.length > 0 && <Summary figures={figures} />}
      {changes !== null && <ChangedLines changes={changes} />}
      {result.output_text !== null && result.output_text !== "" ? (
        <ResultsText text={result.output_text} />
      ) : (
        <div className="empty-state empty-state--compact">
          <p>The solver finished without an output text file.</p>
        </div>
      )}
      {hasConsole && (
        <div className="console-output">
          {result.stdout !== "" && <ConsoleSection title="Stdout" text={result.stdout} />}
          {result.stderr !== "" && <ConsoleSection title="Stderr" text={result.stderr} />}
        </div>
      )}
    </div>
  );
}
