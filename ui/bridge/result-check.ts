import {
  array,
  boolean,
  nullable,
  number,
  object,
  optional,
  string,
  validate,
  type Describe,
} from "superstruct";

/** Answer of `read_template` and `read_text_file`. */
export interface FileContentResult {
  content: string;
}

/** Answer of `read_pdf_file`: the path as sent and the file's bytes in base64. */
export interface PdfContentResult {
  path: string;
  content: string;
}

/** Answer of `write_text_file`, `write_pdf_file` and `keep_results`. */
export interface FileWriteResult {
  path: string;
}

/** Answer of `fill_forms`: the PDF of the filled-out forms. */
export interface FilledFormsResult {
  path: string;
}

/** Answer of `find_form_files`: where a form's template and solver are looked for, and if found. */
export interface FormFilesResult {
  template_path: string;
  template_found: boolean;
  solver_path: string;
  solver_found: boolean;
}

/** Answer of `run_solver`. */
export interface SolverRunResult {
  status_code: number | null;
  stdout: string;
  stderr: string;
  output_path: string | null;
  output_text: string | null;
  /** True when the results file held bytes that are not UTF-8, shown in `output_text` as U+FFFD.
   * The command layer always sends it; records made before it existed may leave it out. */
  output_not_utf8?: boolean;
}

/** One file of a folder, as `list_folder` names it. */
export interface FolderEntry {
  name: string;
  /** When it was last modified, in milliseconds since the epoch. */
  modified: number;
  /** The same time in nanoseconds as decimal digits, as fine as the system keeps it. */
  modifiedNs: string;
  /** Its size in bytes. */
  size: number;
}

/** Answer of `list_folder`: the folder's regular files that are not hidden, sorted by name. */
export interface FolderListResult {
  entries: FolderEntry[];
}

// superstruct's object() tests the declared members in order, then rejects undeclared ones.
const FileContentShape: Describe<FileContentResult> = object({ content: string() });
const PdfContentShape: Describe<PdfContentResult> = object({ path: string(), content: string() });
const FileWriteShape: Describe<FileWriteResult> = object({ path: string() });
const FilledFormsShape: Describe<FilledFormsResult> = object({ path: string() });
const FormFilesShape: Describe<FormFilesResult> = object({
  template_path: string(),
  template_found: boolean(),
  solver_path: string(),
  solver_found: boolean(),
});
const FolderListShape: Describe<FolderListResult> = object({
  entries: array(
    object({ name: string(), modified: number(), modifiedNs: string(), size: number() }),
  ),
});
const SolverRunShape: Describe<SolverRunResult> = object({
  status_code: nullable(number()),
  stdout: string(),
  stderr: string(),
  output_path: nullable(string()),
  output_text: nullable(string()),
  output_not_utf8: optional(boolean()),
});

/** A shallow copy of a sound answer of the given shape; throws with the first failure otherwise. */
export function checked<T extends object>(answer: unknown, shape: Describe<T>): T {
  const [failure] = validate(answer, shape);
  if (failure !== undefined) {
    throw new Error(failure.message);
  }
  return { ...(answer as T) };
}

/** A shallow copy of a sound `FileContentResult`; throws with the first failure otherwise. */
export function checkFileContentResult(answer: unknown): FileContentResult {
  return checked(answer, FileContentShape);
}

/** A shallow copy of a sound `PdfContentResult`; throws with the first failure otherwise. */
export function checkPdfContentResult(answer: unknown): PdfContentResult {
  return checked(answer, PdfContentShape);
}

/** A shallow copy of a sound `FileWriteResult`; throws with the first failure otherwise. */
export function checkFileWriteResult(answer: unknown): FileWriteResult {
  return checked(answer, FileWriteShape);
}

/** A shallow copy of a sound `SolverRunResult`; throws with the first failure otherwise. */
export function checkSolverRunResult(answer: unknown): SolverRunResult {
  return checked(answer, SolverRunShape);
}

/** A shallow copy of a sound `FormFilesResult`; throws with the first failure otherwise. */
export function checkFormFilesResult(answer: unknown): FormFilesResult {
  return checked(answer, FormFilesShape);
}

/** A shallow copy of a sound `FilledFormsResult`; throws with the first failure otherwise. */
export function checkFilledFormsResult(answer: unknown): FilledFormsResult {
  return checked(answer, FilledFormsShape);
}

/** A shallow copy of a sound `FolderListResult`; throws with the first failure otherwise. */
export function checkFolderListResult(answer: unknown): FolderListResult {
  return checked(answer, FolderListShape);
}
