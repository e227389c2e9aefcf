import type { SolverRunResult } from "../bridge";
import {
  namesFederalResults,
  readReturn,
  rewriteFieldLine,
  type FormSchema,
  type ReturnField,
} from "../template";

// A state solver that cannot read the federal results it was pointed at says so in these words.
const FEDERAL_NOT_OPENED = /could not open federal return/i;

/** Whether a run failed because its solver could not open the federal results the return names. */
export function missedFederalResults(result: SolverRunResult | null): boolean {
  if (result === null) return false;
  return [result.stdout, result.stderr, result.output_text].some(
    (text) => text !== null && FEDERAL_NOT_OPENED.test(text),
  );
}

/** The field to point at the federal results the workspace knows of, and where they are. */
export interface FederalOffer {
  field: ReturnField;
  path: string;
}

/**
 * What to offer after a run that could not open the federal results: the return's field that
 * names them and the federal results last computed; null when there is nothing better to offer.
 */
export function federalOffer(
  text: string,
  schema: FormSchema | null,
  result: SolverRunResult | null,
  federalResults: string | null,
): FederalOffer | null {
  if (federalResults === null || !missedFederalResults(result)) return null;
  const field = readReturn(text, schema).find(namesFederalResults);
  if (field === undefined || field.value === federalResults) return null;
  return { field, path: federalResults };
}

/** The return's text with the offered field naming the federal results. */
export function acceptFederalOffer(text: string, offer: FederalOffer): string {
  return rewriteFieldLine(text, offer.field, offer.path);
}

/** Notice once the return names the federal results. */
export function federalOfferTakenNotice(offer: FederalOffer): string {
  return `${offer.field.label} now names the federal results ${offer.path}. Press Compute tax again.`;
}
