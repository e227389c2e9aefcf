import { openCommentStart } from "./comment-state";
import { headingTitle } from "./parse-template";
import { scanLine } from "./line-scan";
import { bracedComment, collapseWhiteSpace, isWhiteSpace, trimWhiteSpace } from "./text-rules";

/** Whether a line holds nothing but comment text. */
export function isCommentOnly(line: string, startsInComment: boolean): boolean {
  let first = 0;
  while (first < line.length && isWhiteSpace(line.charCodeAt(first))) first += 1;
  // Most lines answer at their first character, without a full scan.
  if (first === line.length || (!startsInComment && line.charCodeAt(first) !== 0x7b)) return false;
  const scan = scanLine(line, first, startsInComment);
  return scan.words.length === 0 && scan.close < 0;
}

/** A comment block's text: braces dropped, dashes that frame it dropped, white space collapsed. */
export function commentBlockText(block: string): string {
  const text = trimWhiteSpace(collapseWhiteSpace(block.replace(/[{}]/g, " ")));
  return text
    .replace(/^-+\s*/, "")
    .replace(/\s*-+$/, "")
    .replace(/\s-{2,}\s/g, " \u2014 ");
}

/**
 * The comment block that stands directly above a key line, up to a blank line, a section heading
 * or any line with values: a sub-heading such as `{ -- Wages from W-2 forms Box-1. -- }`.
 */
export function subHeadingAbove(
  lines: readonly string[],
  startsInComment: readonly boolean[],
  lineIndex: number,
): string {
  let first = lineIndex;
  while (first > 0) {
    const index = first - 1;
    const line = lines[index] as string;
    if (!isCommentOnly(line, startsInComment[index] as boolean)) break;
    if (!startsInComment[index] && headingTitle(bracedComment(line)) !== "") break;
    first = index;
  }
  // Lines that end a comment opened on a line with values belong to that line, not to this key.
  while (first < lineIndex && startsInComment[first]) first += 1;
  if (first === lineIndex) return "";
  return commentBlockText(lines.slice(first, lineIndex).join(" "));
}

/**
 * The text of a comment that a key line opens and a later line closes, as one line: a description
 * that runs on, such as `L5 8,760 ; { If you started ...` and ` see instructions; ... }`. Empty
 * when the line leaves no comment open, or one that no later line closes.
 */
export function commentRunningOn(
  lines: readonly string[],
  startsInComment: readonly boolean[],
  lineIndex: number,
): string {
  const line = lines[lineIndex] as string;
  const start = openCommentStart(line, startsInComment[lineIndex] as boolean);
  if (start < 0) return "";
  const parts = [line.slice(start)];
  for (let index = lineIndex + 1; index < lines.length && startsInComment[index]; index += 1) {
    const next = lines[index] as string;
    const close = next.indexOf("}");
    if (close >= 0) return commentBlockText([...parts, next.slice(0, close)].join(" "));
    parts.push(next);
  }
  // A comment that nothing closes hides the rest of the text: it describes nothing.
  return "";
}
