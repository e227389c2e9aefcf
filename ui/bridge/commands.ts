import { base64ToBytes, bytesToBase64 } from "./base64";
import { callCommand } from "./call-command";
import {
  checkFileContentResult,
  checkFileWriteResult,
  checkFilledFormsResult,
  checkFolderListResult,
  checkFormFilesResult,
  checkPdfContentResult,
  checkSolverRunResult,
  type FileContentResult,
  type FileWriteResult,
  type FilledFormsResult,
  type FolderEntry,
  type FormFilesResult,
  type SolverRunResult,
} from "./result-check";

/** What the workspace sends to compute a form. */
export interface RunSolverArgs {
  otsRoot: string;
  solverName: string;
  inputFileName: string;
  content: string;
}

/** What the workspace sends to fill a form's pages with the results of a run. */
export interface FillFormsArgs {
  otsRoot: string;
  /** The form's page data name in the folder's `src/formdata`, such as "f1040". */
  formDataName: string;
  /** The results text of a clean run of the return as it stands. */
  resultsText: string;
  /** True where the return says `Round_PDF_to_Whole_Dollars Y`. */
  roundToWholeDollars: boolean;
  /** The return's file; empty when it has none, and the PDF stays in the work folder. */
  returnPath: string;
}

/** Where the page shows the PDF of its last successful `fillForms`; the window serves it afresh
 * on every request. */
export const filledFormsAddress = "quillix://localhost/forms/filled.pdf";

/** Reads a form's blank template from the OpenTaxSolver folder. */
export async function readTemplate(
  otsRoot: string,
  templatePath: string,
): Promise<FileContentResult> {
  return checkFileContentResult(await callCommand("read_template", { otsRoot, templatePath }));
}

/** Tells whether the OpenTaxSolver folder holds a form's blank template and its solver. */
export async function findFormFiles(
  otsRoot: string,
  templatePath: string,
  solverName: string,
): Promise<FormFilesResult> {
  return checkFormFilesResult(
    await callCommand("find_form_files", { otsRoot, templatePath, solverName }),
  );
}

/** Reads one of the user's text files. */
export async function readTextFile(path: string): Promise<FileContentResult> {
  return checkFileContentResult(await callCommand("read_text_file", { path }));
}

/** Writes one of the user's text files. */
export async function writeTextFile(path: string, content: string): Promise<FileWriteResult> {
  return checkFileWriteResult(await callCommand("write_text_file", { path, content }));
}

/** Reads one whole PDF, as the OpenTaxSolver PDF tool fills them; refused unless whole, and above
 * 64 MiB. */
export async function readPdfFile(path: string): Promise<Uint8Array> {
  return base64ToBytes(checkPdfContentResult(await callCommand("read_pdf_file", { path })).content);
}

/** Writes a whole PDF made in the page, as `writeTextFile` writes text; refused before any write
 * unless whole, and above 64 MiB. */
export async function writePdfFile(path: string, bytes: Uint8Array): Promise<FileWriteResult> {
  return checkFileWriteResult(
    await callCommand("write_pdf_file", { path, content: bytesToBase64(bytes) }),
  );
}

/** The regular files directly in the folder at the absolute path `path`, links followed, hidden
 * ones left out, sorted by the bytes of their names, each with when it was last modified. */
export async function listFolder(path: string): Promise<FolderEntry[]> {
  return checkFolderListResult(await callCommand("list_folder", { path })).entries;
}

/** Keeps a run's results beside the return at `returnPath`, as `<stem>_out.txt` with the return's
 * permissions; the answer names the file. Refused when that name is a symbolic link or the return
 * itself. */
export async function keepResults(returnPath: string, content: string): Promise<FileWriteResult> {
  return checkFileWriteResult(await callCommand("keep_results", { returnPath, content }));
}

/** Runs the form's solver on the given input text. */
export async function runSolver(args: RunSolverArgs): Promise<SolverRunResult> {
  return checkSolverRunResult(await callCommand("run_solver", { ...args }));
}

/** Prints the results onto the form's pages with the OpenTaxSolver folder's PDF tool; the answer
 * names the PDF, `<stem>_out.pdf` beside the return, or a file in the work folder. */
export async function fillForms(args: FillFormsArgs): Promise<FilledFormsResult> {
  return checkFilledFormsResult(await callCommand("fill_forms", { ...args }));
}
