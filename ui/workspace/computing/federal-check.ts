import type { FileStatus } from "../../bridge";
import {
  federalNameReading,
  namesFederalResults,
  readFileName,
  readReturn,
  type FormSchema,
} from "../../template";
import { returnPathFor } from "../file-paths";
import { userPath } from "../user-path";

/**
 * Why the federal results a return names will not do, or "" when they will (or it names none): a
 * file that does not exist, or one older than the federal return beside it. The name is read as
 * the form's solver reads it.
 */
export async function federalResultsWarning(
  text: string,
  schema: FormSchema | null,
  formId: string,
  folder: string,
  home: string,
  status: (path: string) => Promise<FileStatus>,
): Promise<string> {
  const field = readReturn(text, schema).find(namesFederalResults);
  const named = field === undefined ? "" : readFileName(field.value, federalNameReading(formId));
  if (field === undefined || named === "") return "";
  const whole = userPath(named, home);
  const path = "path" in whole ? whole.path : `${folder.replace(/\/+$/, "")}/${named}`;
  const results = await status(path);
  if (!results.exists) {
    return `The federal results that ${field.label} names do not exist yet: ${path}. Compute the federal return first.`;
  }
  const federalReturn = returnPathFor(path);
  if (federalReturn === null || results.modified === null) return "";
  const source = await status(federalReturn);
  if (source.exists && source.modified !== null && source.modified > results.modified) {
    return `The federal results in ${path} are older than their return ${federalReturn}: compute the federal return again.`;
  }
  return "";
}
