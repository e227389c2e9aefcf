import { listFolder, readTextFile, writeTextFile } from "../../bridge";
import { findForm } from "../../catalog";
import { carryOver, readLastYear } from "../../last-year";
import { mayBeReturnFile, resultsName, withLastYearResults } from "../../tax-return";
import { inFolder } from "../file-paths";
import type { ReturnFolder, TemplateShelf } from "./return-files";

async function textOrNull(path: string): Promise<string | null> {
  try {
    return (await readTextFile(path)).content;
  } catch {
    return null;
  }
}

/**
 * Starts, in the return folder `current`, every form of last year's return folder `lastFolder`
 * that the return lacks; gives the forms started, in the order their files were listed.
 */
export async function startFormsFromLastYear(
  current: ReturnFolder,
  lastFolder: string,
  shelf: TemplateShelf,
): Promise<string[]> {
  const entries = await listFolder(lastFolder);
  const names = new Set(entries.map((entry) => entry.name));
  const started: string[] = [];
  for (const entry of entries) {
    if (!mayBeReturnFile(entry.name)) continue;
    const lastText = await textOrNull(inFolder(lastFolder, entry.name));
    if (lastText === null) continue;
    const reading = readLastYear(lastText, entry.name, null);
    if ("error" in reading) continue;
    const formId = reading.form.id;
    if (current.forms.has(formId) || started.includes(formId)) continue;
    const template = await shelf.get(formId);
    if (template === null) continue;
    const carried = carryOver(template.text, template.schema, formId, reading.values);
    const results = names.has(resultsName(entry.name))
      ? inFolder(lastFolder, resultsName(entry.name))
      : null;
    const { text } = withLastYearResults(formId, carried.text, template.schema, {
      federalResultsPath: formId === "us-1040" ? results : null,
      oregonResults: formId === "or-40" && results !== null ? await textOrNull(results) : null,
    });
    await writeTextFile(inFolder(current.folder, findForm(formId).defaultFileName), text);
    started.push(formId);
  }
  return started;
}
