import { returnNamesFolder } from "./federal-check";
import { isInside, userPath } from "./user-path";

/**
 * Whether the file at `path` is one of an OpenTaxSolver folder's own: a file of the shipped folder,
 * or of the chosen folder's `tax_form_files/` (its templates and examples). Such a file loads as a
 * sample, and saving it asks for a place of its own rather than writing over the release.
 */
export function isSampleFile(
  path: string,
  otsRoot: string,
  shippedFolder: string,
  home: string,
): boolean {
  if (isInside(path, shippedFolder)) return true;
  const folder = userPath(returnNamesFolder(otsRoot, shippedFolder), home);
  if ("error" in folder) return false;
  return isInside(path, `${folder.path.replace(/[\\/]+$/, "")}/tax_form_files`);
}
