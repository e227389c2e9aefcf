import { callCommand } from "./call-command";
import {
  checkFileContentResult,
  checkFileWriteResult,
  checkFormFilesResult,
  checkSolverRunResult,
  type FileContentResult,
  type FileWriteResult,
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
