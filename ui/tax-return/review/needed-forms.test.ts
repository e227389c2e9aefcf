import { describe, expect, it } from "vitest";

import { releaseAvailable } from "../../test/release";
import { releaseReviewForm, reviewForm } from "../../test/review-forms";
import type { AnswerValue } from "../../wizard";
import type { Finding } from "./finding";
import {
  HSA_TEXT,
  NO_FEDERAL_TEXT,
  dependentCreditText,
  neededFormFindings,
  plannedText,
  profitText,
} from "./needed-forms";
import type { ReviewForm } from "./review-form";

const DEPENDENT_BOXES = [
  "L19  ;",
  "S1_13  ;",
  ...[1, 2, 3, 4].flatMap((n) => [
    ` CkDep${n}_ChildTxCrd:  { (answer: Yes, No) }`,
    ` CkDep${n}_CrdOtherDep:  { (answer: Yes, No) }`,
  ]),
];

/** The 1040's lines with some of its keys answered: "L19  100 ;" for "L19" and "100 ;". */
function federal(values: Record<string, string> = {}): ReviewForm {
  const lines = DEPENDENT_BOXES.map((line) => {
    const key = line.trim().split(/\s/, 1)[0]!;
    return key in values ? ` ${key}  ${values[key]}` : line;
  });
  return reviewForm("us-1040", lines);
}

const scheduleC = (profit: string | null) =>
  reviewForm("us-1040-sched-c", ["L1  ;"], {
    resultsText: profit === null ? null : `L29 = 2028.03\nL31 = ${profit}  Net Profit (loss)\n`,
  });

const other = (formId: string) => reviewForm(formId, []);

function found(forms: ReviewForm[], answers: Record<string, AnswerValue> = {}): Finding[] {
  return neededFormFindings(forms, new Map(Object.entries(answers)));
}

const CHILD = dependentCreditText(["the child tax credit"], 1);

describe("neededFormFindings", () => {
  it.each<[string, ReviewForm[], Finding[]]>([
    [
      "a return without a Form 1040",
      [other("or-40")],
      [{ severity: "error", formId: "us-1040", key: null, text: NO_FEDERAL_TEXT }],
    ],
    [
      "a child marked for the credit, no Form 8812",
      [federal({ "CkDep1_ChildTxCrd:": "Yes" })],
      [{ severity: "error", formId: "us-1040", key: "CkDep1_ChildTxCrd:", text: CHILD }],
    ],
    ["the credit typed at line 19", [federal({ "CkDep1_ChildTxCrd:": "Yes", L19: "2200 ;" })], []],
    [
      "a line 19 of nothing",
      [federal({ "CkDep1_ChildTxCrd:": "y", L19: "0 ;" })],
      [{ severity: "error", formId: "us-1040", key: "CkDep1_ChildTxCrd:", text: CHILD }],
    ],
    ["Form 8812 in the return", [federal({ "CkDep1_ChildTxCrd:": "Yes" }), other("form-8812")], []],
    ["a dependent marked No", [federal({ "CkDep1_ChildTxCrd:": "No" })], []],
    [
      "a dependent marked for both credits, at the first box",
      [federal({ "CkDep1_ChildTxCrd:": "Yes", "CkDep1_CrdOtherDep:": "Yes" })],
      [
        {
          severity: "error",
          formId: "us-1040",
          key: "CkDep1_ChildTxCrd:",
          text: dependentCreditText(["the child tax credit", "the credit for other dependents"], 1),
        },
      ],
    ],
    [
      "two dependents, each for a credit of their own",
      [federal({ "CkDep2_CrdOtherDep:": "TRUE", "CkDep3_ChildTxCrd:": "Yes" })],
      [
        {
          severity: "error",
          formId: "us-1040",
          key: "CkDep2_CrdOtherDep:",
          text: "US 1040 claims the child tax credit and the credit for other dependents for 2 dependents, but the return has no Form 8812 and line 19 is empty: add Form 8812.",
        },
      ],
    ],
    [
      "an HSA deduction, no Form 8889",
      [federal({ S1_13: "3760 ;" })],
      [{ severity: "error", formId: "us-1040", key: "S1_13", text: HSA_TEXT }],
    ],
    ["an HSA deduction with its form", [federal({ S1_13: "3760 ;" }), other("hsa-8889")], []],
    ["an HSA deduction of nothing", [federal({ S1_13: "0.00 ;" })], []],
    [
      "a business profit, no Schedule SE",
      [federal(), scheduleC("1578.03")],
      [
        {
          severity: "error",
          formId: "us-1040-sched-c",
          key: null,
          text: "Schedule C shows a net profit of 1,578.03, but the return has no Schedule SE: add it for the self-employment tax.",
        },
      ],
    ],
    // Net earnings of 92.35% of the profit reach $400 at 433.14.
    [
      "a profit just high enough for the tax",
      [federal(), scheduleC("433.14")],
      [{ severity: "error", formId: "us-1040-sched-c", key: null, text: profitText("433.14") }],
    ],
    ["a profit too small for the tax", [federal(), scheduleC("433.13")], []],
    ["a business loss", [federal(), scheduleC("-250.00")], []],
    [
      "a profit with its Schedule SE",
      [federal(), scheduleC("1578.03"), other("us-1040-sched-se")],
      [],
    ],
    ["a Schedule C not computed", [federal(), scheduleC(null)], []],
  ])("%s", (_, forms, expected) => {
    expect(found(forms)).toEqual(expected);
  });

  it("notes each form the checklist points to that the return lacks, once", () => {
    const answers = {
      incomeTypes: ["Self-employment or side income"],
      possibleCredits: ["HSA deduction"],
      stateOfResidence: "Oregon",
    };
    const forms = [federal({ S1_13: "3760 ;" }), scheduleC("1578.03"), other("form-8995")];
    expect(found(forms, answers)).toEqual([
      { severity: "error", formId: "us-1040", key: "S1_13", text: HSA_TEXT },
      {
        severity: "error",
        formId: "us-1040-sched-c",
        key: null,
        text: profitText("1,578.03"),
      },
      {
        severity: "note",
        formId: "or-40",
        key: null,
        text: "The return has no Oregon 40, which your answers point to for your state.",
      },
    ]);
  });

  it.each([
    [
      "us-1040-sched-c",
      "self-employment or side income",
      "The return has no Schedule C, which your answers point to for self-employment or side income.",
    ],
    [
      "form-8829",
      "a home office",
      "The return has no Form 8829, which your answers point to for a home office.",
    ],
  ])("says why %s is planned", (formId, because, text) => {
    expect(plannedText(formId, because)).toBe(text);
  });

  it("asks for the Form 1040 once, whatever the checklist says", () => {
    expect(found([], { filingStatus: "Single" })).toEqual([
      { severity: "error", formId: "us-1040", key: null, text: NO_FEDERAL_TEXT },
    ]);
  });
});

describe.runIf(releaseAvailable)("neededFormFindings on the release's 1040 example", () => {
  it("asks for Form 8889 for its HSA deduction, not Form 8812 for its child, whose credit it types", () => {
    const example = releaseReviewForm("us-1040", "US_1040/US_1040_example.txt");
    expect(found([example])).toEqual([
      { severity: "error", formId: "us-1040", key: "S1_13", text: HSA_TEXT },
    ]);
  });
});
