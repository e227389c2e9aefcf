import type { FormSchema } from "../template";
import { fieldValue, fieldsByKey } from "./carry-values";
import type { FormLink } from "./form-links";
import { readFields } from "./read-fields";
import { holdsLinkedValue, linkedValue, type SourceForm } from "./linked-value";
import { resultLines } from "../results/result-lines";

/** What a form's last run ran on, to tell later whether its results still hold. */
export interface RunRecord {
  /** A print of the form's own values, its linked fields left out. */
  ownPrint: string;
  /** What each linked field held, by key. */
  linkedAtRun: Record<string, string>;
  /** For each results file the form's solver read, a print of the lines it reads, by link. */
  reads: Record<string, string>;
}

/** What the return keeps of one form between sessions. */
export interface FormRecord {
  /** The values last carried into the form's linked fields, by key. */
  lastCarried: Record<string, string>;
  /** Its last clean run; absent before the first. */
  run?: RunRecord;
  /** The first line of the error of its last run, when that run failed. */
  failed?: string;
}

/** A form of the return as its standing is judged. */
export interface FormState extends SourceForm {
  schema: FormSchema | null;
  /** True while the form's text is its blank template's, untouched. */
  blank: boolean;
  /** When its file and its kept results were last written (ms); null for none. */
  fileModified: number | null;
  resultsModified: number | null;
  /** When its filled-out forms were written; null for none. */
  filledModified: number | null;
  /** True while the form's text differs from its file. */
  unsaved: boolean;
  record: FormRecord | undefined;
}

/** Where a form stands. */
export type Standing =
  | { kind: "not-started" }
  | { kind: "not-computed" }
  | { kind: "computed" }
  /** Its results no longer hold: `because` is the form whose change made them so. */
  | { kind: "out-of-date"; because: string }
  | { kind: "failed"; message: string };

// A short print of a text (cyrb53): enough to tell two texts apart, never to keep one.
function print(text: string): string {
  let h1 = 0xdeadbeef;
  let h2 = 0x41c6ce57;
  for (let i = 0; i < text.length; i += 1) {
    const code = text.charCodeAt(i);
    h1 = Math.imul(h1 ^ code, 2654435761);
    h2 = Math.imul(h2 ^ code, 1597334677);
  }
  h1 = Math.imul(h1 ^ (h1 >>> 16), 2246822507) ^ Math.imul(h2 ^ (h2 >>> 13), 3266489909);
  h2 = Math.imul(h2 ^ (h2 >>> 16), 2246822507) ^ Math.imul(h1 ^ (h1 >>> 13), 3266489909);
  return (4294967296 * (2097151 & h2) + (h1 >>> 0)).toString(36);
}

/** A print of the values of a form's fields that no link fills. */
export function ownPrint(text: string, schema: FormSchema | null, linked: ReadonlySet<string>) {
  const parts: string[] = [];
  // Every field, the second of a key the form has twice (the 1040's Rollover) included.
  for (const field of readFields(text, schema)) {
    if (!linked.has(field.key)) parts.push(`${field.key}\u0000${fieldValue(field)}`);
  }
  return print(parts.join("\u0001"));
}

/** A print of the lines of a results text that a reader of it takes. */
export function readsPrint(resultsText: string, reads: readonly string[]): string {
  const wanted = new Set(reads);
  const taken = resultLines(resultsText)
    .filter((line) => wanted.has(line.key))
    .map((line) => `${line.key}=${line.value}`);
  return print(taken.join("\n"));
}

/** What a form's run on `text` ran on, for its record; `sources` are the return's forms. */
export function runRecord(
  text: string,
  schema: FormSchema | null,
  allLinks: readonly FormLink[],
  sources: ReadonlyMap<string, SourceForm>,
): RunRecord {
  // A link from a form the return lacks fills nothing: its key is the filer's, as the standing
  // judges it.
  const links = allLinks.filter((link) => sources.has(link.from));
  const fields = fieldsByKey(text, schema);
  const linkedAtRun: Record<string, string> = {};
  const reads: Record<string, string> = {};
  for (const link of links) {
    const field = fields.get(link.key);
    if (field === undefined) continue;
    linkedAtRun[link.key] = fieldValue(field);
    const source = sources.get(link.from);
    if (link.source.kind === "results-file" && source?.resultsText != null) {
      reads[link.id] = readsPrint(source.resultsText, link.source.reads);
    }
  }
  const linked = new Set(links.map((link) => link.key));
  return { ownPrint: ownPrint(text, schema, linked), linkedAtRun, reads };
}

