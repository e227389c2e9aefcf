import { isInside, returnNamesFolder, userPath } from "../user-path";

/** The real path of what stands at a path, or null (the window's `realPath`). */
export type RealPath = (path: string) => Promise<string | null>;

/** The folders whose files are samples: the shipped folder, and the chosen folder's forms. */
function sampleFolders(otsRoot: string, shippedFolder: string, home: string): string[] {
  const folder = userPath(returnNamesFolder(otsRoot, shippedFolder), home);
  const forms = "error" in folder ? [] : [`${folder.path.replace(/[\\/]+$/, "")}/tax_form_files`];
  return [shippedFolder, ...forms].filter((path) => path !== "");
}

/**
 * Whether the file at `path` is one of an OpenTaxSolver folder's own, by its path as given: a file
 * of the shipped folder, or of the chosen folder's `tax_form_files/` (its templates and examples).
 * Such a file loads as a sample, and saving it asks for a place of its own rather than writing
 * over the release.
 */
export function isSampleFile(
  path: string,
  otsRoot: string,
  shippedFolder: string,
  home: string,
): boolean {
  return sampleFolders(otsRoot, shippedFolder, home).some((folder) => isInside(path, folder));
}

/**
 * Whether the file at `path` is a sample however it or the folder was named: through a link, or
 * spelt otherwise (on Windows, in other letter cases). The paths are compared as the file system
 * names them; where it cannot tell, as they are given.
 */
export async function isSampleFileReally(
  path: string,
  otsRoot: string,
  shippedFolder: string,
  home: string,
  realPath: RealPath,
): Promise<boolean> {
  if (isSampleFile(path, otsRoot, shippedFolder, home)) return true;
  const real = (text: string) => realPath(text).catch(() => null);
  const [file, ...folders] = await Promise.all(
    [path, ...sampleFolders(otsRoot, shippedFolder, home)].map(real),
  );
  if (file === null || file === undefined) return false;
  return folders.some((folder) => folder !== null && isInside(file, folder));
}
