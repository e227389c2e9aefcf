import { findForm } from "../catalog";
import { formatAmount } from "../results/amount-format";
import { lineName } from "../template";
import type { CarryMark } from "./carry-values";
import { CHECKLIST } from "./checklist-links";
import type { FormLink } from "./form-links";
import type { Standing } from "./form-standing";

// What the return's list and its linked fields say, in the filer's words.

/** A catalog form's title ("Schedule C"). */
export function formTitle(formId: string): string {
  if (formId === CHECKLIST) return "the filing checklist";
  const form = findForm(formId);
  return form.id === formId ? form.title : formId;
}

/** Where a form stands, as its line in the return's list says it. */
export function standingText(standing: Standing): string {
  switch (standing.kind) {
    case "not-started":
      return "Not started";
    case "not-computed":
      return "Not computed";
    case "computed":
      return "Computed";
    case "out-of-date":
      return `Out of date: ${formTitle(standing.because)} changed`;
    case "failed":
      return `Failed: ${standing.message}`;
  }
}

/** A key's line as a phrase within a sentence: "line 31", "schedule 1, line 3"; else the key. */
function linePhrase(key: string): string {
  const name = lineName(key);
  return name === null ? key : name.charAt(0).toLowerCase() + name.slice(1);
}

/** The source of a link in words: "Schedule C, line 31", "HSA Form 8889, line 16 + line 20". */
export function linkSourceText(link: FormLink): string {
  const title = formTitle(link.from);
  const from = link.source;
  if (from.kind === "results") {
    return `${title}, ${from.lines.map(linePhrase).join(" + ")}`;
  }
  return title;
}

/** A linked value as the field shows it: an amount with thousands commas, else as it is. */
export function shownValue(link: FormLink, value: string): string {
  if (link.source.kind !== "results") return value;
  return value === "" ? "nothing" : formatAmount(value);
}

/** The line a linked field shows under its value. */
export function carryText(mark: CarryMark): string {
  const source = linkSourceText(mark.link);
  if (mark.kind === "waiting") {
    return mark.why.kind === "refused"
      ? mark.why.message
      : `From ${source}, once ${formTitle(mark.link.from)} is computed`;
  }
  if (mark.link.source.kind === "results-file") {
    return mark.kind === "carried"
      ? `From ${source}: its results file`
      : `${source} keeps its results in ${mark.value}`;
  }
  const value = shownValue(mark.link, mark.value);
  if (mark.kind === "due") return `${source} gives ${value}, carried at the next computation`;
  return mark.kind === "carried" ? `From ${source}: ${value}` : `${source} gives ${value}`;
}

/** The button that puts a source's value in place of the one the filer typed. */
export function takeValueText(mark: Extract<CarryMark, { kind: "differs" | "due" }>): string {
  return mark.link.source.kind === "results-file"
    ? `Use the results of ${formTitle(mark.link.from)}`
    : `Use ${shownValue(mark.link, mark.value)} from ${formTitle(mark.link.from)}`;
}

/** Where a form's result lines go within the return: "US 1040, schedule 1, line 3". */
export function destinationText(link: FormLink): string {
  return `${formTitle(link.to)}, ${linePhrase(link.key)}`;
}
