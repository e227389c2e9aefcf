import type { ListLine, ValueList } from "./return-field";

// A number as the solver reads it: a leading "$" and any comma are dropped; a sign, digits, a
// decimal point and an exponent are allowed.
const AMOUNT = /^([+-]?\d+\.?\d*|\.\d+)([eE][+-]?\d*)?$/;

/** The amount a value word stands for, or null when the solver would refuse it as a number. */
export function parseAmount(word: string): number | null {
  const bare = (word.startsWith("$") ? word.slice(1) : word).replaceAll(",", "");
  return AMOUNT.test(bare) ? Number.parseFloat(bare) : null;
}

// A date (1-2-23, 03/30/2024) is read as a date, not an amount.
const DATE = /^\d{1,4}[-/]\d{1,2}[-/]\d{1,4}$/;

/** Whether a value word is a date, as entries of gains and contracts carry them. */
export function isDate(word: string): boolean {
  return DATE.test(word);
}

/**
 * The rows a list shows: the key line's value when it has one, then every further line with a
 * value or with a note whose value is still to be typed.
 */
export function valueRows(list: ValueList): ListLine[] {
  const further = list.lines.filter(
    (line) => line.words.length > 0 || (line.noteSpan !== null && !line.closes),
  );
  return list.keyLine.words.length > 0 || further.length === 0
    ? [list.keyLine, ...further]
    : further;
}

/** What the solver will count for a list of single amounts. */
export type ListTotal =
  { kind: "total"; total: string } | { kind: "not-amounts"; words: string[] } | { kind: "none" };

/**
 * The total of a list of amounts as the solver adds them up, to the cent: every value counts,
 * several on one line (7150 6300) included. Lists of text, and entries that carry dates, have no
 * total.
 */
export function listTotal(list: ValueList): ListTotal {
  const words = valueRows(list).flatMap((row) => row.words);
  if (words.length < 2 || words.some(isDate)) return { kind: "none" };
  const amounts = words.map(parseAmount);
  const bad = words.filter((_, index) => amounts[index] === null);
  if (bad.length === words.length) return { kind: "none" };
  if (bad.length > 0) return { kind: "not-amounts", words: bad };
  // Added in order in double precision and shown to the cent, as the solver prints it.
  const total = amounts.reduce<number>((sum, amount) => sum + (amount as number), 0);
  return { kind: "total", total: total.toFixed(2) };
}
