// Capital-gain entries of last year's return are sales: a lot sold by the end of that year was
// reported then and has nothing to carry into this year's return.

import { capitalGainEntries, holdsCapitalGains, type ReturnField } from "../template";

// Month, day and year with "-" or "/"; a two-digit year is 20xx, as the solver reads it.
const DATE = /^(\d{1,2})[-/](\d{1,2})[-/](\d{2}|\d{4})$/;

/** The year of a date as entries write it ("10-12-21", "2/2/2024"), or null for any other word. */
export function dateYear(word: string): number | null {
  const match = DATE.exec(word);
  if (match === null) return null;
  const year = Number(match[3]);
  return (match[3] as string).length === 2 ? 2000 + year : year;
}

/**
 * The list lines of a capital-gain field that hold only lots sold in `soldBy` or before, and how
 * many such lots there are. Any other field has none.
 */
export function soldLotLines(
  field: ReturnField,
  soldBy: number,
): { lines: ReadonlySet<number>; lots: number } {
  if (!holdsCapitalGains(field) || field.list === null) return { lines: new Set(), lots: 0 };
  const kept = new Set<number>();
  const sold = new Set<number>();
  let lots = 0;
  for (const entry of capitalGainEntries(field.list)) {
    // The fourth value of an entry is its sell date.
    const year = dateYear(entry.words[3]?.text ?? "");
    const gone = year !== null && year <= soldBy;
    if (gone) lots += 1;
    for (const word of entry.words) (gone ? sold : kept).add(word.lineIndex);
  }
  // A line shared with a lot still held stays.
  for (const line of kept) sold.delete(line);
  return { lines: sold, lots };
}
