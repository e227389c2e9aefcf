import type { FormSchema } from "../../template";
import { fieldsByKey, fieldValue, type CarryMark } from "../carry-values";
import type { Standing } from "../form-standing";

/** One form of the return as the review sees it. */
export interface ReviewForm {
  formId: string;
  /** The form's text as it stands, unsaved changes included. */
  text: string;
  schema: FormSchema | null;
  /** Its kept results; null for none. */
  resultsText: string | null;
  standing: Standing;
  unsaved: boolean;
  /** Its filled-out forms were made before its present results. */
  filledOlder: boolean;
  /** How its linked fields stand against their sources, by key. */
  marks: ReadonlyMap<string, CarryMark>;
}

/** The words of each field a form's text holds, by key; a key the text lacks is absent. */
export function fieldValues(form: ReviewForm): Map<string, string> {
  const values = new Map<string, string>();
  for (const [key, field] of fieldsByKey(form.text, form.schema)) {
    values.set(key, fieldValue(field).trim());
  }
  return values;
}

/** The return's forms by id, the first of an id. */
export function formsById(forms: readonly ReviewForm[]): Map<string, ReviewForm> {
  const byId = new Map<string, ReviewForm>();
  for (const form of forms) if (!byId.has(form.formId)) byId.set(form.formId, form);
  return byId;
}
