export type { BridgeInvoke } from "./call-command";
export { callCommand, installBridge } from "./call-command";
export type {
  FileContentResult,
  FileWriteResult,
  FilledFormsResult,
  FolderEntry,
  FormFilesResult,
  SolverRunResult,
} from "./result-check";
export type { FillFormsArgs, RunSolverArgs } from "./commands";
export {
  fillForms,
  filledFormsAddress,
  findFormFiles,
  keepResults,
  listFolder,
  readPdfFile,
  readTemplate,
  readTextFile,
  runSolver,
  writePdfFile,
  writeTextFile,
} from "./commands";
export type { DraftContent, DraftEntry } from "./drafts";
export { listDrafts, readDraft, removeDraft, writeDraft } from "./drafts";
export { failureText } from "./failure-text";
export type { FileStatus, WindowStart } from "./window";
export {
  cancelRuns,
  chooseFile,
  closeWindow,
  createFolder,
  fileStatus,
  openServed,
  realPath,
  showDocument,
  windowStart,
} from "./window";
