import { describe, expect, it } from "vitest";

import { findForm } from "../../catalog";
import { reviewForm } from "../../test/review-forms";
import { carryValues } from "../carry-values";
import { linksInto, type FormLink } from "../form-links";
import { identityLinks } from "../identity-links";
import type { SourceForm } from "../linked-value";
import { resultsName } from "../return-folder";
import { carriedFindings } from "./carried-findings";

function source(formId: string, resultsText: string | null, text = ""): SourceForm {
  return { formId, text, resultsText, resultsPath: resultsName(findForm(formId).defaultFileName) };
}

const HSA = source("hsa-8889", "L13 = 3760.00\nL16 = 0.00\n");
const FEDERAL = source(
  "us-1040",
  "L11a = 57985.65\n",
  "Title: x\n Your1stName:  Ann B\n YourLastName:  Lee\n",
);
const SOURCES = new Map([HSA, FEDERAL].map((form) => [form.formId, form]));

/** The findings on a form whose text `lines` were carried into from the sources. */
function findingsOf(formId: string, lines: readonly string[], sources = SOURCES) {
  const form = reviewForm(formId, lines);
  const links: FormLink[] = [
    ...linksInto(formId).filter((link) => sources.has(link.from)),
    ...identityLinks(formId, form.schema?.keys ?? new Set()),
  ];
  const { marks } = carryValues(form.text, form.schema, links, sources, {}, new Map(), false);
  return carriedFindings([{ ...form, marks }]);
}

describe("carriedFindings", () => {
  it.each<[string, string, string[], { key: string; text: string }[]]>([
    [
      "an amount the filer typed over the source's",
      "us-1040",
      ["S1_13  999 ;"],
      [
        {
          key: "S1_13",
          text: "US 1040, schedule 1, line 13 holds 999 where HSA Form 8889, line 13 gives 3,760.00.",
        },
      ],
    ],
    [
      "several values where one is carried",
      "us-1040",
      ["S1_13  1000 2000 ;"],
      [
        {
          key: "S1_13",
          text: "US 1040, schedule 1, line 13 holds 1000 2000 where HSA Form 8889, line 13 gives 3,760.00.",
        },
      ],
    ],
    [
      "another results file",
      "or-40",
      ["FileName1040:  old_out.txt"],
      [
        {
          key: "FileName1040:",
          text: "Oregon 40, FileName1040: names old_out.txt where US 1040 keeps its results in US_1040_2025_out.txt.",
        },
      ],
    ],
    [
      "another name",
      "us-1040-sched-c",
      ["YourName:  Ann Lee"],
      [
        {
          key: "YourName:",
          text: "Schedule C, YourName: holds Ann Lee where US 1040 gives Ann B Lee.",
        },
      ],
    ],
    ["the source's amount", "us-1040", ["S1_13  3760 ;"], []],
    ["a value still to be carried", "us-1040", ["S1_13  ;"], []],
    ["a source not computed yet", "form-8829", ["FileNameSchC  mine_out.txt"], []],
  ])("%s", (_, formId, lines, expected) => {
    expect(findingsOf(formId, lines)).toEqual(
      expected.map((each) => ({ severity: "warning", formId, ...each })),
    );
  });

  it("says nothing where the source gives nothing", () => {
    // A name the 1040 does not have yet is nothing to carry, nor to hold against the one typed.
    const unnamed = source("us-1040", "L11a = 57985.65\n", "Title: x\n Your1stName:\n");
    expect(
      findingsOf("us-1040-sched-c", ["YourName:  Ann Lee"], new Map([["us-1040", unnamed]])),
    ).toEqual([]);
  });
});
