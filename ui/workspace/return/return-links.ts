import {
  FORM_LINKS,
  carryValues,
  identityLinks,
  valuesOf,
  resultsName,
  type Carrying,
  type FormLink,
  type FormRecord,
  type ReturnRecord,
  type SourceForm,
} from "../../tax-return";
import type { FormSchema } from "../../template";
import { inFolder } from "../file-paths";
import type { ReturnFolder, ReturnForm } from "./return-files";

/** The links into a form of the return from the return's other forms. */
export function returnLinksInto(form: ReturnForm, present: ReadonlySet<string>): FormLink[] {
  const keys = form.schema?.keys ?? new Set<string>();
  return [
    ...FORM_LINKS.filter((link) => link.to === form.formId),
    ...identityLinks(form.formId, keys),
  ].filter((link) => present.has(link.from) && link.from !== form.formId);
}

/** Each form of the return as others read from it; `textOf` gives a form's text as it stands. */
export function sourceForms(
  folder: ReturnFolder,
  textOf: (form: ReturnForm) => string,
): Map<string, SourceForm> {
  const sources = new Map<string, SourceForm>();
  for (const form of folder.forms.values()) {
    sources.set(form.formId, {
      formId: form.formId,
      text: textOf(form),
      resultsText: form.resultsText,
      resultsPath: inFolder(folder.folder, resultsName(form.fileName)),
    });
  }
  return sources;
}

/** What the forms' blank templates say of their keys, by form. */
export function schemasOf(folder: ReturnFolder): Map<string, FormSchema | null> {
  return new Map([...folder.forms.values()].map((form) => [form.formId, form.schema]));
}

/** A form's values as its blank template holds them. */
export function blankValues(form: ReturnForm): (key: string) => string {
  return form.template === null ? () => "" : valuesOf(form.template, form.schema);
}

/** A form's part of the record; a form with none has carried nothing yet. */
export function formRecord(record: ReturnRecord, form: ReturnForm): FormRecord {
  return record.forms[form.fileName] ?? { lastCarried: {} };
}

/** Carries the return's values into one of its forms' text. */
export function carryInto(
  folder: ReturnFolder,
  form: ReturnForm,
  text: string,
  textOf: (form: ReturnForm) => string,
): Carrying & { links: FormLink[]; sources: Map<string, SourceForm> } {
  const links = returnLinksInto(form, new Set(folder.forms.keys()));
  const sources = sourceForms(folder, textOf);
  const carrying = carryValues(
    text,
    form.schema,
    links,
    sources,
    formRecord(folder.record, form).lastCarried,
    schemasOf(folder),
    true,
    blankValues(form),
  );
  return { ...carrying, links, sources };
}
