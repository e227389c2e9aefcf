import {
  fieldChoices,
  fieldNote,
  readReturnInFull,
  valueRows,
  type ReturnField,
} from "../template";
import { soldLotLines } from "./sold-lots";

/** One value of last year's return, with the note written beside it. */
export interface LastYearValue {
  value: string;
  note: string;
}

/** What last year's return holds for one key: its values, and whether the key took a list. */
export interface LastYearEntry {
  key: string;
  list: boolean;
  values: readonly LastYearValue[];
  /** Capital-gain lots left out of `values`: sold by the end of last year, nothing to carry. */
  soldLots?: number;
}

/** Last year's values by key, in the order of last year's return. */
export type LastYearValues = ReadonlyMap<string, LastYearEntry>;

function entryOf(field: ReturnField, soldBy: number | null): LastYearEntry {
  if (field.list === null) {
    const values = field.value === "" ? [] : [{ value: field.value, note: fieldNote(field) }];
    return { key: field.key, list: false, values };
  }
  const sold = soldBy === null ? null : soldLotLines(field, soldBy);
  // Rows with a note and no value yet hold nothing to carry, nor do lots already sold.
  const values = valueRows(field.list)
    .filter((row) => row.words.length > 0 && !(sold?.lines.has(row.lineIndex) ?? false))
    .map((row) => ({ value: row.value, note: row.note }));
  const entry: LastYearEntry = { key: field.key, list: true, values };
  return sold === null || sold.lots === 0 ? entry : { ...entry, soldLots: sold.lots };
}

/**
 * The values of a return of another year, read from its text alone: last year's template is not
 * at hand, and its keys need not be this year's. A key that occurs twice keeps its first values.
 * With `soldBy`, the year the return is of, capital-gain lots sold by its end are left out.
 */
export function lastYearValues(text: string, soldBy: number | null = null): LastYearValues {
  const values = new Map<string, LastYearEntry>();
  for (const field of readReturnInFull(text, null).fields) {
    if (!values.has(field.key)) values.set(field.key, entryOf(field, soldBy));
  }
  return values;
}

/**
 * Whether two comments say the same but for their layout and their numbers: a template's comment
 * names the year it was written for ("born before January 2, 1960"), and that is all that moves.
 */
export function sameComment(a: string, b: string): boolean {
  return gist(a) === gist(b);
}

function gist(text: string): string {
  return text.replace(/\d+/g, "#").split(/\s+/).filter(Boolean).join(" ");
}

/** Whether a note says what a comment says, or what it ends with (the answers it lists). */
export function saidIn(note: string, comment: string): boolean {
  return sameComment(note, comment) || gist(comment).endsWith(` ${gist(note)}`);
}

/**
 * The line shown beside a field: "Last year: " and last year's values, each with its note. A note
 * that only repeats what the field shows already (its description or its end, its line's
 * comment) is left out, as is an empty one. A yes/no field shows last year's answer alone: the
 * note beside it there is the template's list of answers.
 */
export function lastYearText(entry: LastYearEntry, field: ReturnField | null = null): string {
  const sold = entry.soldLots ?? 0;
  if (entry.values.length === 0) {
    return sold === 0 ? "Last year: blank" : `Last year: ${soldLotsText(sold)}, nothing to carry`;
  }
  if (field !== null && fieldChoices(field) !== null)
    return `Last year: ${entry.values.map(({ value }) => value).join("; ")}`;
  const known =
    field === null ? [] : [field.description, field.list === null ? fieldNote(field) : ""];
  const shown = entry.values.map(({ value, note }) =>
    note === "" || known.some((comment) => saidIn(note, comment)) ? value : `${value} (${note})`,
  );
  return `Last year: ${shown.join("; ")}${sold === 0 ? "" : `; and ${soldLotsText(sold)}`}`;
}

/** How many lots last year's return sold, which carry no further. */
function soldLotsText(lots: number): string {
  return lots === 1 ? "1 lot sold" : `${lots} lots sold`;
}
