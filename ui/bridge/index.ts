export type { BridgeInvoke } from "./call-command";
export { callCommand, installBridge } from "./call-command";
export type {
  FileContentResult,
  FileWriteResult,
  FormFilesResult,
  SolverRunResult,
} from "./result-check";
export type { RunSolverArgs } from "./commands";
export {
  findFormFiles,
  keepResults,
  readTemplate,
  readTextFile,
  runSolver,
  writeTextFile,
} from "./commands";
export { failureText } from "./failure-text";
export type { FileStatus, WindowStart } from "./window";
export {
  chooseFile,
  closeWindow,
  createFolder,
  fileStatus,
  showDocument,
  windowStart,
} from "./window";
