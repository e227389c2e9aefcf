import { formPagesName } from "./form-pages";

/**
 * Where an OpenTaxSolver folder keeps a form's instructions, when it has them: beside the form's
 * page data in `src/formdata/`. Null for a form OpenTaxSolver has no form data for.
 */
export function formInstructionsPath(formId: string): string | null {
  const name = formPagesName(formId);
  return name === null ? null : `src/formdata/${name}_instructions.dat`;
}
