import { describe, expect, it } from "vitest";

import type { FormRecord } from "./form-standing";
import { mayBeReturnFile } from "./return-folder";
import {
  NO_RECORD,
  RETURN_RECORD_NAME,
  readReturnRecord,
  withFormRecord,
  writeReturnRecord,
  type ReturnRecord,
} from "./return-record";

const FEDERAL: FormRecord = {
  lastCarried: { S1_3: "1578.03", L13a: "" },
  run: {
    ownPrint: "k3j2h1",
    linkedAtRun: { S1_3: "1578.03", L13a: "" },
    reads: { "us-1040-sched-c:file>form-8995:FileNameSchC": "9x8y7z" },
  },
};
const OREGON: FormRecord = { lastCarried: {}, failed: "Could not open Federal return" };

const RECORD: ReturnRecord = {
  forms: { "US_1040_2025.txt": FEDERAL, "OR_40_2025.txt": OREGON },
};

describe("readReturnRecord and writeReturnRecord", () => {
  it("read back what they wrote", () => {
    expect(readReturnRecord(writeReturnRecord(RECORD))).toEqual(RECORD);
    expect(readReturnRecord(writeReturnRecord(NO_RECORD))).toEqual(NO_RECORD);
  });

  it("write a versioned file that ends with a line break", () => {
    const written = writeReturnRecord(RECORD);
    expect(JSON.parse(written)).toEqual({ version: 1, ...RECORD });
    expect(written.endsWith("}\n")).toBe(true);
  });

  it("keep the record's file out of the folder's returns", () => {
    expect(mayBeReturnFile(RETURN_RECORD_NAME)).toBe(false);
  });

  it.each<[string, string]>([
    ["an empty file", ""],
    ["text that is no JSON", "not json"],
    ["a cut-off file", writeReturnRecord(RECORD).slice(0, 40)],
    ["null", "null"],
    ["an array", "[]"],
    ["a number", "1"],
    ["no forms", "{}"],
    ["forms as a list", '{"forms": []}'],
    ["a form that is no object", '{"forms": {"a.txt": "x"}}'],
    ["a form without lastCarried", '{"forms": {"a.txt": {}}}'],
    ["a carried value that is no text", '{"forms": {"a.txt": {"lastCarried": {"S1_3": 1578.03}}}}'],
    [
      "a run without its reads",
      '{"forms": {"a.txt": {"lastCarried": {}, "run": {"ownPrint": "x", "linkedAtRun": {}}}}}',
    ],
    ["a run that is null", '{"forms": {"a.txt": {"lastCarried": {}, "run": null}}}'],
    ["a failure that is no text", '{"forms": {"a.txt": {"lastCarried": {}, "failed": true}}}'],
  ])("read %s as no record", (_, text) => {
    expect(readReturnRecord(text)).toEqual(NO_RECORD);
  });

  it("read a record with fields it does not know", () => {
    const text = '{"version": 2, "forms": {"a.txt": {"lastCarried": {"L1": "5"}, "note": "x"}}}';
    expect(readReturnRecord(text).forms["a.txt"]?.lastCarried).toEqual({ L1: "5" });
  });
});

describe("withFormRecord", () => {
  it("replaces one form's part and leaves the record it was given as it was", () => {
    const updated = withFormRecord(RECORD, "OR_40_2025.txt", {
      lastCarried: { "FileName1040:": "x" },
    });
    expect(updated.forms["OR_40_2025.txt"]).toEqual({ lastCarried: { "FileName1040:": "x" } });
    expect(updated.forms["US_1040_2025.txt"]).toBe(FEDERAL);
    expect(RECORD.forms["OR_40_2025.txt"]).toBe(OREGON);
  });

  it("adds a form to the empty record", () => {
    const updated = withFormRecord(NO_RECORD, "US_1040_2025.txt", FEDERAL);
    expect(updated).toEqual({ forms: { "US_1040_2025.txt": FEDERAL } });
    expect(NO_RECORD.forms).toEqual({});
  });
});
