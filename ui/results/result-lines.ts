import { formatAmount, readAmount, sameAmount } from "./amount-format";

/** One "KEY = value" line of a results text, such as "L11a = 57985.65  Adjusted Gross Income". */
export interface ResultLine {
  key: string;
  /** Which line of this key it is, from 1: some keys are printed more than once. */
  occurrence: number;
  /** The value, whitespace made single: the amount alone when the value starts with one. */
  value: string;
  /** What the solver printed after the amount, such as "Adjusted Gross Income (AGI)". */
  note: string;
}

/** A results line whose value changed between two computations; null where a computation
 * printed no such line. Values read as the results show them ("57,985.65"). */
export interface LineChange {
  key: string;
  occurrence: number;
  note: string;
  before: string | null;
  after: string | null;
}

// A key starts with a letter and holds no ":" (a "Title:" line may hold "="); the value follows
// the first "=".
const ASSIGNMENT = /^[ \t]*([A-Za-z][^=:\n]{0,59}?)[ \t]*=(.*)$/;
// Worksheets print their steps as "Qual. Div & Gains WorkSheet 5:   609.01": a lone amount with
// decimals, unlike the names, numbers and dates that other "Key: value" lines hold.
const WORKSHEET_STEP = /^[ \t]*([A-Za-z][^=:\n]{0,59}?):[ \t]*(-?[\d,]*\.\d+)[ \t]*$/;
const AMOUNT_FIRST = /^(\S+)(?:\s+(.*))?$/;

function single(text: string): string {
  return text.trim().replace(/\s+/g, " ");
}

/** The "KEY = value" lines of a results text, in order. */
export function resultLines(text: string): ResultLine[] {
  const seen = new Map<string, number>();
  const lines: ResultLine[] = [];
  for (const raw of text.split(/\r?\n/)) {
    const found = ASSIGNMENT.exec(raw) ?? WORKSHEET_STEP.exec(raw);
    if (found === null) continue;
    const key = found[1]!;
    const occurrence = (seen.get(key) ?? 0) + 1;
    seen.set(key, occurrence);
    const rest = single(found[2]!);
    const [, first = "", after = ""] = AMOUNT_FIRST.exec(rest) ?? [];
    lines.push(
      readAmount(first) === null
        ? { key, occurrence, value: rest, note: "" }
        : { key, occurrence, value: first, note: after },
    );
  }
  return lines;
}

function sameValue(before: string, after: string): boolean {
  const [a, b] = [readAmount(before), readAmount(after)];
  return a !== null && b !== null ? sameAmount(a, b) : before === after;
}

const place = (line: ResultLine) => `${line.key}\u0000${line.occurrence}`;

/**
 * The lines whose value differs between two results texts, matched by key and occurrence: the
 * lines of `after` in its order, then the lines only `before` had. A key printed twice with the
 * same change is named once.
 */
export function changedLines(before: string, after: string): LineChange[] {
  const earlier = new Map(resultLines(before).map((line) => [place(line), line]));
  const later = resultLines(after);
  const changes: LineChange[] = [];
  for (const line of later) {
    const old = earlier.get(place(line));
    earlier.delete(place(line));
    if (old !== undefined && sameValue(old.value, line.value)) continue;
    changes.push({
      key: line.key,
      occurrence: line.occurrence,
      note: line.note || (old?.note ?? ""),
      before: old === undefined ? null : formatAmount(old.value),
      after: formatAmount(line.value),
    });
  }
  for (const old of earlier.values()) {
    const { key, occurrence, note } = old;
    changes.push({ key, occurrence, note, before: formatAmount(old.value), after: null });
  }
  const named = new Set<string>();
  return changes.filter((change) => {
    const id = `${change.key}\u0000${change.before}\u0000${change.after}`;
    if (named.has(id)) return false;
    named.add(id);
    return true;
  });
}
