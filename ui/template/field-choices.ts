import type { TemplateField } from "./template-field";

/** How a choice control shows the empty option. */
export const BLANK_CHOICE_LABEL = "Blank";

const YES_NO_CHOICES: readonly string[] = Object.freeze(["", "Yes", "No", "Y", "N"]);
const YES_NO_NA_CHOICES: readonly string[] = Object.freeze(["", "Yes", "No", "n/a", "Y", "N"]);

/** The yes/no options of a field, or null when the field is edited as free text. */
export function fieldChoices(field: TemplateField): readonly string[] | null {
  const probe = `${field.value} ${field.comment}`.toLowerCase();
  if (!probe.includes("yes") || !probe.includes("no")) {
    return null;
  }
  return probe.includes("n/a") ? YES_NO_NA_CHOICES : YES_NO_CHOICES;
}

/**
 * The option a choice list shows for a value: the one it equals, else the one it equals but for
 * case (a solver reads n, N and No alike, so `n` is the choice N), else the empty option. Showing
 * it writes nothing: the text keeps the value as typed until an option is picked.
 */
export function shownChoice(choices: readonly string[], value: string): string {
  if (choices.includes(value)) return value;
  const lower = value.toLowerCase();
  return choices.find((choice) => choice.toLowerCase() === lower) ?? "";
}
