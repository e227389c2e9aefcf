// Keys the OpenTaxSolver release renamed from one year to the next: last year's value belongs
// under this year's name. Read from the 2024 and 2025 templates: a key of last year's that this
// year's lacks, paired with a key of this year's that last year's lacks, which asks for the same
// line. A key that was dropped, or a new one that asks for something new, is no pair.

import type { LastYearEntry, LastYearValues } from "./last-year-values";

/** Last year's key and this year's, by catalog id. */
export const RENAMED_KEYS: Readonly<Record<string, Readonly<Record<string, string>>>> = {
  "us-1040": {
    L13: "L13a",
    ApplyTo2024: "ApplyTo2025",
    "CkMoreThan_4_Dependents:": "CkMoreThan4Dep:",
  },
  "ma-1": { L52: "L53" },
  // The lines from 20 on moved down by one or took a letter.
  "mi-1040": { L27a: "L28a", Ck32a: "Ck33a", Ck32b: "Ck33b", L32c: "L33c", L36: "L37" },
  // The overpayment received on the original return moved from line 19 to line 18.
  "oh-it1040": { L19: "L18" },
  "or-40": { L10_worksheet_L7: "L10_worksheet_L8" },
};

/** This year's name of last year's key `key` on the form `formId`. */
export function thisYearsKey(formId: string, key: string): string {
  return RENAMED_KEYS[formId]?.[key] ?? key;
}

/**
 * Last year's values under this year's keys: a renamed key's entry stands under its new name (and
 * keeps its old one as its `key`), unless last year's return also had a key of the new name.
 */
export function underThisYearsKeys(formId: string, values: LastYearValues): LastYearValues {
  const renamed = RENAMED_KEYS[formId];
  if (renamed === undefined) return values;
  const moved = new Map<string, LastYearEntry>();
  for (const [key, entry] of values) {
    const now = renamed[key];
    moved.set(now === undefined || values.has(now) ? key : now, entry);
  }
  return moved;
}
