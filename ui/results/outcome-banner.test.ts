import { readdirSync, readFileSync, renameSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";

import { FORM_CATALOG } from "../catalog";
import type { SolverRunResult } from "../bridge";
import { realFolder, realFolderReady, runExamples } from "../test/real-folder";
import { solverRun } from "../test/solver-run";
import {
  COMPLETED_NOTICE,
  NOT_UTF8_WARNING,
  STAND_IN_LINE,
  STAND_IN_NOTICE,
  firstErrorLine,
  outcomeBanner,
} from "./outcome-banner";

const US_1040 = { solver: "taxsolve_US_1040_2025", input: "US_1040/US_1040_example.txt" };

/** Runs the US 1040 example after `edit` changed its text. */
function edited1040(edit: (text: string) => string): SolverRunResult {
  return runExamples([US_1040], (forms) => {
    const file = join(forms, US_1040.input);
    writeFileSync(file, edit(readFileSync(file, "utf8")));
  })[0]!;
}

describe.skipIf(!realFolderReady)("outcomeBanner on the release's own runs", () => {
  it("says the US 1040 example completed", () => {
    expect(outcomeBanner(runExamples([US_1040])[0]!)).toEqual({
      kind: "notice",
      text: COMPLETED_NOTICE,
    });
  });

  it.each([
    [
      "an unknown filing status",
      (text: string) => text.replace(/^Status .*$/m, "Status  MFJ"),
      "Solver exited with status 1: Error: unrecognized status 'MFJ'. Exiting.",
    ],
    [
      "a letter O in an amount",
      (text: string) => text.replace(/^L1b(\s+)10 /m, "L1b$11O0 "),
      "Solver exited with status 1: ERROR: Bad float '1O0', reading L1b.",
    ],
  ])("gives the solver's own reason for %s", (_, edit, text) => {
    expect(outcomeBanner(edited1040(edit))).toEqual({ kind: "error", text });
  });

  it("gives the reason of a state return whose federal results are missing", () => {
    const [oregon] = runExamples([
      { solver: "taxsolve_OR_40_2025", input: "OR_40/OR_40_2025_example.txt" },
    ]);
    expect(outcomeBanner(oregon!)).toEqual({
      kind: "error",
      text: "Solver exited with status 1: ERROR: 'Form 1040' import: IMPORT_ERR_FILE_NOT_FOUND at line: 1",
    });
  });

  it("warns when the spreadsheet a return names is missing although the solver exits 0", () => {
    const spreadsheet = {
      solver: "taxsolve_US_1040_2025",
      input: "US_1040/US_1040_example_with_f8949_spreadsheet.txt",
    };
    expect(outcomeBanner(runExamples([spreadsheet])[0]!).kind).toBe("notice");
    const [missing] = runExamples([spreadsheet], (forms) =>
      renameSync(
        join(forms, "US_1040/example_f8949_spreadsheet.csv"),
        join(forms, "US_1040/renamed.csv"),
      ),
    );
    expect(missing!.status_code).toBe(0);
    expect(outcomeBanner(missing!)).toEqual({
      kind: "warning",
      text:
        "Solver completed, but reported an error: ERROR: Could not open f8949 spreadsheet " +
        "file 'tax_form_files/US_1040/example_f8949_spreadsheet.csv' for reading.",
    });
  });

  it("finds no error in any example of the release that its solver computes", () => {
    const solverOf = new Map(
      FORM_CATALOG.map((form) => [form.templatePath.split("/")[1], form.solverName]),
    );
    const forms = join(realFolder, "tax_form_files");
    // The federal examples first: the state examples read their results.
    const runs = readdirSync(forms)
      .filter((folder) => solverOf.has(folder))
      .sort((a, b) => Number(b.startsWith("US_1040")) - Number(a.startsWith("US_1040")))
      .flatMap((folder) =>
        readdirSync(join(forms, folder))
          .filter((file) => /example.*\.txt$/.test(file))
          .map((file) => ({ solver: solverOf.get(folder)!, input: `${folder}/${file}` })),
      );
    expect(runs.length).toBeGreaterThan(25);
    const results = runExamples(runs);
    const banners = results.map((result, index) => [runs[index]!.input, outcomeBanner(result)]);
    expect(banners.filter(([, banner]) => (banner as { kind: string }).kind !== "notice")).toEqual(
      [],
    );
  });
});

describe("outcomeBanner", () => {
  it.each([
    [
      "a failed run without a reason",
      solverRun({ status_code: 1 }),
      { kind: "error", text: "Solver exited with status 1." },
    ],
    [
      "a run with no exit status",
      solverRun({ status_code: null }),
      { kind: "error", text: "Solver exited with status unknown." },
    ],
    [
      "a reason only on the error output",
      solverRun({ status_code: 2, stderr: "\n  Missing filing status.  \nmore\n" }),
      { kind: "error", text: "Solver exited with status 2: Missing filing status." },
    ],
    [
      "the stand-in's failure, its reason in the results file",
      solverRun({
        status_code: 1,
        stderr: 'Cannot read the value "5O0" of key L2 on line 5.\n',
        output_text: 'Title: T\n\nError: Cannot read the value "5O0" of key L2 on line 5.\n',
      }),
      {
        kind: "error",
        text: 'Solver exited with status 1: Error: Cannot read the value "5O0" of key L2 on line 5.',
      },
    ],
    [
      "an error reported only in the results file of a run that exits 0",
      solverRun({ output_text: "L1 = 5\r\n DATA ERROR: Bad day '32' in 'Buy' at '1-32-25'\r\n" }),
      {
        kind: "warning",
        text: "Solver completed, but reported an error: DATA ERROR: Bad day '32' in 'Buy' at '1-32-25'",
      },
    ],
    [
      "the stand-in's run",
      solverRun({ stdout: `${STAND_IN_LINE}\nTitle: T\nKeys: 3\n` }),
      { kind: "notice", text: STAND_IN_NOTICE },
    ],
    [
      "the stand-in's line anywhere but first",
      solverRun({ stdout: `Title: T\n${STAND_IN_LINE}\n` }),
      { kind: "notice", text: COMPLETED_NOTICE },
    ],
    [
      "a good run whose results file held bytes that are not UTF-8",
      solverRun({ output_text: "Broker: Caf\uFFFD\nL24 = 5\n", output_not_utf8: true }),
      { kind: "warning", text: NOT_UTF8_WARNING },
    ],
    [
      "a good run whose results file was UTF-8",
      solverRun({ output_text: "L24 = 5\n", output_not_utf8: false }),
      { kind: "notice", text: COMPLETED_NOTICE },
    ],
    [
      "a failed run whose results file held bytes that are not UTF-8",
      solverRun({ status_code: 1, output_text: "Error: bad\uFFFD\n", output_not_utf8: true }),
      { kind: "error", text: "Solver exited with status 1: Error: bad\uFFFD" },
    ],
    [
      "an error line before bytes that are not UTF-8",
      solverRun({ output_text: "ERROR: Could not open\n\uFFFD\n", output_not_utf8: true }),
      { kind: "warning", text: "Solver completed, but reported an error: ERROR: Could not open" },
    ],
  ])("words %s", (_, result, banner) => {
    expect(outcomeBanner(result)).toEqual(banner);
  });

  it.each([
    ["UNEXPECTED LABEL 'Round_PDF_to_Whole_Dollars'", null],
    ["S1_1099K_err =   0.00", null],
    ["Errors: none", null],
    ["  ERROR1: Found 'L1' when expecting 'L2'", "ERROR1: Found 'L1' when expecting 'L2'"],
    [" Error reading L2b value 'x'", "Error reading L2b value 'x'"],
    ["ERROR", "ERROR"],
  ])("reads %j as the error line %j", (line, found) => {
    expect(firstErrorLine(solverRun({ stdout: `Title\n${line}\n` }))).toBe(found);
  });
});
