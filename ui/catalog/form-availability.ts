import { failureText, type FormFilesResult } from "../bridge";
import { FORM_CATALOG, type FormDefinition } from "./form-catalog";

/** Whether the chosen OpenTaxSolver folder can serve a form; `reason` says why not. */
export interface FormAvailability {
  available: boolean;
  reason: string;
}

/** What asking the folder about one form gave: the command's answer, or its failure text. */
export type FormFilesOutcome = { files: FormFilesResult } | { failure: string };

/** Asks the folder about one form's template and solver (the bridge's `findFormFiles`). */
export type FindFormFiles = (
  otsRoot: string,
  templatePath: string,
  solverName: string,
) => Promise<FormFilesResult>;

const AVAILABLE: FormAvailability = Object.freeze({ available: true, reason: "" });

/** A form is available when the folder holds both its template and its solver. */
export function formAvailability(
  form: FormDefinition,
  outcome: FormFilesOutcome,
): FormAvailability {
  if ("failure" in outcome) {
    return { available: false, reason: outcome.failure };
  }
  const { template_found, template_path, solver_found, solver_path } = outcome.files;
  if (template_found && solver_found) {
    return AVAILABLE;
  }
  if (!template_found && !solver_found) {
    return {
      available: false,
      reason: `This OpenTaxSolver folder has neither a template nor a solver for ${form.title}.`,
    };
  }
  if (!template_found) {
    return {
      available: false,
      reason: `This OpenTaxSolver folder has no template for ${form.title}: ${template_path} does not exist.`,
    };
  }
  return {
    available: false,
    reason: `This OpenTaxSolver folder has no solver for ${form.title}: ${solver_path} does not exist.`,
  };
}

/** Asks the folder about every form at once and gives each form's availability by its id. */
export async function catalogAvailability(
  otsRoot: string,
  find: FindFormFiles,
  forms: readonly FormDefinition[] = FORM_CATALOG,
): Promise<Map<string, FormAvailability>> {
  const outcomes = await Promise.all(
    forms.map((form) =>
      find(otsRoot, form.templatePath, form.solverName).then(
        (files): FormFilesOutcome => ({ files }),
        (error: unknown): FormFilesOutcome => ({ failure: failureText(error) }),
      ),
    ),
  );
  return new Map(forms.map((form, index) => [form.id, formAvailability(form, outcomes[index]!)]));
}
