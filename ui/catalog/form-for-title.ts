import { findForm, type FormDefinition } from "./form-catalog";

// Each form, by what its title line says: the release's titles ("US Federal 1040 Tax Form -
// 2025", "Oregon Form OR-40 - 2025") and ours. The more particular forms come first: a Schedule C
// title also says 1040.
const TITLE_RULES: readonly [RegExp, string | null][] = [
  // Forms of the release that the catalog does not offer.
  [/schedule\s*1-?A\b/i, null],
  [/schedule\s*c\b/i, "us-1040-sched-c"],
  [/schedule\s*se\b/i, "us-1040-sched-se"],
  [/\b2210\b/, "form-2210"],
  [/\b2441\b/, "form-2441"],
  [/\b6781\b/, "form-6781"],
  [/\b8606\b/, "form-8606"],
  [/\b8812\b/, "form-8812"],
  [/\b8829\b/, "form-8829"],
  [/\b8959\b/, "form-8959"],
  [/\b8960\b/, "form-8960"],
  [/\b8995\b/, "form-8995"],
  [/\b8889\b/, "hsa-8889"],
  [/\b5805\b/, "ca-5805"],
  [/\b(CA|California)\b.*\b540\b/i, "ca-540"],
  [/\bMassachusetts\b|\bMA[- ]1\b/i, "ma-1"],
  [/\b(NC|North Carolina)\b.*\b(D-?)?400\b/i, "nc-d400"],
  [/\b(NJ|New Jersey)\b/i, "nj-1040"],
  [/\bIT-?201\b/i, "ny-it201"],
  [/\bOhio\b|\bOH\b.*\bIT ?1040\b/i, "oh-it1040"],
  [/\bOregon\b|\bOR-40\b/i, "or-40"],
  [/\b(PA|Pennsylvania)\b.*\b40\b/i, "pa-40"],
  [/\b(VA|Virginia)\b.*\b760\b/i, "va-760"],
  [/\b(AZ|Arizona)\b.*\b140\b/i, "az-140"],
  [/\b(MI|Michigan)\b.*\b1040\b/i, "mi-1040"],
  [/\b(US|Federal|Fed)\b.*\b1040\b/i, "us-1040"],
];

/** The catalog form a return's title line names, or null when it names none of them. */
export function formForTitle(text: string): FormDefinition | null {
  const firstLine = (text.split("\n", 1)[0] ?? "").replace(/\r$/, "");
  const match = /^\s*Title:(.*)$/.exec(firstLine);
  if (match === null) return null;
  const title = match[1] ?? "";
  const id = TITLE_RULES.find(([pattern]) => pattern.test(title))?.[1];
  return id === undefined || id === null ? null : findForm(id);
}
