import {
  fieldNote,
  insertListLines,
  readReturn,
  rewriteFieldLine,
  valueIndent,
  valueRows,
  writeFieldNote,
  type FormSchema,
  type ReturnField,
} from "../template";
import { isFilerAnswer, isIdentityKey } from "./identity-keys";
import { saidIn, type LastYearEntry, type LastYearValues } from "./last-year-values";

/** Whether a field holds no value yet: carrying into it replaces nothing the user typed. */
function listIsEmpty(field: ReturnField): boolean {
  return field.list !== null && valueRows(field.list).every((row) => row.words.length === 0);
}

/**
 * Whether last year's values can be put into the field in one step: a single value that differs
 * from the field's, or values for a list that has none yet.
 */
export function canCarry(field: ReturnField, entry: LastYearEntry): boolean {
  const [first] = entry.values;
  if (first === undefined) return false;
  if (field.list === null) return !entry.list && first.value !== field.value;
  return listIsEmpty(field);
}

/**
 * The text with last year's values put into one field. A single value replaces the field's and
 * brings its note unless the line's comment or description says the same; a list gets each value
 * on a line of its own, note beside it, before its ";". A field `canCarry` refuses is left as it
 * is.
 */
export function carryField(text: string, field: ReturnField, entry: LastYearEntry): string {
  if (!canCarry(field, entry)) return text;
  if (field.list === null) {
    const { value, note } = entry.values[0] as { value: string; note: string };
    const written = rewriteFieldLine(text, field, value);
    // A note that only says what the new line says already (or the answers it ends with) stays out.
    if (note === "" || saidIn(note, fieldNote(field)) || saidIn(note, field.description)) {
      return written;
    }
    return writeFieldNote(written, field, note);
  }
  const indent = valueIndent(field.list);
  const lines = entry.values.map(({ value, note }) =>
    note === "" ? `${indent}${value}` : `${indent}${value}\t{ ${note} }`,
  );
  return insertListLines(text, field.list, lines);
}

/** What starting from last year's return did: the new text, and the keys carried and left. */
export interface CarryOver {
  text: string;
  /** Keys whose values were carried, in the order of the new return. */
  carried: string[];
  /** Keys of last year's return that the new form does not have. */
  left: string[];
}

/** Keys of last year's return that a form's template lacks, in last year's order. */
export function leftKeys(last: LastYearValues, schema: FormSchema): string[] {
  return [...last.keys()].filter((key) => !schema.keys.has(key));
}

/** Whether a field of the form `formId` says who the filers are, and so carries over. */
function carriesOver(formId: string, field: ReturnField): boolean {
  return (
    isIdentityKey(formId, field.key) ||
    isFilerAnswer(field.key, field.comment === "" ? field.description : field.comment)
  );
}

/**
 * A new return of the form `formId` from its blank template, with last year's values carried into
 * the keys that say who the filers are; amounts and all else stay blank.
 */
export function carryOver(
  template: string,
  schema: FormSchema,
  formId: string,
  last: LastYearValues,
): CarryOver {
  const carried: string[] = [];
  let text = template;
  // A key that occurs twice takes last year's values at its first place, as they were read.
  const seen = new Set<string>();
  const fields = readReturn(template, schema).filter((field) => {
    if (seen.has(field.key)) return false;
    seen.add(field.key);
    return true;
  });
  // From the bottom up: a list that gains lines moves no field still to be carried.
  for (const field of fields.reverse()) {
    const entry = last.get(field.key);
    if (entry === undefined || !carriesOver(formId, field) || !canCarry(field, entry)) {
      continue;
    }
    text = carryField(text, field, entry);
    carried.unshift(field.key);
  }
  return { text, carried, left: leftKeys(last, schema) };
}
