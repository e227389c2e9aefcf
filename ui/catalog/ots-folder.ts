import { failureText } from "../bridge";
import { FORM_CATALOG, type FormDefinition } from "./form-catalog";
import type { FindFormFiles } from "./form-availability";

/** Whether a folder setting asks for the shipped copy, whose solvers are stand-ins. */
export function isBundledFolder(otsRoot: string): boolean {
  const text = otsRoot.trim();
  return text === "" || text === "__bundled__";
}

/** What the user is told to do when a folder will not serve. */
const WHAT_TO_DO =
  "Choose the folder that OpenTaxSolver 2025 was unpacked into: it holds tax_form_files and bin.";

/**
 * Why `otsRoot` is no OpenTaxSolver folder, or null when it may be one: it must hold the template
 * or the solver of at least one form. A folder that lacks only some forms is taken, and its forms
 * are marked one by one.
 */
export async function otsFolderProblem(
  otsRoot: string,
  find: FindFormFiles,
  forms: readonly FormDefinition[] = FORM_CATALOG,
): Promise<string | null> {
  const outcomes = await Promise.all(
    forms.map((form) =>
      find(otsRoot, form.templatePath, form.solverName).then(
        (files) => ({ found: files.template_found || files.solver_found, failure: null }),
        (error: unknown) => ({ found: false, failure: failureText(error) }),
      ),
    ),
  );
  if (outcomes.some((outcome) => outcome.found)) return null;
  // The folder itself will not do (it is not there): its own reason, once.
  const failure = outcomes.find((outcome) => outcome.failure !== null)?.failure;
  if (failure !== undefined && failure !== null) {
    return `${failure.replace(/\.?$/, ".")} ${WHAT_TO_DO}`;
  }
  return `${otsRoot.trim()} is not an OpenTaxSolver folder: it has no tax_form_files and no bin folder with the forms. ${WHAT_TO_DO}`;
}
