import { isBundledFolder, type FormDefinition } from "../catalog";

/** The four views of the work area, in tab order. */
export type TabId = "wizard" | "fields" | "raw" | "results";

/** Tab ids with their button captions, in the order the tab bar shows them. */
export const TABS: readonly { id: TabId; label: string }[] = [
  { id: "wizard", label: "Wizard" },
  { id: "fields", label: "Fields" },
  { id: "raw", label: "Raw" },
  { id: "results", label: "Results" },
];

/** Eyebrow and heading of the work area: the wizard's own titles, else the current form's. */
export function headerText(tab: TabId, form: FormDefinition): { eyebrow: string; heading: string } {
  if (tab === "wizard") {
    return { eyebrow: "IRS-guided checklist", heading: "Quillix tax filing wizard" };
  }
  return { eyebrow: form.category, heading: form.title };
}

/** The count beside the field search; no singular form, so one field reads "1 fields". */
export function fieldCountText(count: number): string {
  return `${count} fields`;
}

/** Notice after a blank template has loaded. */
export function templateLoadedNotice(title: string): string {
  return `Loaded ${title} template.`;
}

/** Notice after a file has loaded. */
export function fileLoadedNotice(path: string): string {
  return `Loaded ${path}.`;
}

/** Notice after a file has loaded whose title line names another form than the one chosen. */
export function formSwitchedNotice(path: string, title: string): string {
  return `Loaded ${path}. Its title names ${title}, so that form is chosen now.`;
}

/** Notice after a file has been written, with the path the command reports. */
export function fileSavedNotice(path: string): string {
  return `Saved ${path}.`;
}

/** Warning when a run's results could not be written beside the return. */
export function resultsNotKeptWarning(failure: string): string {
  return `The results could not be kept beside the return: ${failure}`;
}

/** Notice after the OpenTaxSolver folder changed while a return is open: the return stays. */
export function folderChangedNotice(folder: string): string {
  return `Forms and solvers now come from ${folder}. The open return is kept as it is.`;
}

/** An OpenTaxSolver folder setting as the page names it. */
function folderName(otsRoot: string): string {
  return isBundledFolder(otsRoot) ? "the bundled stand-in copy" : otsRoot.trim();
}

/** The line under the banner that names the OpenTaxSolver folder its action used. */
export function folderUsedText(otsRoot: string): string {
  return `OpenTaxSolver folder used: ${folderName(otsRoot)}`;
}

/** The folder box's own message for a folder it refused: which folder stays in use. */
export function folderRefusedText(otsRoot: string): string {
  return `Not taken. Forms and solvers still come from ${folderName(otsRoot)}.`;
}
