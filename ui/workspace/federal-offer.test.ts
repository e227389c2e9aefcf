import { describe, expect, it } from "vitest";

import type { SolverRunResult } from "../bridge";
import { acceptFederalOffer, federalOffer, missedFederalResults } from "./federal-offer";

const RETURN =
  "Title: CA 540 - 2025\nFileName   tax_form_files/US_1040/fed_out.txt { File-name of Federal Return output file. }\nL1 5 ;\n";

function run(overrides: Partial<SolverRunResult>): SolverRunResult {
  return {
    status_code: 1,
    stdout: "",
    stderr: "",
    output_path: null,
    output_text: null,
    ...overrides,
  };
}

const MISSED = "Error: Could not open Federal return 'tax_form_files/US_1040/fed_out.txt'.";

describe("missedFederalResults", () => {
  it.each([
    [run({ stdout: MISSED }), true],
    [run({ stderr: `x\n${MISSED.toUpperCase()}\n` }), true],
    [run({ output_text: MISSED }), true],
    [run({ stdout: "ERROR: Bad float '1O0', reading L1." }), false],
    [null, false],
  ])("reads %j as %s", (result, missed) => {
    expect(missedFederalResults(result)).toBe(missed);
  });
});

describe("federalOffer", () => {
  it("offers the known federal results for the field that names them", () => {
    const offer = federalOffer(RETURN, null, run({ stdout: MISSED }), "/home/ann/US_1040_out.txt");
    expect(offer?.field.key).toBe("FileName");
    expect(offer?.path).toBe("/home/ann/US_1040_out.txt");
    expect(acceptFederalOffer(RETURN, offer!).split("\n")[1]).toMatch(
      /^FileName\s+\/home\/ann\/US_1040_out\.txt\s+\{ File-name of Federal Return output file\. \}$/,
    );
  });

  it.each([
    ["no federal results are known", RETURN, null],
    [
      "the field names them already",
      RETURN.replace("tax_form_files/US_1040/fed_out.txt", "/f.txt"),
      "/f.txt",
    ],
    ["no field names federal results", "Title: x\nL1 5 ;\n", "/f.txt"],
  ])("offers nothing when %s", (_, text, known) => {
    expect(federalOffer(text, null, run({ stdout: MISSED }), known)).toBeNull();
  });

  it("offers nothing after a run that failed for another reason", () => {
    expect(federalOffer(RETURN, null, run({ stdout: "ERROR: x" }), "/f.txt")).toBeNull();
  });
});
