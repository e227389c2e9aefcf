// Paths of the workspace's files: the window title and names of a document, where its results are
// kept, and where a Save starts.

/** The last part of a path, after its last "/" or "\". */
export function fileName(path: string): string {
  const cut = Math.max(path.lastIndexOf("/"), path.lastIndexOf("\\"));
  return path.slice(cut + 1);
}

/** The folder a file lies in, without a trailing separator; null for a name with no folder. */
export function folderOf(path: string): string | null {
  const cut = Math.max(path.lastIndexOf("/"), path.lastIndexOf("\\"));
  if (cut < 0) return null;
  // The root keeps its separator: "/r.txt" lies in "/", "C:\r.txt" in "C:\".
  const folder = path.slice(0, cut);
  return folder === "" || /^[A-Za-z]:$/.test(folder) ? path.slice(0, cut + 1) : folder;
}

/**
 * Where the Save chooser starts for a document with no path typed: its own file, else the form's
 * file name in the folder of the return last saved, else in the home folder.
 */
export function saveSuggestion(
  documentPath: string | null,
  saveFolder: string,
  home: string,
  defaultFileName: string,
): string {
  if (documentPath !== null) return documentPath;
  const folder = saveFolder !== "" ? saveFolder : home;
  if (folder === "") return defaultFileName;
  return inFolder(folder, defaultFileName);
}

/** The path of the file `name` in `folder`, with the separator the folder's path uses. */
export function inFolder(folder: string, name: string): string {
  if (/[\\/]$/.test(folder)) return folder + name;
  const separator = folder.includes("\\") && !folder.includes("/") ? "\\" : "/";
  return `${folder}${separator}${name}`;
}

/** The window title: the document's file name, a leading "*" while changes are not saved. */
export function windowTitle(documentPath: string | null, unsaved: boolean): string {
  const name = documentPath === null ? "Quillix" : `${fileName(documentPath)} \u2014 Quillix`;
  return unsaved ? `*${name}` : name;
}

/** The name the unsaved-changes question gives the document. */
export function documentName(documentPath: string | null): string {
  return documentPath === null ? "this return" : fileName(documentPath);
}

/** Where a run's results are kept beside the return at `path`: its name up to the last dot,
 * then "_out.txt", as the release's own tools name them. */
export function resultsPathFor(path: string): string {
  const name = fileName(path);
  const dot = name.lastIndexOf(".");
  const stem = dot > 0 ? name.slice(0, dot) : name;
  return path.slice(0, path.length - name.length) + `${stem}_out.txt`;
}

/** The return whose results file `resultsPath` is, by the same naming. */
export function returnPathFor(resultsPath: string): string | null {
  return resultsPath.endsWith("_out.txt")
    ? `${resultsPath.slice(0, -"_out.txt".length)}.txt`
    : null;
}
