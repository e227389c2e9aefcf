import { fieldChoices } from "./field-choices";
import { rewriteFieldLine } from "./rewrite-field-line";
import type { ReturnField } from "./return-field";
import type { TemplateField } from "./template-field";
import { fieldWordChoices } from "./word-choices";

// A solver reads a name, a file name or a code as the whole rest of its key's line, comments left
// out: a ";" there does not end the value, it is part of it. A key written with a colon
// (`YourName:`, `L1_i_a:`) is read so; so is a key without one whose comment calls it a name
// (`FileName1040 { File-name of Federal Return output file. }`) and whose template gives it no
// list. Yes/no answers and words from a list are read as one word, and are not names.
const NAMES_A_NAME = /\bname\b|file-?name/i;

/** Whether the solver reads the field's line whole, as a name, rather than as values up to ";". */
export function readsAsText(field: ReturnField): boolean {
  if (fieldChoices(field) !== null || fieldWordChoices(field.comment) !== null) return false;
  if (field.key.endsWith(":")) return true;
  return field.list === null && NAMES_A_NAME.test(field.comment);
}

// The solver trims with C's isspace.
const C_SPACE = /^[ \t\n\v\f\r]+|[ \t\n\v\f\r]+$/g;

/** The part of a line's end the solver keeps: everything but the comments. */
function withoutComments(text: string): string {
  let kept = "";
  let at = 0;
  while (at < text.length) {
    const open = text.indexOf("{", at);
    if (open < 0) return kept + text.slice(at);
    kept += text.slice(at, open);
    // The solver's comment ends at the first "}"; one left open runs past the line's end.
    const close = text.indexOf("}", open + 1);
    if (close < 0) return kept;
    at = close + 1;
  }
  return kept;
}

/**
 * What the solver reads as the field's name: the value and the rest of its line, comments left out,
 * trimmed; null for a field it does not read as a name.
 */
export function solverTextReading(field: ReturnField): string | null {
  if (!readsAsText(field)) return null;
  return (field.value + withoutComments(field.suffix)).replace(C_SPACE, "");
}

/** What the solver reads as the field's name when it differs from the field's value, else null. */
export function misreadText(field: ReturnField): string | null {
  const reading = solverTextReading(field);
  return reading === null || reading === field.value ? null : reading;
}

/** The warning at a field whose name the solver reads as something other than its value. */
export function misreadMessage(reading: string): string {
  return `The solver reads '${reading}' here as a name`;
}

/** The comments of a line's end, each with the blanks before it; what else stands there goes. */
function commentsOnly(suffix: string): string {
  let kept = "";
  let at = 0;
  while (at < suffix.length) {
    const open = suffix.indexOf("{", at);
    if (open < 0) break;
    // The first comment's distance from the name is the line rewrite's to keep.
    const blanks = kept === "" ? "" : (/[ \t]*$/.exec(suffix.slice(at, open))?.[0] ?? "");
    const close = suffix.indexOf("}", open + 1);
    const end = close < 0 ? suffix.length : close + 1;
    kept += blanks + suffix.slice(open, end);
    at = end;
  }
  return kept;
}

/**
 * The text with the field's line written so that the solver reads `name` as its name: the name
 * after the key, then the line's comments; a ";" or other text after the name goes.
 */
export function rewriteTextLine(text: string, field: TemplateField, name: string): string {
  return rewriteFieldLine(text, { ...field, suffix: commentsOnly(field.suffix) }, name);
}
