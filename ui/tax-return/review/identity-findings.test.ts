import { describe, expect, it } from "vitest";

import { releaseAvailable } from "../../test/release";
import { releaseReviewForm, reviewForm } from "../../test/review-forms";
import type { Finding } from "./finding";
import { identityFindings } from "./identity-findings";
import type { ReviewForm } from "./review-form";

// A filer's 1040 with every identity field filled in and a refund deposited.
const FILLED: Record<string, string> = {
  Status: "Single",
  "Your1stName:": "Ann B.",
  "YourLastName:": "Lee",
  "YourSocSec#:": "409-31-7804",
  "Spouse1stName:": "",
  "SpouseLastName:": "",
  "SpouseSocSec#:": "",
  "Number&Street:": "12 Elm St",
  "Apt#:": "",
  "Town/City:": "Salem",
  "State:": "OR",
  "ZipCode:": "97301",
  "Dep1_FirstName:": "Kim",
  "Dep1_SocSec#:": "",
  "Dep2_FirstName:": "",
  "Dep2_SocSec#:": "",
  "L35b:": "011000015",
  "L35d:": "12345678",
};

const REFUND = "L34 = 500.00\nL35a = 500.00\n";

function federal(values: Record<string, string>, resultsText: string | null = REFUND): ReviewForm {
  const lines = Object.entries({ ...FILLED, ...values }).map(([key, value]) => ` ${key}  ${value}`);
  return reviewForm("us-1040", lines, { resultsText });
}

type Found = [severity: Finding["severity"], key: string, text: string];

function found(form: ReviewForm): Found[] {
  return identityFindings([form]).map((each) => {
    expect(each.formId).toBe("us-1040");
    return [each.severity, each.key ?? "", each.text];
  });
}

describe("identityFindings", () => {
  it.each<[string, Record<string, string>, Found[]]>([
    ["a filled-in return", {}, []],
    [
      "names and an address left empty",
      { "YourLastName:": "", "Town/City:": "", "ZipCode:": "" },
      [
        [
          "warning",
          "YourLastName:",
          "US 1040 leaves your last name, your town or city and your ZIP code empty.",
        ],
      ],
    ],
    [
      "a number left empty",
      { "YourSocSec#:": "" },
      [["warning", "YourSocSec#:", "US 1040 leaves your social security number empty."]],
    ],
    [
      "a joint return without the spouse",
      { Status: "Married/Joint", "SpouseLastName:": "Lee" },
      [
        [
          "warning",
          "Spouse1stName:",
          "US 1040 leaves your spouse's first name and your spouse's social security number empty.",
        ],
      ],
    ],
    [
      "a number short of a digit",
      { "YourSocSec#:": "409-31-780" },
      [
        [
          "error",
          "YourSocSec#:",
          "US 1040 gives your social security number as 409-31-780: an SSN or ITIN has nine digits.",
        ],
      ],
    ],
    [
      "a spouse's number never issued",
      { "SpouseSocSec#:": "409-00-7804" },
      [
        [
          "error",
          "SpouseSocSec#:",
          "US 1040 gives your spouse's social security number as 409-00-7804, which is never issued: no SSN or ITIN has 000 or 666 as its first three digits, 00 as its middle two or 0000 as its last four.",
        ],
      ],
    ],
    [
      "dependents' numbers, named or not",
      { "Dep1_SocSec#:": "12345", "Dep2_SocSec#:": "1234567890" },
      [
        [
          "error",
          "Dep1_SocSec#:",
          "US 1040 gives Kim's social security number as 12345: an SSN or ITIN has nine digits.",
        ],
        [
          "error",
          "Dep2_SocSec#:",
          "US 1040 gives dependent 2's social security number as 1234567890: an SSN or ITIN has nine digits.",
        ],
      ],
    ],
    [
      "a routing number short of a digit",
      { "L35b:": "01100001" },
      [
        [
          "error",
          "L35b:",
          "US 1040 gives the routing number as 01100001: a routing number has nine digits.",
        ],
      ],
    ],
    [
      "a routing number without its account",
      { "L35d:": "" },
      [
        [
          "warning",
          "L35d:",
          "US 1040 gives a routing number but no account number: without both, a refund comes by check.",
        ],
      ],
    ],
    [
      "an account without its routing number",
      { "L35b:": "" },
      [
        [
          "warning",
          "L35b:",
          "US 1040 gives an account number but no routing number: without both, a refund comes by check.",
        ],
      ],
    ],
    ["no direct deposit", { "L35b:": "", "L35d:": "" }, []],
  ])("%s", (_, values, expected) => {
    expect(found(federal(values))).toEqual(expected);
  });

  it.each<[string, string | null, Record<string, string>, Found[]]>([
    [
      "a return that owes, with deposit details",
      "L37 = 1234.50  Amount you owe\n",
      {},
      [
        [
          "note",
          "L35b:",
          "US 1040 owes 1,234.50: its direct-deposit details serve a refund alone, and the amount owed is paid apart.",
        ],
      ],
    ],
    [
      "a return that owes, with half the details",
      "L37 = 80.00\n",
      { "L35b:": "" },
      [
        [
          "note",
          "L35d:",
          "US 1040 owes 80.00: its direct-deposit details serve a refund alone, and the amount owed is paid apart.",
        ],
      ],
    ],
    [
      "a return that owes, without deposit details",
      "L37 = 80.00\n",
      { "L35b:": "", "L35d:": "" },
      [],
    ],
    ["a return that owes nothing", "L37 = 0.00\n", {}, []],
    ["a return not computed", null, {}, []],
  ])("%s", (_, resultsText, values, expected) => {
    expect(found(federal(values, resultsText))).toEqual(expected);
  });

  it("asks only for the fields the text holds", () => {
    const form = reviewForm("us-1040", [" Your1stName:  Ann", " YourLastName:  "]);
    expect(found(form)).toEqual([
      ["warning", "YourLastName:", "US 1040 leaves your last name empty."],
    ]);
  });

  it("finds nothing without a Form 1040", () => {
    expect(identityFindings([reviewForm("or-40", [" Your1stName:  "])])).toEqual([]);
  });
});

describe.runIf(releaseAvailable)("identityFindings on the release's 1040 example", () => {
  it("finds its made-up routing number, and nothing else", () => {
    const example = releaseReviewForm("us-1040", "US_1040/US_1040_example.txt");
    expect(identityFindings([example])).toEqual([
      {
        severity: "error",
        formId: "us-1040",
        key: "L35b:",
        text: "US 1040 gives the routing number as 123456789, whose check digit fails: copy it again from a check.",
      },
    ]);
  });
});
