import { misreadMessage, misreadText } from "../../template";
import { readFields } from "../read-fields";
import { fieldPlace } from "./field-place";
import type { Finding } from "./finding";
import type { ReviewForm } from "./review-form";

/** What the review says of a field whose solver reads another name than the card shows. */
export function misreadFindingText(formId: string, key: string, reading: string): string {
  const message = misreadMessage(reading);
  return `${fieldPlace(formId, key)}: ${message.charAt(0).toLowerCase()}${message.slice(1)}.`;
}

/** Findings on every field, of every form, that the solver reads otherwise than its card shows:
 * a ";" or a comment's neighbour taken into a name. */
export function misreadFindings(forms: readonly ReviewForm[]): Finding[] {
  return forms.flatMap((form) =>
    // Every field, the second of a key the form has twice included: the solver reads both.
    readFields(form.text, form.schema).flatMap((field): Finding[] => {
      const reading = misreadText(field);
      if (reading === null) return [];
      const text = misreadFindingText(form.formId, field.key, reading);
      return [{ severity: "error", formId: form.formId, key: field.key, text }];
    }),
  );
}
