import type { AnswerValue } from "../wizard";

/** What a text, number or text-area control shows: the stored text, or nothing for other kinds. */
export function shownText(value: AnswerValue | undefined): string {
  return typeof value === "string" ? value : "";
}

/** The drop-down entry to select: the stored text when it is one of the options, else "Choose one". */
export function shownChoice(value: AnswerValue | undefined, options: readonly string[]): string {
  return typeof value === "string" && options.includes(value) ? value : "";
}

/** Whether a tick box of a multiple choice is ticked: only a stored list can tick anything. */
export function isTicked(value: AnswerValue | undefined, option: string): boolean {
  return Array.isArray(value) && value.includes(option);
}

/** The single "Done" box is ticked only by a stored true. */
export function isDone(value: AnswerValue | undefined): boolean {
  return value === true;
}
