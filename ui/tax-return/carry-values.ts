import {
  replaceInLine,
  rewriteFieldLine,
  valueRows,
  type FormSchema,
  type ReturnField,
} from "../template";
import type { FormLink } from "./form-links";
import { readFieldsByKey } from "./read-fields";
import {
  holdsLinkedValue,
  linkedValue,
  type LinkedValue,
  type SourceForm,
  type ValueOf,
} from "./linked-value";

/** How a linked field stands against its source. */
export type CarryMark =
  /** The field holds the value its source gives. */
  | { kind: "carried"; link: FormLink; value: string }
  /** The filer typed another value: it stays, and the source's is offered. */
  | { kind: "differs"; link: FormLink; value: string }
  /** The field takes the source's value at the next carrying: it is empty, or holds the value
   * carried before. */
  | { kind: "due"; link: FormLink; value: string }
  /** The source has no results yet, or its value cannot be written here. */
  | { kind: "waiting"; link: FormLink; why: Exclude<LinkedValue, { kind: "value" }> };

/** A form's text with the values carried into it, and how each linked field stands. */
export interface Carrying {
  text: string;
  marks: ReadonlyMap<string, CarryMark>;
  /** The values the linked fields now hold from their sources, by key: the next carrying tells
   * them from values the filer typed. */
  carried: Readonly<Record<string, string>>;
}

/** The words a field holds, its list's rows one after another. */
export function fieldValue(field: ReturnField): string {
  if (field.list === null) return field.value;
  return valueRows(field.list)
    .flatMap((row) => row.words)
    .join(" ");
}

/** The text with a field's value set; null where a list holds several values, which stay. */
export function writeValue(text: string, field: ReturnField, value: string): string | null {
  if (field.list === null) return rewriteFieldLine(text, field, value);
  const rows = valueRows(field.list).filter((row) => row.words.length > 0);
  // Several values, on one line or on several, are the filer's own.
  if (rows.length > 1 || (rows[0]?.words.length ?? 0) > 1) return null;
  const row = rows[0] ?? field.list.keyLine;
  const line = text.split("\n")[row.lineIndex] ?? "";
  if (value === "") return replaceInLine(text, row.lineIndex, row.valueSpan, value);
  // A value stays apart from the key it follows and from the ";" or comment right after it: the
  // solver would read them as one word.
  const joinsBefore = !/^[ \t]?$/.test(line.charAt(row.valueSpan.start - 1));
  const joinsAfter = /^[;{]$/.test(line.charAt(row.valueSpan.end));
  const written = `${joinsBefore ? " " : ""}${value}${joinsAfter ? " " : ""}`;
  return replaceInLine(text, row.lineIndex, row.valueSpan, written);
}

/** Every field of a form's text by key, the first of a key that occurs twice. */
export function fieldsByKey(
  text: string,
  schema: FormSchema | null,
): ReadonlyMap<string, ReturnField> {
  return readFieldsByKey(text, schema);
}

/** A form's value of each key, read from its text. */
export function valuesOf(text: string, schema: FormSchema | null): ValueOf {
  const fields = fieldsByKey(text, schema);
  return (key) => {
    const field = fields.get(key);
    return field === undefined ? "" : fieldValue(field);
  };
}

/**
 * Carries the sources' values into a form's text: an empty field, or one that still holds the
 * value last carried into it (`lastCarried`), takes its source's value; one the filer typed
 * otherwise keeps it and is marked so. A field that still holds its blank template's value
 * (`blank`, such as "Status Single") counts as empty. Without `write`, the text stays as it is and
 * the fields that would take a value are marked due.
 */
export function carryValues(
  text: string,
  schema: FormSchema | null,
  links: readonly FormLink[],
  sources: ReadonlyMap<string, SourceForm>,
  lastCarried: Readonly<Record<string, string>>,
  sourceSchemas: ReadonlyMap<string, FormSchema | null> = new Map(),
  write = true,
  blank: ValueOf = () => "",
): Carrying {
  const marks = new Map<string, CarryMark>();
  const carried: Record<string, string> = {};
  const sourceValues = new Map<string, ValueOf>();
  const valueOfSource = (formId: string): ValueOf => {
    let values = sourceValues.get(formId);
    if (values === undefined) {
      const source = sources.get(formId);
      values =
        source === undefined ? () => "" : valuesOf(source.text, sourceSchemas.get(formId) ?? null);
      sourceValues.set(formId, values);
    }
    return values;
  };
  let current = text;
  // A carry changes the text: its fields are read afresh after each one, and only then.
  let fields = fieldsByKey(current, schema);
  for (const link of links) {
    const field = fields.get(link.key);
    if (field === undefined || marks.has(link.key)) continue;
    // A source's own text is read only for a link that takes words from it.
    const sourceValue: ValueOf = (key) => valueOfSource(link.from)(key);
    const given = linkedValue(link, sources.get(link.from), sourceValue);
    const now = fieldValue(field);
    const last = lastCarried[link.key];
    if (given.kind !== "value") {
      marks.set(link.key, { kind: "waiting", link, why: given });
      // Still the source's value: once the source has news, it is carried over this one.
      if (last !== undefined && holdsLinkedValue(link, now, last)) carried[link.key] = last;
      continue;
    }
    // Words the source does not have yet are nothing to carry, nor to offer.
    if (link.source.kind === "text" && given.value.trim() === "") continue;
    if (holdsLinkedValue(link, now, given.value)) {
      marks.set(link.key, { kind: "carried", link, value: given.value });
      carried[link.key] = given.value;
      continue;
    }
    const untouched = now.trim() === "" || now.trim() === blank(link.key).trim();
    const mayCarry = untouched || (last !== undefined && holdsLinkedValue(link, now, last));
    if (mayCarry && !write) {
      marks.set(link.key, { kind: "due", link, value: given.value });
      continue;
    }
    const written = mayCarry ? writeValue(current, field, given.value) : null;
    if (written === null) {
      marks.set(link.key, { kind: "differs", link, value: given.value });
      continue;
    }
    current = written;
    fields = fieldsByKey(current, schema);
    carried[link.key] = given.value;
    marks.set(link.key, { kind: "carried", link, value: given.value });
  }
  return { text: current, marks, carried };
}
