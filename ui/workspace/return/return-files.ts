import { listFolder, readTemplate, readTextFile, type FolderEntry } from "../../bridge";
import { findForm } from "../../catalog";
import { formSchema, type FormSchema } from "../../template";
import {
  NO_RECORD,
  RETURN_RECORD_NAME,
  filledName,
  mayBeReturnFile,
  packetFiles,
  readReturnRecord,
  resultsName,
  returnForms,
  type ReturnRecord,
} from "../../tax-return";
import { inFolder } from "../file-paths";

/** One form of the return folder as the return reads it. */
export interface ReturnForm {
  formId: string;
  fileName: string;
  path: string;
  /** The text of its file. */
  text: string;
  fileModified: number | null;
  /** The results kept beside it, and when; null for none. */
  resultsText: string | null;
  resultsModified: number | null;
  filledModified: number | null;
  /** The form's blank template and what it says of the keys; null where it cannot be read. */
  template: string | null;
  schema: FormSchema | null;
}

/** The return folder as read: its forms by id, its record, and the packets made of it. */
export interface ReturnFolder {
  folder: string;
  forms: ReadonlyMap<string, ReturnForm>;
  record: ReturnRecord;
  /** The names of its packets to mail, the federal first. */
  packets: readonly string[];
}

// Texts larger than any return are no form of it; the list of a folder of downloads may hold some.
const LARGEST_RETURN = 4 * 1024 * 1024;

async function textOrNull(path: string): Promise<string | null> {
  try {
    return (await readTextFile(path)).content;
  } catch {
    return null;
  }
}

/** The blank template of each form, read once per folder of forms. */
export class TemplateShelf {
  private readonly read = new Map<string, Promise<{ text: string; schema: FormSchema } | null>>();

  constructor(private readonly otsRoot: string) {}

  /** Whether this shelf reads from `otsRoot`. */
  servesFolder(otsRoot: string): boolean {
    return this.otsRoot === otsRoot;
  }

  get(formId: string): Promise<{ text: string; schema: FormSchema } | null> {
    let template = this.read.get(formId);
    if (template === undefined) {
      template = readTemplate(this.otsRoot, findForm(formId).templatePath).then(
        ({ content }) => ({ text: content, schema: formSchema(content) }),
        () => null,
      );
      this.read.set(formId, template);
    }
    return template;
  }
}

/** Reads a return folder: which file holds each form, its results and its filled forms. */
export async function readReturnFolder(
  folder: string,
  shelf: TemplateShelf,
): Promise<ReturnFolder> {
  const entries = await listFolder(folder);
  const byName = new Map(entries.map((entry) => [entry.name, entry]));
  const candidates = entries.filter(
    (entry) => mayBeReturnFile(entry.name) && entry.size <= LARGEST_RETURN,
  );
  const texts = await Promise.all(
    candidates.map(async (entry) => ({
      entry,
      text: await textOrNull(inFolder(folder, entry.name)),
    })),
  );
  const readable = texts.flatMap(({ entry, text }) =>
    text === null ? [] : [{ name: entry.name, text, entry }],
  );
  const files = returnForms(readable);
  const [record, forms] = await Promise.all([
    textOrNull(inFolder(folder, RETURN_RECORD_NAME)).then((text) =>
      text === null ? NO_RECORD : readReturnRecord(text),
    ),
    Promise.all(
      [...files].map(async ([formId, name]) => {
        const own = readable.find((file) => file.name === name) as (typeof readable)[number];
        return readForm(folder, formId, own.entry, own.text, byName, shelf);
      }),
    ),
  ]);
  return {
    folder,
    forms: new Map(forms.map((form) => [form.formId, form])),
    record,
    packets: packetFiles(entries.map((entry) => entry.name)),
  };
}

async function readForm(
  folder: string,
  formId: string,
  entry: FolderEntry,
  text: string,
  byName: ReadonlyMap<string, FolderEntry>,
  shelf: TemplateShelf,
): Promise<ReturnForm> {
  const results = byName.get(resultsName(entry.name));
  const [resultsText, template] = await Promise.all([
    results === undefined ? null : textOrNull(inFolder(folder, results.name)),
    shelf.get(formId),
  ]);
  return {
    formId,
    fileName: entry.name,
    path: inFolder(folder, entry.name),
    text,
    fileModified: entry.modified,
    resultsText,
    resultsModified: resultsText === null ? null : (results?.modified ?? null),
    filledModified: byName.get(filledName(entry.name))?.modified ?? null,
    template: template?.text ?? null,
    schema: template?.schema ?? null,
  };
}
