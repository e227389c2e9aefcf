import { formForTitle, type FormDefinition } from "../catalog";
import { lastYearValues, type LastYearValues } from "./last-year-values";
import { underThisYearsKeys } from "./renamed-keys";

/** The year the editor prepares returns for. */
export const RETURN_YEAR = 2025;

/** The year a return's title line names ("US Federal 1040 Tax Form - 2024"), or null. */
export function returnYear(text: string): number | null {
  const firstLine = text.split("\n", 1)[0] ?? "";
  if (!/^\s*Title:/.test(firstLine)) return null;
  const years = firstLine.match(/\b20\d\d\b/g);
  return years === null ? null : Number(years[years.length - 1]);
}

/** Last year's return as read: its form, its values and a warning to show, or why it is none. */
export type LastYearReading =
  { form: FormDefinition; values: LastYearValues; warning: string } | { error: string };

/** Why a file cannot serve as last year's return: no title line names a form of the catalog. */
export function notAReturnMessage(name: string): string {
  return `"${name}" is not a tax return Quillix knows: its first line names no form. Nothing was changed.`;
}

/** Why last year's return of another form cannot stand beside this one. */
export function otherFormMessage(
  name: string,
  found: FormDefinition,
  open: FormDefinition,
): string {
  return `"${name}" is a ${found.title} return, not a ${open.title} one: choose last year's ${open.title} return. Nothing was changed.`;
}

/**
 * The warning for a return of another year than the one before `RETURN_YEAR`. Such a return is
 * still taken: an earlier draft of this year's, or one of two years ago, is a fair start too.
 */
export function otherYearWarning(name: string, year: number): string {
  return `"${name}" is a ${year} return, not one of ${RETURN_YEAR - 1}: its values are shown as last year's all the same.`;
}

/**
 * Reads a file chosen as last year's return. `open` is the form it must be of, when a return is
 * already open; null takes any form of the catalog.
 */
export function readLastYear(
  text: string,
  name: string,
  open: FormDefinition | null,
): LastYearReading {
  const form = formForTitle(text);
  if (form === null) return { error: notAReturnMessage(name) };
  if (open !== null && form.id !== open.id) return { error: otherFormMessage(name, form, open) };
  const year = returnYear(text);
  const warning = year !== null && year !== RETURN_YEAR - 1 ? otherYearWarning(name, year) : "";
  // Lots sold in the return's year or before were reported then; keys renamed since are this
  // year's keys' values.
  const values = lastYearValues(text, Math.min(year ?? RETURN_YEAR - 1, RETURN_YEAR - 1));
  return { form, values: underThisYearsKeys(form.id, values), warning };
}
