import { mkdirSync, copyFileSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";

import type { SolverRunResult } from "../../bridge";
import { namesFederalResults, readReturn, rewriteFieldLine } from "../../template";
import { realFolderReady, runExamples, type ExampleRun } from "../../test/real-folder";
import { solverRun } from "../../test/solver-run";
import {
  acceptFederalOffer,
  federalOffer,
  federalOfferTakenNotice,
  missedFederalResults,
} from "./federal-offer";

const CALIFORNIA =
  "Title: CA 540 - 2025\nFileName   tax_form_files/US_1040/fed_out.txt { File-name of Federal Return output file. }\nL1 5 ;\n";
const OREGON = "Title: OR 40\nFileName1040:\t\t{File-name of Form 1040 output file.}\nL1 5 ;\n";

function failed(stdout: string): SolverRunResult {
  return solverRun({ status_code: 1, stdout });
}

const MISSED = "Error: Could not open Federal return 'tax_form_files/US_1040/fed_out.txt'.";

describe("missedFederalResults", () => {
  // What the release's solvers print for a blank federal results name (a one-word reader takes
  // the next key for it) and for a wrong one.
  it.each([
    ["AZ 140, blank", "Error: Could not open Federal return 'DaytimePhone#:'"],
    ["CA 540, blank", "Error: Could not open Federal return 'CountyName:'"],
    ["NC D400, blank", "Error: Could not open federal return 'Status'"],
    ["NY IT201, blank", "Error: Could not open Federal return 'YourDOB'"],
    ["Sched 1-A, blank", "Error: Could not open Federal return 'L2a'"],
    ["NY IT201, wrong", "Error: Could not open Federal return 'nope_out.txt'"],
    ["OR 40 and 8995, blank", "ERROR: --- No Imported 1040 Form Data : no filename provided ---"],
    [
      "OR 40 and 8995, wrong",
      "ERROR: 'Form 1040' import: IMPORT_ERR_FILE_NOT_FOUND at line: 1\nCould not open tax return file for import: 'nope_out.txt'",
    ],
  ])("reads %s as federal results not read", (_, stdout) => {
    expect(missedFederalResults(failed(stdout))).toBe(true);
    expect(missedFederalResults(solverRun({ stderr: `x\n${stdout}\n` }))).toBe(true);
    expect(missedFederalResults(solverRun({ output_text: stdout }))).toBe(true);
  });

  it.each([
    [
      "8995 or 8829, Schedule C wrong",
      "ERROR: 'Schedule C' import: IMPORT_ERR_FILE_NOT_FOUND at line: 1\nCould not open tax return file for import: 'x'",
    ],
    [
      "8829, Schedule C blank",
      "INFO: --- No Imported Schedule C Form Data : no filename provided ---",
    ],
    ["US 1040, a bad amount", "ERROR: Bad float '1O0', reading L1."],
  ])("reads %s as something else", (_, stdout) => {
    expect(missedFederalResults(failed(stdout))).toBe(false);
  });

  it("reads no run as nothing missed", () => {
    expect(missedFederalResults(null)).toBe(false);
  });
});

describe("federalOffer", () => {
  it("offers the known federal results for the field that names them", () => {
    const offer = federalOffer(CALIFORNIA, null, "ca-540", failed(MISSED), "/home/ann/fed_out.txt");
    expect(offer?.field.key).toBe("FileName");
    expect(offer?.results).toEqual({
      name: "/home/ann/fed_out.txt",
      value: "/home/ann/fed_out.txt",
    });
    expect(acceptFederalOffer(CALIFORNIA, offer!).split("\n")[1]).toMatch(
      /^FileName\s+\/home\/ann\/fed_out\.txt\s+\{ File-name of Federal Return output file\. \}$/,
    );
    expect(federalOfferTakenNotice(offer!)).toBe(
      "FileName now names the federal results /home/ann/fed_out.txt. Press Compute tax again.",
    );
  });

  it.each([
    ["ca-540", CALIFORNIA, MISSED, '"/home/ann/my taxes/fed_out.txt"'],
    ["ny-it201", CALIFORNIA, MISSED, '"/home/ann/my taxes/fed_out.txt"'],
    [
      "or-40",
      OREGON,
      "ERROR: --- No Imported 1040 Form Data : no filename provided ---",
      "/home/ann/my taxes/fed_out.txt",
    ],
  ])("writes a name with a blank as %s's solver reads it", (formId, text, stdout, value) => {
    const offer = federalOffer(
      text,
      null,
      formId,
      failed(stdout),
      "/home/ann/my taxes/fed_out.txt",
    );
    const taken = readReturn(acceptFederalOffer(text, offer!), null).find(namesFederalResults);
    expect(taken?.value).toBe(value);
  });

  it("says plainly when the federal results cannot be named, and changes nothing", () => {
    const offer = federalOffer(CALIFORNIA, null, "ca-540", failed(MISSED), '/home/ann/"q"/o.txt');
    expect(offer?.results).toEqual({
      name: '/home/ann/"q"/o.txt',
      refusal:
        'This form\'s solver cannot be given the file name /home/ann/"q"/o.txt: it reads a name up to its first blank or between double quotes, so the name must not hold a double quote, a brace or a line break.',
    });
    expect(acceptFederalOffer(CALIFORNIA, offer!)).toBe(CALIFORNIA);
  });

  it.each([
    ["no federal results are known", CALIFORNIA, null],
    [
      "the field names them already",
      CALIFORNIA.replace("tax_form_files/US_1040/fed_out.txt", "/f.txt"),
      "/f.txt",
    ],
    [
      "the field names them already, quoted",
      CALIFORNIA.replace("tax_form_files/US_1040/fed_out.txt", '"/a b.txt"'),
      "/a b.txt",
    ],
    [
      "the field names them in quotes they need not have",
      CALIFORNIA.replace("tax_form_files/US_1040/fed_out.txt", '"/f.txt"'),
      "/f.txt",
    ],
    ["no field names federal results", "Title: x\nL1 5 ;\n", "/f.txt"],
  ])("offers nothing when %s", (_, text, known) => {
    expect(federalOffer(text, null, "ca-540", failed(MISSED), known)).toBeNull();
  });

  it("offers nothing after a run that failed for another reason", () => {
    expect(federalOffer(CALIFORNIA, null, "ca-540", failed("ERROR: x"), "/f.txt")).toBeNull();
  });
});

// The state examples and Form 8995's, each with the federal results name blank, wrong, or set by
// the offer to results in a folder whose name holds a blank.
const LINKED = [
  { formId: "az-140", solver: "taxsolve_AZ_140_2025", input: "AZ_140/AZ_140_2022_example.txt" },
  { formId: "ca-540", solver: "taxsolve_CA_540_2025", input: "CA_540/CA_540_2025_example.txt" },
  { formId: "nc-d400", solver: "taxsolve_NC_D400_2025", input: "NC_D400/NC_400_2025_example.txt" },
  {
    formId: "ny-it201",
    solver: "taxsolve_NY_IT201_2025",
    input: "NY_IT201/NY_IT201_2025_example.txt",
  },
  { formId: "or-40", solver: "taxsolve_OR_40_2025", input: "OR_40/OR_40_2025_example.txt" },
  {
    formId: "form-8995",
    solver: "taxsolve_f8995_2025",
    input: "Form_8995/Form_8995_example_1.txt",
  },
  // Not a form of the catalog: its solver reads one word, as a form with no row is taken to.
  {
    formId: "sched-1-a",
    solver: "taxsolve_US_1040_Sched_1-A",
    input: "US_1040_Sched_1-A/US_1040_Sched_1-A_example.txt",
  },
];
const KEPT = "tax_form_files/my taxes/federal_out.txt";
const VARIANTS = ["blank", "wrong", "offered"] as const;

function variantInput(input: string, variant: string): string {
  return input.replace(/\.txt$/, `_${variant}.txt`);
}

/** The example's text with its federal results field as the variant has it. */
function variantText(text: string, formId: string, variant: (typeof VARIANTS)[number]): string {
  const field = readReturn(text, null).find(namesFederalResults)!;
  if (variant === "blank") return rewriteFieldLine(text, field, "");
  if (variant === "wrong") return rewriteFieldLine(text, field, "nope_out.txt");
  const offer = federalOffer(text, null, formId, failed(MISSED), KEPT);
  return acceptFederalOffer(text, offer!);
}

describe.skipIf(!realFolderReady)("the offer on the release's own solvers", () => {
  it("tells a blank or wrong name from results the offer names, which every solver reads", () => {
    const runs: ExampleRun[] = [
      { solver: "taxsolve_US_1040_2025", input: "my taxes/federal.txt" },
      {
        solver: "taxsolve_US_1040_Sched_C_2025",
        input: "US_1040_Sched_C/US_1040Sched_C_2025_example.txt",
      },
      ...LINKED.flatMap(({ solver, input }) =>
        VARIANTS.map((variant) => ({ solver, input: variantInput(input, variant) })),
      ),
    ];
    const results = runExamples(runs, (forms) => {
      mkdirSync(join(forms, "my taxes"));
      copyFileSync(join(forms, "US_1040/US_1040_example.txt"), join(forms, "my taxes/federal.txt"));
      for (const { formId, input } of LINKED) {
        const text = readFileSync(join(forms, input), "utf8");
        for (const variant of VARIANTS) {
          writeFileSync(
            join(forms, variantInput(input, variant)),
            variantText(text, formId, variant),
          );
        }
      }
    });
    const outcome = runs.map((run, index) => {
      const result = results[index]!;
      return [run.input, result.status_code, missedFederalResults(result)];
    });
    expect(outcome).toEqual(
      runs.map((run) => {
        const offered = !/_(blank|wrong)\.txt$/.test(run.input);
        return [run.input, offered ? 0 : 1, !offered];
      }),
    );
  });
});
