import { describe, expect, it } from "vitest";

import { reviewForm } from "../../test/review-forms";
import type { Standing } from "../form-standing";
import type { Finding } from "./finding";
import type { ReviewForm } from "./review-form";
import { standingFindings } from "./standing-findings";

const SCHEDULE_SE = ["L2  ;", "L4a  ;"];

function findingsOf(standing: Standing, more: Partial<ReviewForm> = {}): Finding[] {
  return standingFindings([reviewForm("us-1040-sched-se", SCHEDULE_SE, { standing, ...more })]);
}

describe("standingFindings", () => {
  it.each<[string, Standing, Partial<ReviewForm>, Omit<Finding, "formId">[]]>([
    ["a computed form", { kind: "computed" }, {}, []],
    [
      "a form never computed",
      { kind: "not-computed" },
      {},
      [{ severity: "error", key: null, text: "Schedule SE has not been computed." }],
    ],
    [
      "a blank form",
      { kind: "not-started" },
      {},
      [{ severity: "warning", key: null, text: "Schedule SE has not been started." }],
    ],
    [
      "a failed form, at the key its solver names",
      { kind: "failed", message: "ERROR1: Found 'L4a' when expecting 'L2'" },
      {},
      [
        {
          severity: "error",
          key: "L2",
          text: "Schedule SE failed: ERROR1: Found 'L4a' when expecting 'L2'",
        },
      ],
    ],
    [
      "a failed form whose message names no key",
      { kind: "failed", message: "Could not open Federal return" },
      {},
      [{ severity: "error", key: null, text: "Schedule SE failed: Could not open Federal return" }],
    ],
    [
      "a form out of date by its source",
      { kind: "out-of-date", because: "us-1040-sched-c" },
      {},
      [
        {
          severity: "warning",
          key: null,
          text: "Schedule SE is out of date: Schedule C changed. Compute all brings it up to date.",
        },
      ],
    ],
    [
      "a form out of date by its own change",
      { kind: "out-of-date", because: "us-1040-sched-se" },
      {},
      [
        {
          severity: "warning",
          key: null,
          text: "Schedule SE is out of date: it changed since it was computed. Compute all brings it up to date.",
        },
      ],
    ],
    [
      "unsaved changes",
      { kind: "computed" },
      { unsaved: true },
      [{ severity: "warning", key: null, text: "Schedule SE has unsaved changes." }],
    ],
    [
      "filled forms older than the results",
      { kind: "computed" },
      { filledOlder: true },
      [
        {
          severity: "note",
          key: null,
          text: "The filled forms of Schedule SE are older than its results: fill them out again.",
        },
      ],
    ],
    // Computing comes first: filling out again waits for results that hold.
    [
      "filled forms older while out of date",
      { kind: "out-of-date", because: "us-1040-sched-c" },
      { filledOlder: true },
      [
        {
          severity: "warning",
          key: null,
          text: "Schedule SE is out of date: Schedule C changed. Compute all brings it up to date.",
        },
      ],
    ],
  ])("%s", (_, standing, more, expected) => {
    const formId = "us-1040-sched-se";
    expect(findingsOf(standing, more)).toEqual(expected.map((each) => ({ formId, ...each })));
  });

  it("names each form of the return", () => {
    const forms = [
      reviewForm("us-1040", [], { standing: { kind: "not-computed" } }),
      reviewForm("form-8812", [], { standing: { kind: "not-computed" } }),
    ];
    expect(standingFindings(forms).map((each) => [each.formId, each.text])).toEqual([
      ["us-1040", "US 1040 has not been computed."],
      ["form-8812", "Form 8812 has not been computed."],
    ]);
  });
});
