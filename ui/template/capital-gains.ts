import type { Span } from "./line-scan";
import {
  deleteLines,
  insertListLines,
  insertionLine,
  replaceInLine,
  valueIndent,
} from "./list-edits";
import type { ListLine, ReturnField, ValueList } from "./return-field";
import { splitLines, trimWhiteSpace } from "./text-rules";

/** The six values of one sale, in the order the solver reads them. */
export const CAPITAL_GAIN_PARTS = [
  "Cost",
  "Bought",
  "Proceeds",
  "Sold",
  "Adjustment code",
  "Adjustment",
] as const;

/** The word that stands for an empty value in an entry. */
export const EMPTY_ENTRY_VALUE = "~";

/** One value word of a list, where it stands. */
export interface WordAt {
  lineIndex: number;
  span: Span;
  text: string;
}

/** One sale: up to six value words, and the list line that names the holding in its note. */
export interface CapitalGainEntry {
  words: WordAt[];
  /** The line of the entry's first word; its note names the holding. */
  nameLine: ListLine;
}

/** Whether a key's list holds capital-gain entries rather than loose values. */
export function holdsCapitalGains(field: ReturnField): boolean {
  return field.list !== null && /^CapGains/i.test(field.key);
}

function listLinesWithWords(list: ValueList): ListLine[] {
  return [list.keyLine, ...list.lines].filter((line) => line.words.length > 0);
}

/** The entries of a capital-gain list: its value words taken six at a time. */
export function capitalGainEntries(list: ValueList): CapitalGainEntry[] {
  const entries: CapitalGainEntry[] = [];
  for (const line of listLinesWithWords(list)) {
    line.wordSpans.forEach((span, index) => {
      let entry = entries[entries.length - 1];
      if (entry === undefined || entry.words.length === CAPITAL_GAIN_PARTS.length) {
        entry = { words: [], nameLine: line };
        entries.push(entry);
      }
      entry.words.push({ lineIndex: line.lineIndex, span, text: line.words[index] as string });
    });
  }
  return entries;
}

/** Adds an empty entry at the end of the list; gives the text and the entry's first line. */
export function addCapitalGainEntry(
  text: string,
  field: ReturnField,
): { text: string; lineIndex: number } {
  const list = field.list as ValueList;
  const indent = valueIndent(list);
  const pair = `${indent}${EMPTY_ENTRY_VALUE}\t\t${EMPTY_ENTRY_VALUE}`;
  // Entries stand apart by a blank line, as in the release's examples.
  const gap = listLinesWithWords(list).length > 0 ? [""] : [];
  const lineIndex = insertionLine(list) + gap.length;
  return { text: insertListLines(text, list, [...gap, pair, pair, pair]), lineIndex };
}

/**
 * Removes an entry: the lines that hold only its words go whole, its words leave lines shared with
 * other values or with the ";", and one blank line that set it apart goes with it.
 */
export function removeCapitalGainEntry(
  text: string,
  field: ReturnField,
  entry: CapitalGainEntry,
): string {
  const list = field.list as ValueList;
  const own = new Set(entry.words.map((word) => `${word.lineIndex}:${word.span.start}`));
  const whole: number[] = [];
  let edited = text;
  const byLine = new Map<number, WordAt[]>();
  for (const word of entry.words) {
    byLine.set(word.lineIndex, [...(byLine.get(word.lineIndex) ?? []), word]);
  }
  for (const [lineIndex, words] of byLine) {
    const line = [list.keyLine, ...list.lines].find(
      (candidate) => candidate.lineIndex === lineIndex,
    );
    const onlyOurs =
      line !== undefined &&
      line.lineIndex !== list.keyLine.lineIndex &&
      !line.closes &&
      line.wordSpans.every((span) => own.has(`${lineIndex}:${span.start}`));
    if (onlyOurs) {
      whole.push(lineIndex);
      continue;
    }
    // Right to left, so the earlier spans stay where they are.
    for (const word of [...words].reverse()) {
      const current = splitLines(edited)[lineIndex] ?? "";
      let end = word.span.end;
      while (current[end] === " " || current[end] === "\t") end += 1;
      edited = replaceInLine(edited, lineIndex, { start: word.span.start, end }, "");
    }
  }
  if (whole.length > 0) {
    const lines = splitLines(edited);
    const first = Math.min(...whole);
    const last = Math.max(...whole);
    const blank = (index: number) => index >= 0 && trimWhiteSpace(lines[index] ?? "x") === "";
    if (blank(first - 1)) whole.push(first - 1);
    else if (blank(last + 1)) whole.push(last + 1);
  }
  return deleteLines(edited, whole);
}
