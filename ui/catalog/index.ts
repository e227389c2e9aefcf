export type { FormCategory, FormDefinition } from "./form-catalog";
export { FORM_CATALOG, findForm, formsInCategory } from "./form-catalog";
export { formForTitle } from "./form-for-title";
