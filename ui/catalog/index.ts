export type { FormCategory, FormDefinition } from "./form-catalog";
export { FORM_CATALOG, findForm, formsInCategory } from "./form-catalog";
export { formForTitle } from "./form-for-title";
export type { FindFormFiles, FormAvailability, FormFilesOutcome } from "./form-availability";
export { catalogAvailability, formAvailability } from "./form-availability";
export { isBundledFolder, otsFolderProblem } from "./ots-folder";
export { formPagesName } from "./form-pages";
export { formInstructionsPath } from "./form-instructions";
