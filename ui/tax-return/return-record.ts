import { is, optional, record, string, type, type Describe } from "superstruct";

import type { FormRecord, RunRecord } from "./form-standing";

// What the return folder keeps of its forms between sessions: the values last carried into each
// form and what its last run ran on. It stands in the folder itself, so the return keeps it when
// the folder is moved or copied.

/** The record's file in the return folder; the leading dot keeps it out of the folder's list. */
export const RETURN_RECORD_NAME = ".quillix-return.json";

/** The record of every form, by its file's name. */
export interface ReturnRecord {
  forms: Record<string, FormRecord>;
}

const Texts = record(string(), string());
const RunShape: Describe<RunRecord> = type({
  ownPrint: string(),
  linkedAtRun: Texts,
  reads: Texts,
});
const FormShape: Describe<FormRecord> = type({
  lastCarried: Texts,
  run: optional(RunShape),
  failed: optional(string()),
});
const RecordShape = type({ forms: record(string(), FormShape) });

/** An empty record, for a new return or one whose record cannot be read. */
export const NO_RECORD: ReturnRecord = Object.freeze({ forms: Object.freeze({}) });

/** The record a file holds; an unreadable one counts as none. */
export function readReturnRecord(text: string): ReturnRecord {
  try {
    const value: unknown = JSON.parse(text);
    return is(value, RecordShape) ? { forms: value.forms } : NO_RECORD;
  } catch {
    return NO_RECORD;
  }
}

/** The record as its file holds it. */
export function writeReturnRecord(returnRecord: ReturnRecord): string {
  return `${JSON.stringify({ version: 1, forms: returnRecord.forms }, null, 1)}\n`;
}

/** The record with one form's part replaced. */
export function withFormRecord(
  returnRecord: ReturnRecord,
  fileName: string,
  formRecord: FormRecord,
): ReturnRecord {
  return { forms: { ...returnRecord.forms, [fileName]: formRecord } };
}
