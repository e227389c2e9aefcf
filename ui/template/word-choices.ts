import { trimWhiteSpace } from "./text-rules";

const ANSWER_LIST = /\(answer:\s*([^)]*)\)/i;

function wordsOf(list: string): string[] | null {
  const words = list.split(",").map(trimWhiteSpace);
  if (words.length < 2) return null;
  const closed = words.every((word) => word !== "" && !/\s/.test(word) && !word.includes(".."));
  return closed ? words : null;
}

/**
 * The words a key accepts when its comment lists them, as `Single, Married/Joint, Widow(er)` or
 * `(answer: 0, 1, 2)` do; null when the comment lists none or leaves the list open with "...".
 */
export function fieldWordChoices(comment: string): string[] | null {
  const answer = ANSWER_LIST.exec(comment);
  if (answer !== null) return wordsOf(answer[1] ?? "");
  return wordsOf(comment);
}
