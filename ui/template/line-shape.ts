import { isWhiteSpace } from "./text-rules";

/** The key that names the form; its line is never a field. */
export const TITLE_KEY = "Title:";

/** Where the prefix, the key and the separator of a key line end. */
export interface KeyMatch {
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
export function matchKey(line: string): KeyMatch | null {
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

/** Whether the line is the title line, whose text is never read as keys or comments. */
export function isTitleLine(line: string): boolean {
  const match = matchKey(line);
  return match !== null && line.slice(match.prefixEnd, match.keyEnd) === TITLE_KEY;
}
