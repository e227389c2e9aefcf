import type { FormDefinition } from "../catalog";

/** A key as the summary names it: without the ":" some templates write after it. */
export function keyName(key: string): string {
  return key.endsWith(":") ? key.slice(0, -1) : key;
}

/** The banner once a new return has been started from last year's. */
export function startedNotice(name: string, form: FormDefinition, carried: number): string {
  const what = carried === 1 ? "1 field carried over" : `${carried} fields carried over`;
  return `New ${form.title} return started from "${name}": ${what}, last year's values shown beside the fields. Nothing is saved until you save it.`;
}

/** The banner once last year's return has been named for the open one. */
export function shownNotice(name: string): string {
  return `Last year's values from "${name}" are shown beside the fields.`;
}

/** Why the last-year return remembered for the document is not shown. */
export function unreadableMessage(path: string, reason: string): string {
  return `Last year's return "${path}" could not be read: ${reason}`;
}

/** The summary's line of the keys carried into the new return. */
export function carriedLine(keys: readonly string[]): string {
  return `Carried over: ${keys.map(keyName).join(", ")}.`;
}

/** The summary's line of last year's keys that the open form lacks. */
export function leftLine(keys: readonly string[], form: FormDefinition): string {
  return `Not in the 2025 ${form.title}, left behind: ${keys.map(keyName).join(", ")}.`;
}
