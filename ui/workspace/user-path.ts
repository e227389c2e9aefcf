/** A path the user typed, made whole, or the reason it cannot be used. */
export type UserPath = { path: string } | { error: string };

/** Whether a path names its place from the root: "/x" here, "C:\x" or "\\server\x" on Windows. */
function isAbsolute(path: string): boolean {
  return path.startsWith("/") || /^[A-Za-z]:[\\/]/.test(path) || path.startsWith("\\\\");
}

/**
 * A typed path with "~" or a leading "~/" read as the home folder. A relative path is refused:
 * the program's own folder is no place the user chose.
 */
export function userPath(text: string, home: string): UserPath {
  let path = text;
  if (home !== "" && (text === "~" || text.startsWith("~/"))) {
    path = home.replace(/\/+$/, "") + text.slice(1);
  }
  if (isAbsolute(path)) return { path };
  return {
    error: `Use a full path, such as ~/taxes/return.txt: ${text} does not say where it is.`,
  };
}

/** Whether `path` lies inside `folder`. */
export function isInside(path: string, folder: string): boolean {
  if (folder === "") return false;
  const base = folder.endsWith("/") ? folder : `${folder}/`;
  return path.startsWith(base);
}
