import { describe, expect, it } from "vitest";

import { releaseAvailable } from "../../test/release";
import { releaseReviewForm, reviewForm } from "../../test/review-forms";
import type { CarryMark } from "../carry-values";
import { FORM_LINKS } from "../form-links";
import { OREGON_SPOUSE_TEXT, filingStatusFindings } from "./filing-status";
import type { Finding } from "./finding";
import type { ReviewForm } from "./review-form";

const federal = (status: string) => reviewForm("us-1040", [`Status  ${status}  { Single }`]);
const withStatus = (formId: string, status: string, more: Partial<ReviewForm> = {}) =>
  reviewForm(formId, [`Status  ${status}  { Single, Married/joint }`, "L1  ;"], more);

const OREGON_BOXES = ["CkL6aRegular  Yes", "CkL6bRegular  No", "CkL6bDep  No"];
const oregon = (values: Record<string, string> = {}) =>
  reviewForm(
    "or-40",
    OREGON_BOXES.map((line) => {
      const key = line.split(/\s/, 1)[0]!;
      return key in values ? `${key}  ${values[key]}` : line;
    }),
  );

// A status the 1040's identity carries into the form: its mark tells how it stands.
const CARRIED: CarryMark = {
  kind: "differs",
  link: { ...FORM_LINKS[0]!, key: "Status" },
  value: "Married/Joint",
};

const spouse: Finding = {
  severity: "warning",
  formId: "or-40",
  key: "CkL6bRegular",
  text: OREGON_SPOUSE_TEXT,
};

describe("filingStatusFindings", () => {
  it.each<[string, ReviewForm[], Omit<Finding, "severity" | "key">[]]>([
    [
      "a state that spells the status its own way",
      [federal("Married/Joint"), withStatus("nj-1040", "Single")],
      [
        {
          formId: "nj-1040",
          text: "New Jersey 1040 files as Single where US 1040 files as Married/Joint (New Jersey 1040 writes it Married/joint).",
        },
      ],
    ],
    [
      "the same status in the state's words",
      [federal("Married/Sep"), withStatus("oh-it1040", "Married/separate")],
      [],
    ],
    [
      "the same status in another case",
      [federal("married/joint"), withStatus("va-760", "MARRIED/JOINT")],
      [],
    ],
    [
      "a form that spells it as the 1040",
      [federal("Single"), withStatus("form-8960", "Married/Sep")],
      [
        {
          formId: "form-8960",
          text: "Form 8960 files as Married/Sep where US 1040 files as Single.",
        },
      ],
    ],
    [
      "a state with no status given",
      [federal("Head_of_House"), withStatus("nc-d400", "")],
      [
        {
          formId: "nc-d400",
          text: "North Carolina D-400 gives no filing status where US 1040 files as Head_of_House.",
        },
      ],
    ],
    [
      "a status the state has no word for",
      [federal("Widow(er)"), withStatus("nj-1040", "Single")],
      [],
    ],
    [
      "a form that keeps no status of its own",
      [federal("Single"), withStatus("az-140", "Married/Joint")],
      [],
    ],
    [
      "a status carried from the 1040",
      [
        federal("Single"),
        withStatus("form-8812", "Married/Joint", { marks: new Map([["Status", CARRIED]]) }),
      ],
      [],
    ],
    ["a 1040 with no status", [federal(""), withStatus("nj-1040", "Single")], []],
    ["a state without the 1040", [withStatus("nj-1040", "Single")], []],
  ])("%s", (_, forms, expected) => {
    expect(filingStatusFindings(forms)).toEqual(
      expected.map((each) => ({ severity: "warning", key: "Status", ...each })),
    );
  });

  it.each<[string, ReviewForm[], Finding[]]>([
    [
      "a joint return leaving the spouse's credit unclaimed",
      [federal("Married/Joint"), oregon()],
      [spouse],
    ],
    [
      "a joint return that claims it",
      [federal("Married/Joint"), oregon({ CkL6bRegular: "Y" })],
      [],
    ],
    [
      "a spouse someone else may claim",
      [federal("Married/Joint"), oregon({ CkL6bDep: "Yes" })],
      [],
    ],
    ["a return not joint", [federal("Married/Sep"), oregon()], []],
    [
      "an Oregon 40 without the spouse's box",
      [federal("Married/Joint"), reviewForm("or-40", ["CkL6aRegular  Yes"])],
      [],
    ],
  ])("Oregon: %s", (_, forms, expected) => {
    expect(filingStatusFindings(forms)).toEqual(expected);
  });
});

describe.runIf(releaseAvailable)("filingStatusFindings on the release", () => {
  it.each([
    ["its blank template", null, [spouse]],
    ["its example", "OR_40/OR_40_2025_example.txt", []],
  ])(
    "asks for the spouse's credit in Oregon's %s on the 1040 example's joint return",
    (_, file, expected) => {
      const forms = [
        releaseReviewForm("us-1040", "US_1040/US_1040_example.txt"),
        releaseReviewForm("or-40", file),
      ];
      expect(filingStatusFindings(forms)).toEqual(expected);
    },
  );
});
