import { describe, expect, it } from "vitest";

import { solverRun } from "../test/solver-run";
import {
  NO_COMPUTATIONS,
  countsAsComputation,
  previousResultsText,
  recordComputation,
} from "./computation-history";
import { STAND_IN_LINE } from "./outcome-banner";

const real = (text: string) => solverRun({ output_path: "/w/r_out.txt", output_text: text });

describe("recordComputation", () => {
  it("keeps the latest computation and the one before it, to compare the two", () => {
    const first = real("L24 = 114.18\n");
    const second = real("L24 = 214.18\n");
    const kept = recordComputation(
      recordComputation(NO_COMPUTATIONS, "us-1040", first),
      "us-1040",
      second,
    );
    expect(kept).toEqual({
      latest: { formId: "us-1040", result: second },
      previous: { formId: "us-1040", result: first },
    });
    expect(previousResultsText(kept, second)).toBe("L24 = 114.18\n");
    // The first run has nothing before it; an older run shown again compares with nothing.
    expect(
      previousResultsText(recordComputation(NO_COMPUTATIONS, "us-1040", first), first),
    ).toBeNull();
    expect(previousResultsText(kept, first)).toBeNull();
  });

  it("does not compare a computation with one of another form", () => {
    const first = recordComputation(NO_COMPUTATIONS, "us-1040", real("L24 = 114.18\n"));
    const state = real("L46 = 10.00\n");
    const kept = recordComputation(first, "az-140", state);
    expect(kept.previous).toBeNull();
    expect(previousResultsText(kept, state)).toBeNull();
  });

  it.each([
    ["a run that failed", solverRun({ status_code: 1, output_text: "L24 = 1.00\n" })],
    [
      "a run that reported an error",
      solverRun({ stdout: "ERROR: bad line\n", output_text: "L24 = 1.00\n" }),
    ],
    [
      "the stand-in's run",
      solverRun({ stdout: `${STAND_IN_LINE}\n`, output_text: "L24 = 1.00\n" }),
    ],
    ["a run without results", solverRun({ output_text: null })],
    ["a run with empty results", solverRun({ output_text: "" })],
  ])("changes nothing after %s, which is not compared either", (_, run) => {
    const first = recordComputation(NO_COMPUTATIONS, "us-1040", real("L24 = 114.18\n"));
    expect(countsAsComputation(run)).toBe(false);
    expect(recordComputation(first, "us-1040", run)).toBe(first);
    expect(previousResultsText(first, run)).toBeNull();
  });
});
