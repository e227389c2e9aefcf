import { failureText, writeTextFile, type SolverRunResult } from "../../bridge";
import { linksOutOf, runRecord, withFormRecord, type ReturnRecord } from "../../tax-return";
import { runFailure } from "./compute-all";
import type { ReturnFolder, ReturnForm } from "./return-files";
import { carryInto, formRecord, returnLinksInto, sourceForms } from "./return-links";

// A run of one form of the return by "Compute tax": its part of the record, and its values carried
// into the forms that read them.

/** The record after the run, and why a carry could not be written, if one could not. */
export interface RunOutcome {
  record: ReturnRecord;
  problem: string | null;
}

/**
 * Records a run of `form` on `text`: a failure, or a clean run whose results were kept and whose
 * values then go into the return's other forms. Null for a clean run whose results were not kept,
 * which tells nothing new.
 */
export async function recordRun(
  current: ReturnFolder,
  form: ReturnForm,
  text: string,
  result: SolverRunResult,
  kept: boolean,
): Promise<RunOutcome | null> {
  const failed = runFailure(result);
  const lastCarried = formRecord(current.record, form).lastCarried;
  if (failed !== null) {
    return {
      record: withFormRecord(current.record, form.fileName, { lastCarried, failed }),
      problem: null,
    };
  }
  if (!kept) return null;
  const links = returnLinksInto(form, new Set(current.forms.keys()));
  const sources = sourceForms(current, (each) => (each === form ? text : each.text));
  const own = sources.get(form.formId);
  if (own !== undefined) sources.set(form.formId, { ...own, resultsText: result.output_text });
  const run = runRecord(text, form.schema, links, sources);
  const forms = new Map(current.forms);
  forms.set(form.formId, { ...form, resultsText: result.output_text, resultsModified: Date.now() });
  const record = withFormRecord(current.record, form.fileName, { lastCarried, run });
  return carryOut({ ...current, record, forms }, form, text);
}

/** Carries a computed form's values into the other forms of the return that read them. */
async function carryOut(
  current: ReturnFolder,
  from: ReturnForm,
  fromText: string,
): Promise<RunOutcome> {
  const textOf = (each: ReturnForm) => (each.formId === from.formId ? fromText : each.text);
  let record = current.record;
  let problem: string | null = null;
  const targets = new Set(linksOutOf(from.formId).map((link) => link.to));
  // The filer's names go from the 1040 into every form.
  if (from.formId === "us-1040") for (const formId of current.forms.keys()) targets.add(formId);
  for (const form of current.forms.values()) {
    if (!targets.has(form.formId) || form.formId === from.formId) continue;
    const carrying = carryInto({ ...current, record }, form, form.text, textOf);
    if (carrying.text === form.text) continue;
    try {
      await writeTextFile(form.path, carrying.text);
    } catch (failure) {
      problem = failureText(failure);
      continue;
    }
    const last = formRecord(record, form);
    record = withFormRecord(record, form.fileName, {
      ...last,
      lastCarried: { ...last.lastCarried, ...carrying.carried },
    });
  }
  return { record, problem };
}
