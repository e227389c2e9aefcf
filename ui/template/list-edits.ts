import { commentStates } from "./comment-state";
import { scanLine, type Span } from "./line-scan";
import type { ListLine, ReturnField, ValueList } from "./return-field";
import { splitLines, trimWhiteSpace } from "./text-rules";

// Edits of a list of values. Each changes only the lines it must and, like a field rewrite, joins
// the lines with LF.

/** Characters that would move where a value or a note ends; list edits never write them. */
export const LIST_STRUCTURE = /[;{}]/;

/** The text with one stretch of one line replaced. */
export function replaceInLine(
  text: string,
  lineIndex: number,
  span: Span,
  replacement: string,
): string {
  const lines = splitLines(text);
  const line = lines[lineIndex];
  if (line === undefined) return text;
  lines[lineIndex] = line.slice(0, span.start) + replacement + line.slice(span.end);
  return lines.join("\n");
}

/** The text without one line, when that line holds nothing but white space. */
export function deleteBlankLine(text: string, lineIndex: number): string {
  const lines = splitLines(text);
  const line = lines[lineIndex];
  if (line === undefined || trimWhiteSpace(line) !== "") return text;
  lines.splice(lineIndex, 1);
  return lines.join("\n");
}

/** The text without the given lines. */
export function deleteLines(text: string, lineIndices: readonly number[]): string {
  const doomed = new Set(lineIndices);
  return splitLines(text)
    .filter((_, index) => !doomed.has(index))
    .join("\n");
}

function leadingWhiteSpace(line: string): string {
  return /^[ \t]*/.exec(line)?.[0] ?? "";
}

/** The indentation for a new value line: that of the list's last value line, else one tab. */
export function valueIndent(list: ValueList): string {
  for (let i = list.lines.length - 1; i >= 0; i -= 1) {
    const listLine = list.lines[i] as ListLine;
    if (listLine.words.length > 0 && listLine.indent !== "") return listLine.indent;
  }
  return "\t";
}

/** Whether the list's ";" stands on a line of its own, with no value before it. */
function closesAlone(list: ValueList): boolean {
  if (list.closeLineIndex === null || list.closeLineIndex === list.keyLine.lineIndex) return false;
  const closer = list.lines.find((line) => line.lineIndex === list.closeLineIndex);
  return closer === undefined || closer.words.length === 0;
}

/** The index the first of the lines inserted into a list will take. */
export function insertionLine(list: ValueList): number {
  if (closesAlone(list)) return list.closeLineIndex as number;
  return (list.closeLineIndex ?? list.lastLineIndex) + 1;
}

/**
 * Inserts whole lines as the last ones of a list, before its ";". When the ";" shares a line with
 * a value, it moves to a line of its own after the new ones; a list without ";" gets none.
 */
export function insertListLines(
  text: string,
  list: ValueList,
  newLines: readonly string[],
): string {
  const lines = splitLines(text);
  const at = insertionLine(list);
  if (list.closeLineIndex === null || closesAlone(list)) {
    lines.splice(at, 0, ...newLines);
    return lines.join("\n");
  }
  const closeLineIndex = list.closeLineIndex;
  const closeLine = lines[closeLineIndex] as string;
  const from = closeLineIndex === list.keyLine.lineIndex ? list.keyLine.valueSpan.start : 0;
  const startsInComment = commentStates(lines)[closeLineIndex] as boolean;
  const close = scanLine(closeLine, from, startsInComment).close;
  lines[closeLineIndex] = (closeLine.slice(0, close) + closeLine.slice(close + 1)).replace(
    /[ \t]+$/,
    "",
  );
  const indent = leadingWhiteSpace(newLines[newLines.length - 1] ?? "") || "\t";
  lines.splice(at, 0, ...newLines, `${indent};`);
  return lines.join("\n");
}

/** Adds a value as a new line at the end of a list; gives the text and where the value stands. */
export function addListValue(
  text: string,
  list: ValueList,
  value: string,
): { text: string; lineIndex: number; span: Span } {
  const indent = valueIndent(list);
  return {
    text: insertListLines(text, list, [indent + value]),
    lineIndex: insertionLine(list),
    span: { start: indent.length, end: indent.length + value.length },
  };
}

/**
 * Removes one value of a list. A further line goes whole, with its note, unless it carries the
 * list's ";", which stays; the key line keeps its key and its comment and loses only the value.
 */
export function removeListValue(text: string, field: ReturnField, line: ListLine): string {
  const list = field.list as ValueList;
  if (line.lineIndex !== list.keyLine.lineIndex && !line.closes) {
    return deleteLines(text, [line.lineIndex]);
  }
  const current = splitLines(text)[line.lineIndex] ?? "";
  let end = line.valueSpan.end;
  while (current[end] === " " || current[end] === "\t") end += 1;
  return replaceInLine(text, line.lineIndex, { start: line.valueSpan.start, end }, "");
}

/** Where `addListNote` puts a note: the line it adds and the note's place in it. */
export function listNotePlace(list: ValueList, note: string): { lineIndex: number; span: Span } {
  const start = valueIndent(list).length + 2;
  return { lineIndex: insertionLine(list), span: { start, end: start + note.length } };
}

/**
 * Adds a line with a note and no value yet at the end of a list, as when a note is typed into a
 * new row first; gives the text and where the note stands.
 */
export function addListNote(
  text: string,
  list: ValueList,
  note: string,
): { text: string; lineIndex: number; span: Span } {
  return {
    text: insertListLines(text, list, [`${valueIndent(list)}{ ${note} }`]),
    ...listNotePlace(list, note),
  };
}

const NOTE_OPENING = "\t{ ";

/** Where a note added to a line by `addNote` stands. */
export function addedNoteSpan(line: ListLine, note: string): Span {
  const start = line.end + NOTE_OPENING.length;
  return { start, end: start + note.length };
}

/** Writes a note into a line that has none, as a comment at its end. */
export function addNote(text: string, line: ListLine, note: string): string {
  const lines = splitLines(text);
  const current = lines[line.lineIndex];
  if (current === undefined) return text;
  lines[line.lineIndex] = `${current.slice(0, line.end)}${NOTE_OPENING}${note} }`;
  return lines.join("\n");
}

/** Drops a comment at a line's end that holds nothing but white space, with the blanks before it. */
export function dropEmptyNote(text: string, lineIndex: number): string {
  const lines = splitLines(text);
  const line = lines[lineIndex];
  if (line === undefined) return text;
  const trimmed = line.replace(/[ \t]*\{[ \t]*\}[ \t]*$/, "");
  if (trimmed === line) return text;
  lines[lineIndex] = trimmed;
  return lines.join("\n");
}
