import {
  boolean,
  nullable,
  number,
  object,
  optional,
  string,
  type Describe,
  type Struct,
  validate,
} from "superstruct";

import { callCommand } from "./call-command";
import { checked } from "./result-check";

// Requests the window answers itself, beside the four commands.

/** What the page learns about its start. */
export interface WindowStart {
  /** The user's home folder, for paths that start with "~/". */
  home: string;
  /** The file or folder the program was asked to open, if any. */
  startFile: string | null;
  /** The OpenTaxSolver folder shipped with the program, whose files are samples to copy. */
  shippedFolder: string;
  /** True when the page was loaded again after its web process ended unexpectedly. */
  pageRestarted?: boolean;
}

const WindowStartShape: Describe<WindowStart> = object({
  home: string(),
  startFile: nullable(string()),
  shippedFolder: string(),
  pageRestarted: optional(boolean()),
});
// A chosen path, or a real one; null for none.
const ChosenShape: Describe<{ path: string | null }> = object({ path: nullable(string()) });
/**
 * Whether a file exists, and when it was last modified (milliseconds since the epoch); `link` when
 * the entry at the path is itself a symbolic link, which may lead to nothing yet.
 */
export interface FileStatus {
  exists: boolean;
  modified: number | null;
  link?: boolean;
  /** True when the path, its links followed, is a folder. */
  folder?: boolean;
  /** The same time in nanoseconds as decimal digits, as fine as the system keeps it. */
  modifiedNs?: string | null;
  /** The file's size in bytes. */
  size?: number | null;
}

const FileStatusShape: Describe<FileStatus> = object({
  exists: boolean(),
  modified: nullable(number()),
  link: optional(boolean()),
  folder: optional(boolean()),
  modifiedNs: optional(nullable(string())),
  size: optional(nullable(number())),
});
// An empty answer: object() with no members refuses any member.
const EmptyShape: Struct<object> = object({});

function checkedEmpty(answer: unknown): void {
  const [failure] = validate(answer, EmptyShape);
  if (failure !== undefined) throw new Error(failure.message);
}

/** The user's home folder and the file to open at start. */
export async function windowStart(): Promise<WindowStart> {
  return checked(await callCommand("window_start", {}), WindowStartShape);
}

/** Shows the desktop's file or folder chooser; the chosen path, or null when the user cancelled. */
export async function chooseFile(
  mode: "open" | "save" | "folder",
  path: string,
): Promise<string | null> {
  return checked(await callCommand("choose_file", { mode, path }), ChosenShape).path;
}

/** Puts the document's name in the title bar; closing asks first while `unsaved` holds. */
export async function showDocument(title: string, unsaved: boolean): Promise<void> {
  checkedEmpty(await callCommand("show_document", { title, unsaved }));
}

/** Closes the window without asking again. */
export async function closeWindow(): Promise<void> {
  checkedEmpty(await callCommand("close_window", {}));
}

/** Whether anything exists at `path`, and since when. */
export async function fileStatus(path: string): Promise<FileStatus> {
  return checked(await callCommand("file_exists", { path }), FileStatusShape);
}

/**
 * The absolute path of what stands at `path`, its links followed and its names spelt as the file
 * system holds them; null when nothing stands there.
 */
export async function realPath(path: string): Promise<string | null> {
  return checked(await callCommand("real_path", { path }), ChosenShape).path;
}

/** Makes the folder at `path` with its missing parents. */
export async function createFolder(path: string): Promise<void> {
  checkedEmpty(await callCommand("create_folder", { path }));
}

/** Opens a file the window serves at `address` (such as the filled-out forms) in the desktop's
 * own program for it. */
export async function openServed(address: string): Promise<void> {
  checkedEmpty(await callCommand("open_served", { address }));
}

/** Ends the solver or PDF tool run under way at once; its command then fails, saying so. */
export async function cancelRuns(): Promise<void> {
  checkedEmpty(await callCommand("cancel_runs", {}));
}
