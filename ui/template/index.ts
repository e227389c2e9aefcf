export type { SectionGroup, TemplateField } from "./template-field";
export { DEFAULT_SECTION, parseTemplate } from "./parse-template";
export { rewriteFieldLine } from "./rewrite-field-line";
export { BLANK_CHOICE_LABEL, fieldChoices } from "./field-choices";
export { groupFieldsBySection } from "./group-fields-by-section";
export { filterFields } from "./filter-fields";
