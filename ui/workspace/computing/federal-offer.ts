import type { SolverRunResult } from "../../bridge";
import {
  federalNameReading,
  namesFederalResults,
  readFileName,
  readReturn,
  rewriteFieldLine,
  writeFileName,
  type FormSchema,
  type ReturnField,
  type SolverFileName,
} from "../../template";

// What the release's solvers say when they cannot read the federal results a return names, blank
// or wrong: Arizona, California, New York and Schedule 1-A "Could not open Federal return '…'",
// North Carolina the same with "federal"; Oregon and Form 8995 "'Form 1040' import:
// IMPORT_ERR_FILE_NOT_FOUND" for a wrong name and "No Imported 1040 Form Data : no filename
// provided" for none. Form 8995's own "'Schedule C' import: …" names other results.
const FEDERAL_NOT_READ = [
  /could not open federal return/i,
  /'Form 1040' import: IMPORT_ERR_FILE_NOT_FOUND/,
  /No Imported 1040 Form Data : no filename provided/,
];

/** Whether a run failed because its solver could not read the federal results the return names. */
export function missedFederalResults(result: SolverRunResult | null): boolean {
  if (result === null) return false;
  return [result.stdout, result.stderr, result.output_text].some(
    (text) => text !== null && FEDERAL_NOT_READ.some((wording) => wording.test(text)),
  );
}

/** The field to point at the federal results the workspace knows of, written for its solver. */
export interface FederalOffer {
  field: ReturnField;
  results: SolverFileName;
}

/**
 * What to offer after a run that could not read the federal results: the return's field that
 * names them and the federal results last computed as the form's solver reads a name; null when
 * there is nothing better to offer.
 */
export function federalOffer(
  text: string,
  schema: FormSchema | null,
  formId: string,
  result: SolverRunResult | null,
  federalResults: string | null,
): FederalOffer | null {
  if (federalResults === null || !missedFederalResults(result)) return null;
  const field = readReturn(text, schema).find(namesFederalResults);
  if (field === undefined) return null;
  const reading = federalNameReading(formId);
  // The solver opens these results already, however their name is written.
  if (readFileName(field.value, reading) === federalResults) return null;
  return { field, results: writeFileName(federalResults, reading) };
}

/** The return's text with the offered field naming the federal results; unchanged when their
 * name cannot be given to the form's solver. */
export function acceptFederalOffer(text: string, offer: FederalOffer): string {
  return "value" in offer.results ? rewriteFieldLine(text, offer.field, offer.results.value) : text;
}

/** Notice once the return names the federal results. */
export function federalOfferTakenNotice(offer: FederalOffer): string {
  return `${offer.field.label} now names the federal results ${offer.results.name}. Press Compute tax again.`;
}
