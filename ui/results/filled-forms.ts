import type { FormSchema } from "../template";
import { readReturn } from "../template";

/** The key by which a return asks for its forms printed in whole dollars. */
const ROUND_KEY = "Round_PDF_to_Whole_Dollars";

/** Whether the return asks for the forms' amounts rounded to whole dollars (`… Y`). */
export function roundsToWholeDollars(text: string): boolean {
  for (const line of text.split(/\r?\n/)) {
    const [key, value = ""] = line.trim().split(/\s+/);
    if (key === ROUND_KEY) return /^(y|yes|true|1)$/i.test(value);
  }
  return false;
}

/** Characters the PDF tool prints wrong: outside plain ASCII, parentheses and a backslash. */
const UNPRINTABLE = /[^\x20-\x7e\t]|[()\\]/;

/** The labels of the fields whose values the PDF tool would print wrong, in text order. */
export function unprintableFields(text: string, schema: FormSchema | null): string[] {
  return readReturn(text, schema)
    .filter((field) => field.list === null && UNPRINTABLE.test(field.value))
    .map((field) => field.label);
}

/** The warning that names those fields, or "" when there are none. */
export function unprintableWarning(labels: readonly string[]): string {
  if (labels.length === 0) return "";
  return `The PDF tool prints letters outside plain ASCII, parentheses and backslashes wrong; check these fields on the forms: ${labels.join(", ")}.`;
}
