/** A path the user typed, made whole, or the reason it cannot be used. */
export type UserPath = { path: string } | { error: string };

/** Whether a path names its place from the root: "/x" here, "C:\x" or "\\server\x" on Windows. */
function isAbsolute(path: string): boolean {
  return path.startsWith("/") || /^[A-Za-z]:[\\/]/.test(path) || path.startsWith("\\\\");
}

/** A typed path with "~" or a leading "~/" read as the home folder; any other text as it is. */
export function expandHome(text: string, home: string): string {
  if (home === "" || !(text === "~" || text.startsWith("~/"))) return text;
  return home.replace(/\/+$/, "") + text.slice(1);
}

/** The folder box's text as the folder setting: "~" read as the home folder, blanks round it
 * dropped then; any other text as it was typed. */
export function folderSetting(text: string, home: string): string {
  const trimmed = text.trim();
  const expanded = expandHome(trimmed, home);
  return expanded === trimmed ? text : expanded;
}

/**
 * A typed path with "~" or a leading "~/" read as the home folder. A relative path is refused:
 * the program's own folder is no place the user chose.
 */
export function userPath(text: string, home: string): UserPath {
  const path = expandHome(text, home);
  if (isAbsolute(path)) return { path };
  return {
    error: `Use a full path, such as ~/taxes/return.txt: ${text} does not say where it is.`,
  };
}

/** Whether `path` lies inside `folder`; either slash separates names, as on Windows. */
export function isInside(path: string, folder: string): boolean {
  const base = folder.replace(/[\\/]+$/, "");
  if (base === "" && folder === "") return false;
  return path.startsWith(base) && /^[\\/]./.test(path.slice(base.length));
}

/** The folder that relative names in a return are found from: the OpenTaxSolver folder. */
export function returnNamesFolder(otsRoot: string, shippedFolder: string): string {
  const folder = otsRoot.trim();
  return folder === "" || folder === "__bundled__" ? shippedFolder : folder;
}
