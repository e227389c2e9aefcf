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

/** The key that names the form; its line is never a field. */
const TITLE_KEY = "Title:";

interface KeyMatch {
  prefixEnd: number;
  keyEnd: number;
  separatorEnd: number;
}

function isAsciiLetter(code: number): boolean {
  return (code >= 0x41 && code <= 0x5a) || (code >= 0x61 && code <= 0x7a);
}

function isKeyCharacter(code: number): boolean {
  if (isAsciiLetter(code) || (code >= 0x30 && code <= 0x39)) {
    return true;
  }
  // _ ? # + / & . -
  return (
    code === 0x5f ||
    code === 0x3f ||
    code === 0x23 ||
    code === 0x2b ||
    code === 0x2f ||
    code === 0x26 ||
    code === 0x2e ||
    code === 0x2d
  );
}

/** Prefix, key and separator of a line, or null when no key follows the leading white space. */
function matchKey(line: string): KeyMatch | null {
  let pos = 0;
  while (pos < line.length && isWhiteSpace(line.charCodeAt(pos))) {
    pos += 1;
  }
  const prefixEnd = pos;
  if (pos >= line.length || !isAsciiLetter(line.charCodeAt(pos))) {
    return null;
  }
  pos += 1;
  while (pos < line.length && isKeyCharacter(line.charCodeAt(pos))) {
    pos += 1;
  }
  if (line.charCodeAt(pos) === 0x3a) {
    pos += 1;
  }
  const keyEnd = pos;
  while (pos < line.length && (line.charCodeAt(pos) === 0x20 || line.charCodeAt(pos) === 0x09)) {
    pos += 1;
  }
  return { prefixEnd, keyEnd, separatorEnd: pos };
}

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

/** Whether a braced comment is still open after the line, given whether it was open before. */
function commentOpenAfter(line: string, openBefore: boolean): boolean {
  let open = openBefore;
  let pos = 0;
  for (;;) {
    const next = line.indexOf(open ? "}" : "{", pos);
    if (next < 0) {
      return open;
    }
    open = !open;
    pos = next + 1;
  }
}

function headingTitle(comment: string): string {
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

/** The editable fields of a template text, in line order, each with its section. */
export function parseTemplate(text: string): TemplateField[] {
  const fields: TemplateField[] = [];
  const lines = splitLines(text);
  let section = DEFAULT_SECTION;
  let commentOpen: boolean = false;
  for (let lineIndex = 0; lineIndex < lines.length; lineIndex += 1) {
    const line = lines[lineIndex] as string;
    // A braced comment may run over several lines; the lines inside it are comment text only.
    const startsInComment: boolean = commentOpen;
    const match: KeyMatch | null = startsInComment ? null : matchKey(line);
    const key: string = match === null ? "" : line.slice(match.prefixEnd, match.keyEnd);
    commentOpen = key === TITLE_KEY ? false : commentOpenAfter(line, commentOpen);
    if (startsInComment) {
      continue;
    }
    const comment = bracedComment(line);
    if (comment.includes("---")) {
      const title = headingTitle(comment);
      if (title !== "") {
        section = title;
        continue;
      }
    }
    if (isSkipped(line) || match === null || key === TITLE_KEY) {
      continue;
    }
    if (holdsLineBreak(line, match.separatorEnd)) {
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
