import { describe, expect, it } from "vitest";
import {
  checkFileContentResult,
  checkFileWriteResult,
  checkFilledFormsResult,
  checkFormFilesResult,
  checkPdfContentResult,
  checkSolverRunResult,
} from "./result-check";

const SOUND_RUN = {
  status_code: 0,
  stdout: "done\n",
  stderr: "",
  output_path: "/tmp/quillix-tax-work/US_1040_2025_out.txt",
  output_text: "L1 = 5",
};

const SOUND_FILES = {
  template_path: "/ots/tax_form_files/Form_2441/Form_2441_template.txt",
  template_found: false,
  solver_path: "/ots/bin/taxsolve_f2441_2025",
  solver_found: true,
};

/** `sound` with the members of `change`; a member changed to undefined is left out. */
function changed(sound: object, change: Record<string, unknown>): Record<string, unknown> {
  const answer: Record<string, unknown> = { ...sound, ...change };
  for (const [key, value] of Object.entries(change)) {
    if (value === undefined) {
      delete answer[key];
    }
  }
  return answer;
}

function failure(check: (answer: unknown) => unknown, answer: unknown): string {
  try {
    check(answer);
  } catch (error) {
    return (error as Error).message;
  }
  throw new Error("the check passed");
}

describe("the result check", () => {
  it.each([
    ["null", null, "Expected an object, but received: null"],
    ["undefined", undefined, "Expected an object, but received: undefined"],
    ["a text", "oops", 'Expected an object, but received: "oops"'],
    ["a number", 5, "Expected an object, but received: 5"],
    ["a boolean", true, "Expected an object, but received: true"],
    ["an array", ["x"], "Expected an object, but received: x"],
    [
      "content null",
      { content: null },
      "At path: content -- Expected a string, but received: null",
    ],
    ["content missing", {}, "At path: content -- Expected a string, but received: undefined"],
    ["content a number", { content: 5 }, "At path: content -- Expected a string, but received: 5"],
    [
      "an extra member",
      { content: "ok", extra: 5 },
      "At path: extra -- Expected a value of type `never`, but received: `5`",
    ],
    [
      "an extra text member before content",
      { note: "hi", content: 1 },
      "At path: content -- Expected a string, but received: 1",
    ],
    [
      "an extra text member",
      { content: "", note: 'a"b' },
      'At path: note -- Expected a value of type `never`, but received: `"a\\"b"`',
    ],
  ])("FileContentResult fails for %s", (_, answer, text) => {
    expect(failure(checkFileContentResult, answer)).toBe(text);
  });

  it("FilledFormsResult fails at path for a wrong or missing path", () => {
    expect(failure(checkFilledFormsResult, {})).toBe(
      "At path: path -- Expected a string, but received: undefined",
    );
    expect(failure(checkFilledFormsResult, { path: 3 })).toBe(
      "At path: path -- Expected a string, but received: 3",
    );
    expect(checkFilledFormsResult({ path: "/w/f1040_filled.pdf" })).toEqual({
      path: "/w/f1040_filled.pdf",
    });
  });

  it.each([
    [
      "path missing",
      { content: "" },
      "At path: path -- Expected a string, but received: undefined",
    ],
    [
      "content null",
      { path: "a.pdf", content: null },
      "At path: content -- Expected a string, but received: null",
    ],
    [
      "an extra member",
      { path: "a.pdf", content: "", size: 0 },
      "At path: size -- Expected a value of type `never`, but received: `0`",
    ],
  ])("PdfContentResult fails for %s", (_, answer, text) => {
    expect(failure(checkPdfContentResult, answer)).toBe(text);
  });

  it("FileWriteResult fails at path for a wrong or missing path", () => {
    expect(failure(checkFileWriteResult, {})).toBe(
      "At path: path -- Expected a string, but received: undefined",
    );
    expect(failure(checkFileWriteResult, { path: false })).toBe(
      "At path: path -- Expected a string, but received: false",
    );
  });

  it.each([
    [
      "status_code NaN",
      { status_code: Number.NaN },
      "At path: status_code -- Expected a number, but received: NaN",
    ],
    [
      "status_code a text",
      { status_code: "0" },
      'At path: status_code -- Expected a number, but received: "0"',
    ],
    [
      "status_code missing",
      { status_code: undefined },
      "At path: status_code -- Expected a number, but received: undefined",
    ],
    ["stdout null", { stdout: null }, "At path: stdout -- Expected a string, but received: null"],
    ["stderr a list", { stderr: [] }, "At path: stderr -- Expected a string, but received: "],
    [
      "output_path missing",
      { output_path: undefined },
      "At path: output_path -- Expected a string, but received: undefined",
    ],
    [
      "output_text a number",
      { output_text: 3 },
      "At path: output_text -- Expected a string, but received: 3",
    ],
    [
      "the first of two failures",
      { stdout: 1, output_text: 2 },
      "At path: stdout -- Expected a string, but received: 1",
    ],
    [
      "a bad member before an extra one",
      { zz: 1, stderr: null },
      "At path: stderr -- Expected a string, but received: null",
    ],
    [
      "output_not_utf8 a text",
      { output_not_utf8: "true" },
      'At path: output_not_utf8 -- Expected a value of type `boolean`, but received: `"true"`',
    ],
    [
      "output_not_utf8 null",
      { output_not_utf8: null },
      "At path: output_not_utf8 -- Expected a value of type `boolean`, but received: `null`",
    ],
    [
      "an extra member",
      { exit: -1 },
      "At path: exit -- Expected a value of type `never`, but received: `-1`",
    ],
  ])("SolverRunResult fails for %s", (_, change, text) => {
    expect(failure(checkSolverRunResult, changed(SOUND_RUN, change))).toBe(text);
  });

  it.each([
    ["says so", { output_not_utf8: true }],
    ["says not", { output_not_utf8: false }],
    ["leaves it out", {}],
  ])("SolverRunResult passes when the member on bytes that are not UTF-8 %s", (_, change) => {
    const answer = changed(SOUND_RUN, change);
    expect(checkSolverRunResult(answer)).toEqual(answer);
  });

  it.each([
    [
      "template_found a text",
      { template_found: "true" },
      'At path: template_found -- Expected a value of type `boolean`, but received: `"true"`',
    ],
    [
      "solver_found null",
      { solver_found: null },
      "At path: solver_found -- Expected a value of type `boolean`, but received: `null`",
    ],
    [
      "solver_path missing",
      { solver_path: undefined },
      "At path: solver_path -- Expected a string, but received: undefined",
    ],
    [
      "an extra member",
      { found: true },
      "At path: found -- Expected a value of type `never`, but received: `true`",
    ],
  ])("FormFilesResult fails for %s", (_, change, text) => {
    expect(failure(checkFormFilesResult, changed(SOUND_FILES, change))).toBe(text);
  });

  it("passes sound answers and returns a shallow copy", () => {
    expect(checkFormFilesResult(SOUND_FILES)).toEqual(SOUND_FILES);
    expect(checkFormFilesResult(SOUND_FILES)).not.toBe(SOUND_FILES);
    const content = { content: "" };
    const copy = checkFileContentResult(content);
    expect(copy).toEqual(content);
    expect(copy).not.toBe(content);

    const nulls = {
      status_code: null,
      stdout: "",
      stderr: "",
      output_path: null,
      output_text: null,
    };
    expect(checkSolverRunResult(nulls)).toEqual(nulls);
    const negative = { ...SOUND_RUN, status_code: -1 };
    expect(checkSolverRunResult(negative)).toEqual(negative);
    const write = { path: "out.txt" };
    expect(checkFileWriteResult(write)).toEqual(write);
    expect(checkFileWriteResult(write)).not.toBe(write);
  });
});
