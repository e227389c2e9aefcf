import {
  failureText,
  keepResults,
  runSolver,
  writeTextFile,
  type SolverRunResult,
} from "../../bridge";
import { findForm } from "../../catalog";
import { STAND_IN_NOTICE, isStandInRun, outcomeBanner } from "../../results/outcome-banner";
import {
  RETURN_RECORD_NAME,
  computingOrder,
  formTitle,
  runRecord,
  withFormRecord,
  writeReturnRecord,
  type ReturnRecord,
} from "../../tax-return";
import { inFolder } from "../file-paths";
import type { ReturnFolder, ReturnForm } from "./return-files";
import { carryInto, formRecord } from "./return-links";

/** The open document, when it is one of the return's forms: runs take its text as it stands. */
export interface OpenForm {
  formId: string;
  text(): string;
  /** Puts carried values into the document as an edit the filer can undo. */
  edit(text: string): void;
}

/** How "Compute all" ended: the return as it left it, and the form it stopped at, if any. */
export interface ComputeAllOutcome {
  folder: ReturnFolder;
  runs: number;
  stopped: { formId: string; message: string } | null;
}

/** The first line of what went wrong in a run that gave no results to keep; null for a clean run. */
export function runFailure(result: SolverRunResult): string | null {
  const banner = outcomeBanner(result);
  if (banner.kind !== "notice") return banner.text.split("\n", 1)[0] ?? banner.text;
  if (result.output_text === null) return "The solver wrote no results.";
  // The stand-in computes no tax: its figures must not be carried into other forms.
  if (isStandInRun(result)) return STAND_IN_NOTICE;
  return null;
}

/** Writes the return's record into its folder. */
export async function keepRecord(folder: string, record: ReturnRecord): Promise<void> {
  await writeTextFile(inFolder(folder, RETURN_RECORD_NAME), writeReturnRecord(record));
}

/** Where "Compute all" stopped, as the banner says it. */
export function stoppedText(formId: string, message: string): string {
  return `Compute all stopped at ${formTitle(formId)}: ${message}`;
}

/**
 * Runs every form's solver in the order the links give, carrying values into each form before
 * its run and keeping its results beside its file. Stops at the first form that fails; the forms
 * before it stay computed.
 */
export async function computeAll(
  start: ReturnFolder,
  otsRoot: string,
  open: OpenForm | null,
  onStep: (formId: string) => void = () => undefined,
): Promise<ComputeAllOutcome> {
  const forms = new Map(start.forms);
  let record = start.record;
  const current = (): ReturnFolder => ({ ...start, forms, record });
  // The open form's carries go into the document once, at the end, as one edit the filer can
  // undo: an edit at each pass would draw its fields anew while the runs wait.
  let openText = open?.text() ?? "";
  const textOf = (form: ReturnForm) => (open?.formId === form.formId ? openText : form.text);
  const startText = openText;
  const placeOpenText = () => {
    if (open !== null && openText !== startText) open.edit(openText);
  };
  let runs = 0;
  // Results are kept while the next forms run; a form whose solver reads another's results file
  // waits until every results file before it is in place.
  const keeping: Promise<unknown>[] = [];
  for (const step of computingOrder(forms.keys())) {
    const form = forms.get(step.formId) as ReturnForm;
    onStep(form.formId);
    const before = textOf(form);
    const carrying = carryInto(current(), form, before, textOf);
    let placed = form;
    if (carrying.text !== before) {
      if (open?.formId === form.formId) {
        openText = carrying.text;
      } else {
        await writeTextFile(form.path, carrying.text);
        placed = { ...form, text: carrying.text, fileModified: Date.now() };
        forms.set(form.formId, placed);
      }
    }
    const lastCarried = { ...formRecord(record, form).lastCarried, ...carrying.carried };
    if (carrying.links.some((link) => link.source.kind === "results-file")) {
      await Promise.all(keeping);
    }
    let failure: string;
    try {
      const result = await runSolver({
        otsRoot,
        solverName: findForm(form.formId).solverName,
        inputFileName: form.fileName,
        content: carrying.text,
      });
      runs += 1;
      const failed = runFailure(result);
      if (failed === null) {
        const output = result.output_text as string;
        const kept = keepResults(form.path, output);
        // Its failure is reported where it is awaited, not as a stray rejection before that.
        kept.catch(() => undefined);
        keeping.push(kept);
        forms.set(form.formId, { ...placed, resultsText: output, resultsModified: Date.now() });
        const run = runRecord(carrying.text, form.schema, carrying.links, carrying.sources);
        record = withFormRecord(record, form.fileName, { lastCarried, run });
        continue;
      }
      failure = failed;
    } catch (error) {
      failure = failureText(error);
    }
    record = withFormRecord(record, form.fileName, { lastCarried, failed: failure });
    await Promise.all(keeping);
    placeOpenText();
    await keepRecord(start.folder, record).catch(() => undefined);
    return { folder: current(), runs, stopped: { formId: form.formId, message: failure } };
  }
  await Promise.all(keeping);
  placeOpenText();
  await keepRecord(start.folder, record);
  return { folder: current(), runs, stopped: null };
}