/** The form whose change makes a form's own results out of date, or null when they hold. */
function ownCause(
  form: FormState,
  links: readonly FormLink[],
  forms: ReadonlyMap<string, FormState>,
): string | null {
  const run = form.record?.run;
  if (run === undefined) {
    // Results made elsewhere: only the file's own time can tell.
    const newer =
      form.fileModified !== null &&
      form.resultsModified !== null &&
      form.fileModified > form.resultsModified;
    return newer || form.unsaved ? form.formId : null;
  }
  const linked = new Set(links.map((link) => link.key));
  if (ownPrint(form.text, form.schema, linked) !== run.ownPrint) return form.formId;
  const fields = fieldsByKey(form.text, form.schema);
  for (const link of links) {
    const field = fields.get(link.key);
    if (field === undefined) continue;
    const now = fieldValue(field);
    const last = form.record?.lastCarried[link.key];
    const holdsCarried = last !== undefined && holdsLinkedValue(link, now, last);
    // Changed since the run: by a carrying from the source, or by the filer's own hand.
    if ((run.linkedAtRun[link.key] ?? "") !== now) return holdsCarried ? link.from : form.formId;
    const source = forms.get(link.from);
    if (source === undefined || source.resultsText === null) continue;
    if (link.source.kind === "results-file") {
      const before = run.reads[link.id];
      if (before !== undefined && before !== readsPrint(source.resultsText, link.source.reads)) {
        return link.from;
      }
    } else if (link.source.kind === "results") {
      // A value still to be carried: the field is empty or holds what was carried before, and
      // the source has news.
      const given = linkedValue(link, source, () => "");
      if (
        given.kind === "value" &&
        !holdsLinkedValue(link, now, given.value) &&
        (now.trim() === "" || holdsCarried)
      ) {
        return link.from;
      }
    }
  }
  return null;
}

/** Where each form of the return stands; `linksOf` gives the links into a form. A form that reads
 * from one out of date or failed is out of date too, for the same reason. */
export function formStandings(
  forms: ReadonlyMap<string, FormState>,
  linksOf: (form: FormState) => readonly FormLink[],
): Map<string, Standing> {
  const standings = new Map<string, Standing>();
  const sources = new Map<string, string[]>();
  for (const form of forms.values()) {
    const links = linksOf(form).filter((link) => forms.has(link.from));
    // A form that takes only another's text (the filer's names) does not hang on its results.
    const readers = links.filter((link) => link.source.kind !== "text");
    sources.set(form.formId, [...new Set(readers.map((link) => link.from))]);
    standings.set(form.formId, ownStanding(form, links, forms));
  }
  // Each round carries a change one form further down; loops end, as a standing only worsens.
  for (let changed = true; changed;) {
    changed = false;
    for (const [formId, standing] of standings) {
      if (standing.kind !== "computed") continue;
      for (const from of sources.get(formId) ?? []) {
        const source = standings.get(from);
        if (source?.kind === "out-of-date" || source?.kind === "failed") {
          const because = source.kind === "failed" ? from : source.because;
          standings.set(formId, { kind: "out-of-date", because });
          changed = true;
          break;
        }
      }
    }
  }
  return standings;
}

function ownStanding(
  form: FormState,
  links: readonly FormLink[],
  forms: ReadonlyMap<string, FormState>,
): Standing {
  if (form.record?.failed !== undefined) return { kind: "failed", message: form.record.failed };
  if (form.resultsText === null) return { kind: form.blank ? "not-started" : "not-computed" };
  const own = ownCause(form, links, forms);
  return own === null ? { kind: "computed" } : { kind: "out-of-date", because: own };
}

/** Whether a form's filled-out forms were made before its present results. */
export function filledOlder(form: FormState): boolean {
  return (
    form.filledModified !== null &&
    form.resultsModified !== null &&
    form.filledModified < form.resultsModified
  );
}
