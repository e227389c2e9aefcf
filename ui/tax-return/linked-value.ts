import { readAmount, writeUnits, type Amount } from "../results/amount-format";
import { resultLines } from "../results/result-lines";
import { readFileName, writeFileName } from "../template";
import type { FormLink } from "./form-links";

/** What the return knows of a form that others read from. */
export interface SourceForm {
  formId: string;
  /** The form's text as it stands (the open document's, unsaved changes included). */
  text: string;
  /** The results of its last clean run kept beside its file; null when it has none. */
  resultsText: string | null;
  /** Where those results are kept, as the return folder names them. */
  resultsPath: string;
}

/** The value a link gives its target, or why it gives none yet. */
export type LinkedValue =
  | { kind: "value"; value: string }
  | { kind: "not-computed" }
  | { kind: "refused"; message: string };

/** The value of each of `keys` in a form's text, as its fields hold them ("" for none). */
export type ValueOf = (key: string) => string;

function addAmounts(amounts: readonly Amount[]): string {
  const decimals = Math.max(0, ...amounts.map((amount) => amount.decimals));
  const units = amounts.reduce(
    (sum, amount) => sum + amount.units * 10 ** (decimals - amount.decimals),
    0,
  );
  return writeUnits(units, decimals).replaceAll(",", "");
}

/** The amounts of a results text's lines, each key's first printing; a key not printed is left out. */
export function resultAmounts(resultsText: string, keys: readonly string[]): Amount[] {
  const wanted = new Set(keys);
  const found = new Map<string, Amount>();
  for (const line of resultLines(resultsText)) {
    if (!wanted.has(line.key) || found.has(line.key) || line.occurrence !== 1) continue;
    const amount = readAmount(line.value);
    if (amount !== null) found.set(line.key, amount);
  }
  for (const key of wanted) {
    const amount = found.has(key) ? null : bareAmount(resultsText, key);
    if (amount !== null) found.set(key, amount);
  }
  return keys.flatMap((key) => found.get(key) ?? []);
}

/** The amount of the first line printed as the key, blanks and an amount, with no "=": Form 2210
 * prints its penalty as "L19 0.00". */
function bareAmount(resultsText: string, key: string): Amount | null {
  for (const raw of resultsText.split(/\r?\n/)) {
    const line = raw.replace(/^[ \t]+/, "");
    if (!line.startsWith(key) || !/^[ \t]/.test(line.slice(key.length))) continue;
    const amount = readAmount(line.slice(key.length).trim().split(/[ \t]/, 1)[0] ?? "");
    if (amount !== null) return amount;
  }
  return null;
}

/** What a link gives its target key now. */
export function linkedValue(
  link: FormLink,
  source: SourceForm | undefined,
  sourceValueOf: ValueOf,
): LinkedValue {
  const from = link.source;
  // Without its source form, no value: a field the filer filled stays as it is.
  if (source === undefined) return { kind: "not-computed" };
  if (from.kind === "text") {
    return { kind: "value", value: from.compose(from.keys.map(sourceValueOf)) };
  }
  if (source.resultsText === null) return { kind: "not-computed" };
  if (from.kind === "results") {
    const amounts = resultAmounts(source.resultsText, from.lines);
    // A line the solver leaves out is one it had nothing for.
    return { kind: "value", value: amounts.length === 0 ? "" : addAmounts(amounts) };
  }
  const written = writeFileName(source.resultsPath, from.reading);
  return "refusal" in written
    ? { kind: "refused", message: written.refusal }
    : { kind: "value", value: written.value };
}

/** Whether a field's value is the one a link gives: amounts as numbers, a file by its name. */
export function holdsLinkedValue(link: FormLink, current: string, value: string): boolean {
  const from = link.source;
  if (from.kind === "results-file") {
    return readFileName(current, from.reading) === readFileName(value, from.reading);
  }
  if (from.kind === "text") return current.trim() === value.trim();
  const [now, given] = [amountOrZero(current), amountOrZero(value)];
  if (now === null || given === null) return current.trim() === value.trim();
  return (
    now.units * 10 ** Math.max(0, given.decimals - now.decimals) ===
    given.units * 10 ** Math.max(0, now.decimals - given.decimals)
  );
}

/** A field's amount, an empty field counting as none; several values add up, as the solver adds them. */
function amountOrZero(text: string): Amount | null {
  const words = text
    .trim()
    .split(/\s+/)
    .filter((word) => word !== "");
  if (words.length === 0) return { units: 0, decimals: 0 };
  const amounts = words.map((word) => readAmount(word.startsWith("$") ? word.slice(1) : word));
  if (amounts.some((amount) => amount === null)) return null;
  return readAmount(addAmounts(amounts as Amount[]));
}
