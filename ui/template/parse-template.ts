import { commentStates } from "./comment-state";
import { TITLE_KEY, matchKey } from "./line-shape";
import type { TemplateField } from "./template-field";
import {
  bracedComment,
  collapseWhiteSpace,
  isWhiteSpace,
  splitLines,
  trimWhiteSpace,
} from "./text-rules";

/** Section of the fields that stand before the first heading. */
export const DEFAULT_SECTION = "General";

/** True when the rest holds a CR, U+2028 or U+2029, which no field line may carry. */
function holdsLineBreak(line: string, from: number): boolean {
  for (let i = from; i < line.length; i += 1) {
    const code = line.charCodeAt(i);
    if (code === 0x0d || code === 0x2028 || code === 0x2029) {
      return true;
    }
  }
  return false;
}

/** The section title a heading comment gives, or "" when the comment is no heading. */
export function headingTitle(comment: string): string {
  if (!comment.includes("---")) {
    return "";
  }
  return trimWhiteSpace(collapseWhiteSpace(comment.replace(/-+/g, " ")));
}

function isSkipped(line: string): boolean {
  let first = 0;
  while (first < line.length && isWhiteSpace(line.charCodeAt(first))) {
    first += 1;
  }
  if (first === line.length) {
    return true;
  }
  const code = line.charCodeAt(first);
  if (code === 0x7b || code === 0x7d || code === 0x23) {
    return true;
  }
  // A lone ";" between white space.
  if (code !== 0x3b) {
    return false;
  }
  let last = line.length - 1;
  while (isWhiteSpace(line.charCodeAt(last))) {
    last -= 1;
  }
  return last === first;
}

/** Index of the first ";" or "{" at or after `from`, or the line length when neither occurs. */
function cutPoint(line: string, from: number): number {
  for (let i = from; i < line.length; i += 1) {
    const code = line.charCodeAt(i);
    if (code === 0x3b || code === 0x7b) {
      return i;
    }
  }
  return line.length;
}

function labelOf(key: string): string {
  const bare = key.endsWith(":") ? key.slice(0, -1) : key;
  return bare.includes("_") ? bare.replaceAll("_", " ") : bare;
}

/** The fields of lines already split, given whether each line starts inside a comment. */
export function parseSplitTemplate(
  lines: readonly string[],
  startsInComment: readonly boolean[],
): TemplateField[] {
  const fields: TemplateField[] = [];
  let section = DEFAULT_SECTION;
  for (let lineIndex = 0; lineIndex < lines.length; lineIndex += 1) {
    // The lines inside a comment that runs over several lines are comment text only.
    if (startsInComment[lineIndex]) {
      continue;
    }
    const line = lines[lineIndex] as string;
    const comment = bracedComment(line);
    const title = headingTitle(comment);
    if (title !== "") {
      section = title;
      continue;
    }
    if (isSkipped(line)) {
      continue;
    }
    const match = matchKey(line);
    if (match === null) {
      continue;
    }
    const key = line.slice(match.prefixEnd, match.keyEnd);
    if (key === TITLE_KEY || holdsLineBreak(line, match.separatorEnd)) {
      continue;
    }
    const cut = cutPoint(line, match.separatorEnd);
    const separator = line.slice(match.keyEnd, match.separatorEnd);
    fields.push({
      id: `${lineIndex}:${key}`,
      key,
      label: labelOf(key),
      value: trimWhiteSpace(line.slice(match.separatorEnd, cut)),
      comment,
      section,
      lineIndex,
      prefix: line.slice(0, match.prefixEnd),
      separator: separator === "" ? "\t" : separator,
      suffix: line.slice(cut),
    });
  }
  return fields;
}

/** The editable fields of a template text, in line order, each with its section. */
export function parseTemplate(text: string): TemplateField[] {
  const lines = splitLines(text);
  return parseSplitTemplate(lines, commentStates(lines));
}
