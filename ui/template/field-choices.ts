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
