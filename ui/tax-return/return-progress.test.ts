import { describe, expect, it } from "vitest";

import type { Standing } from "./form-standing";
import { returnProgressLines, type ProgressForm } from "./return-progress";

const COMPUTED: Standing = { kind: "computed" };
const planned = ["us-1040", "us-1040-sched-c", "form-8995"].map((formId) => ({
  formId,
  because: "",
}));

function present(...forms: [string, Standing][]): ProgressForm[] {
  return forms.map(([formId, standing]) => ({ formId, standing }));
}

describe("returnProgressLines", () => {
  it("counts the planned forms in the return, the computed ones and the findings", () => {
    expect(
      returnProgressLines(
        planned,
        present(
          ["us-1040", COMPUTED],
          ["us-1040-sched-c", { kind: "out-of-date", because: "us-1040-sched-c" }],
        ),
        2,
      ),
    ).toEqual([
      "Planned: 2 of 3 forms are in the return; Form 8995 is not.",
      "Computed: 1 of 2 forms; Schedule C must be computed again.",
      "Check the return: 2 findings to look at.",
    ]);
  });

  it.each([
    [
      "a whole, computed return with nothing to mend",
      present(["us-1040", COMPUTED], ["us-1040-sched-c", COMPUTED], ["form-8995", COMPUTED]),
      0,
      [
        "Planned: all 3 forms your answers point to are in the return.",
        "Computed: all 3 forms of the return.",
        "Check the return: nothing to mend.",
      ],
    ],
    [
      "an empty folder before any review",
      [],
      null,
      ["Planned: 0 of 3 forms are in the return; US 1040, Schedule C and Form 8995 are not."],
    ],
    [
      "forms not computed yet, and one failed",
      present(
        ["us-1040", { kind: "not-computed" }],
        ["form-8995", { kind: "failed", message: "x" }],
      ),
      1,
      [
        "Planned: 2 of 3 forms are in the return; Schedule C is not.",
        "Computed: 0 of 2 forms; Form 8995 must be computed again.",
        "Check the return: 1 finding to look at.",
      ],
    ],
  ])("tells %s", (_, forms, findings, lines) => {
    expect(returnProgressLines(planned, forms, findings)).toEqual(lines);
  });
});
