import type { SolverRunResult } from "../bridge";
import { firstErrorLine, isStandInRun } from "./outcome-banner";

/** A computation kept to compare the next one with: its form and its run. */
export interface KeptComputation {
  formId: string;
  result: SolverRunResult;
}

/** The document's last two real computations, the newest first. */
export interface Computations {
  latest: KeptComputation | null;
  previous: KeptComputation | null;
}

/** No computation yet: a new document, or another form. */
export const NO_COMPUTATIONS: Computations = { latest: null, previous: null };

/** Whether a run computed the return: a real solver that finished without reporting an error and
 * wrote its results. A failed run and the stand-in's add up nothing worth comparing. */
export function countsAsComputation(result: SolverRunResult): boolean {
  return (
    result.status_code === 0 &&
    firstErrorLine(result) === null &&
    !isStandInRun(result) &&
    result.output_text !== null &&
    result.output_text !== ""
  );
}

/** The computations after a run of form `formId`: a real computation becomes the latest and
 * the one before it the previous (unless it was of another form); any other run changes nothing. */
export function recordComputation(
  kept: Computations,
  formId: string,
  result: SolverRunResult,
): Computations {
  if (!countsAsComputation(result)) return kept;
  const latest = kept.latest?.formId === formId ? kept.latest : null;
  return { latest: { formId, result }, previous: latest };
}

/** The results text to compare `result` with: the previous computation's when `result` is the
 * latest computation; null otherwise (a failed or stand-in run, or nothing before it). */
export function previousResultsText(
  kept: Computations,
  result: SolverRunResult | null,
): string | null {
  if (result === null || kept.latest?.result !== result) return null;
  return kept.previous?.result.output_text ?? null;
}
