import { TITLE_KEY, isTitleLine } from "./line-shape";

/** Whether a braced comment is still open after the line, given whether it was open before. */
export function commentOpenAfter(line: string, openBefore: boolean): boolean {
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

/**
 * Where the comment that a line leaves open begins: the index just after its "{", or -1 when the
 * line ends outside a comment or inside one an earlier line opened.
 */
export function openCommentStart(line: string, openBefore: boolean): number {
  let open = openBefore;
  let start = -1;
  let pos = 0;
  for (;;) {
    const next = line.indexOf(open ? "}" : "{", pos);
    if (next < 0) return open ? start : -1;
    start = open ? -1 : next + 1;
    open = !open;
    pos = next + 1;
  }
}

/**
 * For each line, whether it starts inside a braced comment that an earlier line opened. A comment
 * may run over several lines; the title line never opens one, since a title may hold a brace.
 */
export function commentStates(lines: readonly string[]): boolean[] {
  const states = new Array<boolean>(lines.length);
  let open = false;
  for (let index = 0; index < lines.length; index += 1) {
    const line = lines[index] as string;
    states[index] = open;
    open =
      !open && line.includes(TITLE_KEY) && isTitleLine(line) ? false : commentOpenAfter(line, open);
  }
  return states;
}
