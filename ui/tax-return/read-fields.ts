import { readReturn, type FormSchema, type ReturnField } from "../template";

// The return's forms are read again and again for one view (where each stands, how its linked
// fields stand, the review): each text is read once, and later readings of the same text reuse
// it. Texts are values, so an unchanged text reads the same; a few of the latest are kept.

const KEPT = 48;
// A generated return of a hundred thousand keys is read afresh rather than kept: its reading
// alone would take hundreds of megabytes.
const LARGEST_KEPT = 256 * 1024;

interface Reading {
  fields: readonly ReturnField[];
  byKey: ReadonlyMap<string, ReturnField>;
}

const bySchema = new WeakMap<FormSchema, Map<string, Reading>>();
const withoutSchema = new Map<string, Reading>();

function reading(text: string, schema: FormSchema | null): Reading {
  let kept = schema === null ? withoutSchema : bySchema.get(schema);
  if (kept === undefined) {
    kept = new Map();
    bySchema.set(schema as FormSchema, kept);
  }
  const known = kept.get(text);
  if (known !== undefined) {
    // The latest used goes to the end, so that the oldest goes first.
    kept.delete(text);
    kept.set(text, known);
    return known;
  }
  const fields = readReturn(text, schema);
  const byKey = new Map<string, ReturnField>();
  for (const field of fields) if (!byKey.has(field.key)) byKey.set(field.key, field);
  const fresh = { fields, byKey };
  if (text.length > LARGEST_KEPT) return fresh;
  kept.set(text, fresh);
  if (kept.size > KEPT) kept.delete(kept.keys().next().value as string);
  return fresh;
}

/** The fields of a form's text, as `readReturn` reads them. */
export function readFields(text: string, schema: FormSchema | null): readonly ReturnField[] {
  return reading(text, schema).fields;
}

/** The fields of a form's text by key, the first of a key that occurs twice. */
export function readFieldsByKey(
  text: string,
  schema: FormSchema | null,
): ReadonlyMap<string, ReturnField> {
  return reading(text, schema).byKey;
}
