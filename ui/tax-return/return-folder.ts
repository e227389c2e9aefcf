import { FORM_CATALOG, findForm, formForTitle, type FormDefinition } from "../catalog";

// A return folder holds one file per form, each with its results and filled-out forms beside it
// under the names the release's tools give them.

/** The name of the results kept beside a return file: "US_1040_2025.txt" → "US_1040_2025_out.txt". */
export function resultsName(fileName: string): string {
  return `${stemOf(fileName)}_out.txt`;
}

/** The name of the filled-out forms kept beside a return file. */
export function filledName(fileName: string): string {
  return `${stemOf(fileName)}_out.pdf`;
}

function stemOf(fileName: string): string {
  const dot = fileName.lastIndexOf(".");
  return dot > 0 ? fileName.slice(0, dot) : fileName;
}

/** Whether a file of the folder may be a form's return: a text file that is no form's results. */
export function mayBeReturnFile(name: string): boolean {
  return /\.txt$/i.test(name) && !/_out\.txt$/i.test(name);
}

/** A file of the return folder, with the first line of its text. */
export interface FolderText {
  name: string;
  text: string;
}

const BY_DEFAULT_NAME = new Map(FORM_CATALOG.map((form) => [form.defaultFileName, form]));

/**
 * Which file holds each form: the one under the form's own file name, else the first, by name,
 * whose title line names it. A form's second file is no part of the return.
 */
export function returnForms(files: readonly FolderText[]): Map<string, string> {
  const forms = new Map<string, string>();
  const named: [FormDefinition, string][] = [];
  for (const file of [...files].sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0))) {
    const titled = formForTitle(file.text);
    const byName = BY_DEFAULT_NAME.get(file.name);
    // A file under a form's own name whose title names another form is that other form's.
    if (byName !== undefined && (titled === null || titled.id === byName.id)) {
      forms.set(byName.id, file.name);
    } else if (titled !== null) {
      named.push([titled, file.name]);
    }
  }
  for (const [form, name] of named) if (!forms.has(form.id)) forms.set(form.id, name);
  return forms;
}

/** The return's forms in the catalog's order. */
export function inCatalogOrder(formIds: Iterable<string>): FormDefinition[] {
  const present = new Set(formIds);
  return FORM_CATALOG.filter((form) => present.has(form.id)).map((form) => findForm(form.id));
}
