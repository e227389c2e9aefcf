import { failureText, fileStatus, fillForms, writeTextFile } from "../../bridge";
import { findForm, formPagesName } from "../../catalog";
import { roundsToWholeDollars } from "../../results/filled-forms";
import { inCatalogOrder, type Standing } from "../../tax-return";
import { inFolder } from "../file-paths";
import type { ReturnFolder, ReturnForm, TemplateShelf } from "./return-files";
import { formInReturnText } from "./return-texts";

// Writing the return's forms: new ones from their blank templates, and their filled-out pages.

/** What adding forms did: the titles of those added, and why it stopped, if it did. */
export interface Added {
  added: string[];
  problem: string | null;
}

/** Adds the forms `formIds` the return lacks, each as a file from its blank template, in order. */
export async function addFormFiles(
  current: ReturnFolder,
  formIds: readonly string[],
  shelf: TemplateShelf,
): Promise<Added> {
  const added: string[] = [];
  try {
    for (const formId of formIds) {
      if (current.forms.has(formId)) continue;
      const form = findForm(formId);
      const path = inFolder(current.folder, form.defaultFileName);
      if ((await fileStatus(path)).exists) {
        return { added, problem: formInReturnText(form.defaultFileName, form.title) };
      }
      const template = await shelf.get(formId);
      if (template === null) {
        return {
          added,
          problem: `The blank template of ${form.title} cannot be read from the OpenTaxSolver folder.`,
        };
      }
      await writeTextFile(path, template.text);
      added.push(form.title);
    }
  } catch (failure) {
    return { added, problem: failureText(failure) };
  }
  return { added, problem: null };
}

/** What filling out all forms did: the forms filled, those without pages, where it failed. */
export interface Filled {
  filled: string[];
  without: string[];
  failure: string | null;
}

/** Prints every computed form's results onto its pages beside its file, in the catalog's order. */
export async function fillOutForms(
  current: ReturnFolder,
  otsRoot: string,
  standings: ReadonlyMap<string, Standing> | undefined,
): Promise<Filled> {
  const filled: string[] = [];
  const without: string[] = [];
  try {
    for (const definition of inCatalogOrder(current.forms.keys())) {
      const form = current.forms.get(definition.id) as ReturnForm;
      if (form.resultsText === null || standings?.get(form.formId)?.kind !== "computed") continue;
      const formDataName = formPagesName(form.formId);
      if (formDataName === null) {
        without.push(definition.title);
        continue;
      }
      await fillForms({
        otsRoot,
        formDataName,
        resultsText: form.resultsText,
        roundToWholeDollars: roundsToWholeDollars(form.text),
        returnPath: form.path,
      });
      filled.push(definition.title);
    }
  } catch (failure) {
    return { filled, without, failure: failureText(failure) };
  }
  return { filled, without, failure: null };
}
