// Character rules shared by the parse, the rewrite and the search. Everything works on UTF-16
// code units: every white-space character of the set lies in the Basic Multilingual Plane.

const SPACE_SEPARATOR = /\p{Zs}/u;

/** True for blank, tab, VT, FF, NBSP, BOM, every Unicode space separator, CR, LF, U+2028, U+2029. */
export function isWhiteSpace(code: number): boolean {
  if (code <= 0x20) {
    return code === 0x20 || (code >= 0x09 && code <= 0x0d);
  }
  if (code < 0x80) {
    return false;
  }
  if (code === 0x2028 || code === 0x2029 || code === 0xfeff) {
    return true;
  }
  return SPACE_SEPARATOR.test(String.fromCharCode(code));
}

/** The text without white space at either end. */
export function trimWhiteSpace(text: string): string {
  let start = 0;
  let end = text.length;
  while (start < end && isWhiteSpace(text.charCodeAt(start))) {
    start += 1;
  }
  while (end > start && isWhiteSpace(text.charCodeAt(end - 1))) {
    end -= 1;
  }
  return start === 0 && end === text.length ? text : text.slice(start, end);
}

/** Every run of white space replaced by one blank. */
export function collapseWhiteSpace(text: string): string {
  let out = "";
  let inRun = false;
  for (let i = 0; i < text.length; i += 1) {
    if (isWhiteSpace(text.charCodeAt(i))) {
      if (!inRun) {
        out += " ";
        inRun = true;
      }
    } else {
      out += text[i];
      inRun = false;
    }
  }
  return out;
}

/** Lines split at LF; a CR right before an LF belongs to the line end, any other CR stays. */
export function splitLines(text: string): string[] {
  const lines = text.split("\n");
  for (let i = 0; i < lines.length - 1; i += 1) {
    const line = lines[i] as string;
    if (line.endsWith("\r")) {
      lines[i] = line.slice(0, -1);
    }
  }
  return lines;
}

/** The trimmed text between a line's first "{" and its last "}", or "" when there is none. */
export function bracedComment(line: string): string {
  const open = line.indexOf("{");
  const close = line.lastIndexOf("}");
  if (open < 0 || close < open) {
    return "";
  }
  return trimWhiteSpace(line.slice(open + 1, close));
}
