import { describe, expect, it } from "vitest";

import { reviewForm } from "../../test/review-forms";
import type { CarryMark } from "../carry-values";
import { FORM_LINKS } from "../form-links";
import { reviewReturn } from "./review-return";

// A household's return with one fault of each kind, its forms listed out of the catalog's order.
const IDENTITY = [
  " Your1stName:  Ann",
  " YourLastName:  Lee",
  " YourSocSec#:  409-31-7804",
  " Number&Street:  12 Elm St",
  " Town/City:  Salem",
  " State:  OR",
  " ZipCode:  97301",
];

const OREGON_FILE = FORM_LINKS.find((link) => link.id === "us-1040:file>or-40:FileName1040:")!;
const TYPED_OVER: CarryMark = { kind: "differs", link: OREGON_FILE, value: "US_1040_2025_out.txt" };

describe("reviewReturn", () => {
  it("lists every check's findings, errors first, then warnings, then notes, each by the catalog's order of forms", () => {
    const forms = [
      reviewForm("or-40", ["FileName1040:  old_out.txt", "L5  ;"], {
        standing: { kind: "out-of-date", because: "us-1040" },
        marks: new Map([["FileName1040:", TYPED_OVER]]),
      }),
      reviewForm("form-8995", ["L1_iii_a:\t; { (a) name }"], { filledOlder: true }),
      reviewForm(
        "us-1040",
        ["Status  Single", "S1_13  3760 ;", ...IDENTITY, "L35b:  12345678", "L35d:  1234"],
        {
          unsaved: true,
          standing: { kind: "out-of-date", because: "us-1040" },
        },
      ),
      reviewForm("nj-1040", ["Status  Married/joint"]),
      reviewForm("us-1040-sched-c", ["L1  ;"], { standing: { kind: "not-computed" } }),
    ];
    const answers = new Map([["possibleCredits", ["Home office deduction"]]]);
    expect(
      reviewReturn(forms, answers).map((each) => [each.severity, each.formId, each.key]),
    ).toEqual([
      ["error", "us-1040", "S1_13"],
      ["error", "us-1040", "L35b:"],
      ["error", "us-1040-sched-c", null],
      ["error", "form-8995", "L1_iii_a:"],
      ["warning", "us-1040", null],
      ["warning", "us-1040", null],
      ["warning", "nj-1040", "Status"],
      ["warning", "or-40", null],
      ["warning", "or-40", "FileName1040:"],
      ["note", "form-8829", null],
      ["note", "form-8995", null],
    ]);
  });

  it("finds nothing in a return in order", () => {
    const forms = [reviewForm("us-1040", ["Status  Single", "S1_13  ;", ...IDENTITY])];
    expect(reviewReturn(forms, new Map())).toEqual([]);
  });
});
