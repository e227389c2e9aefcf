import { isWhiteSpace } from "./text-rules";

/** A stretch of a line, from `start` up to but not including `end`. */
export interface Span {
  start: number;
  end: number;
}

/** A line as a solver reads it: its value words outside braced comments and where the list ends. */
export interface LineScan {
  /** The words outside comments before the closing ";", split at white space and at braces. */
  words: Span[];
  /** Where the first ";" outside comments stands, or -1 when there is none. */
  close: number;
  /** The inside of each comment that opens and closes on this line, braces excluded. */
  comments: Span[];
}

/** Reads a line from `from` on, given whether a comment from an earlier line is still open. */
export function scanLine(line: string, from: number, openBefore: boolean): LineScan {
  const words: Span[] = [];
  const comments: Span[] = [];
  let close = -1;
  let inComment = openBefore;
  let commentStart = -1;
  let wordStart = -1;
  for (let i = from; i < line.length; i += 1) {
    const code = line.charCodeAt(i);
    if (inComment) {
      if (code === 0x7d) {
        inComment = false;
        if (commentStart >= 0) comments.push({ start: commentStart, end: i });
        commentStart = -1;
      }
      continue;
    }
    // A brace, the closing ";" and white space each end the word that stands before them.
    const ends = code === 0x7b || code === 0x3b || isWhiteSpace(code);
    if (ends && wordStart >= 0) {
      words.push({ start: wordStart, end: i });
      wordStart = -1;
    }
    if (code === 0x7b) {
      inComment = true;
      commentStart = i + 1;
    } else if (code === 0x3b) {
      if (close < 0) close = i;
    } else if (!ends && close < 0 && wordStart < 0) {
      wordStart = i;
    }
  }
  if (wordStart >= 0) words.push({ start: wordStart, end: line.length });
  return { words, close, comments };
}

/** Where the first ";" outside comments stands from `from` on, as `scanLine` finds it; -1 for none. */
export function listCloseAt(line: string, from: number, openBefore: boolean): number {
  // Asked of every key line of a return: it reads without making the words and comments.
  let inComment = openBefore;
  for (let i = from; i < line.length; i += 1) {
    const code = line.charCodeAt(i);
    if (inComment) inComment = code !== 0x7d;
    else if (code === 0x7b) inComment = true;
    else if (code === 0x3b) return i;
  }
  return -1;
}
