import { describe, expect, it } from "vitest";

import { releaseAvailable } from "../../test/release";
import { releaseReviewForm, reviewForm } from "../../test/review-forms";
import { misreadFindings } from "./misread-findings";

describe("misreadFindings", () => {
  it.each<[string, string[], [key: string, text: string][]]>([
    [
      "a ';' after a name",
      ["YourName:  Ann Lee;", "L1  100 ;"],
      [["YourName:", "Schedule C, YourName: the solver reads 'Ann Lee;' here as a name."]],
    ],
    [
      "text on both sides of a comment",
      ["L1_i_a:  Acme { shop } Tools"],
      [
        [
          "L1_i_a:",
          "Schedule C, line 1(i), column (a): the solver reads 'Acme Tools' here as a name.",
        ],
      ],
    ],
    [
      "the second field of a key the form has twice",
      ["YourName:  Ann Lee", "L1  100 ;", "YourName:  ;"],
      [["YourName:", "Schedule C, YourName: the solver reads ';' here as a name."]],
    ],
    ["names and amounts read as the cards show", ["YourName:  Ann Lee { you }", "L1  100 ;"], []],
  ])("%s", (_, lines, expected) => {
    expect(misreadFindings([reviewForm("us-1040-sched-c", lines)])).toEqual(
      expected.map(([key, text]) => ({ severity: "error", formId: "us-1040-sched-c", key, text })),
    );
  });
});

describe.runIf(releaseAvailable)("misreadFindings on the release", () => {
  it("finds the ';' that Form 8995's blank template leaves as the third business's name", () => {
    expect(misreadFindings([releaseReviewForm("form-8995")])).toEqual([
      {
        severity: "error",
        formId: "form-8995",
        key: "L1_iii_a:",
        text: "Form 8995, line 1(iii), column (a): the solver reads ';' here as a name.",
      },
    ]);
  });

  it("finds nothing in the release's 1040 example", () => {
    expect(misreadFindings([releaseReviewForm("us-1040", "US_1040/US_1040_example.txt")])).toEqual(
      [],
    );
  });
});
