import { describe, expect, it } from "vitest";

import { US_1040_PAGE_LABELS, pageData } from "../../test/page-data";
import { metaPages, type MetaPage } from "./meta-pages";
import { packetPlans, type PacketForm, type PacketPlan } from "./packet-plan";

/** Page data of pages with the given labels; pages from `optionalFrom` on are optional. */
function meta(labelsByPage: readonly string[][], optionalFrom = Infinity): MetaPage[] {
  return metaPages(pageData(labelsByPage, optionalFrom));
}

// The 1040's page data in its shape: the form, Schedules 1, 1-A, 2, 3, A, B, then the optional
// Schedule B continuation, Schedule D, Form 8949 and Form 6251.
const US_1040_META = meta(
  [
    ...US_1040_PAGE_LABELS,
    ["YourNames:", "Baddi_1_Text:"],
    ["YourNames:", "D1ad"],
    ["D16"],
    ["YourNames:", "F8949_1aa:"],
    ["F8949_2aa:"],
    ["YourNames:", "AMT1"],
    ["AMT12"],
  ],
  12,
);

const US_1040_RESULTS = [
  "Your1stName: Fred",
  "YourNames: Fred Sample",
  "L1z = 48736.23",
  "S1_1 = 100.00",
  "S3_1 = 0.00",
  "A1 = 500.00",
  " (Schedule A is being displayed for your informational purposes only.)",
  "You do NOT need to file the Schedule 1-A Form.",
  " (Displaying Sched 1-A for your informational purposes only.)",
  "B1_1 = 20.00",
  "PDFpage: 13 13",
  "D1ad = 5.00",
  "EndPDFpage.",
  "PDFpage: 14 14",
  "D16 = 3.00",
  "EndPDFpage.",
].join("\n");

function form(
  formId: string,
  place: string,
  formDataName: string,
  pageCount: number,
  metaData: MetaPage[] | null,
  resultsText = "L1 = 1\n",
): PacketForm {
  return {
    formId,
    title: formId,
    place,
    formDataName,
    metaPages: metaData,
    resultsText,
    pageCount,
  };
}

const twoPages = meta([["YourName:", "L1"], ["L2"]]);

const FORMS: PacketForm[] = [
  form("us-1040", "Federal", "f1040", 13, US_1040_META, US_1040_RESULTS),
  form("us-1040-sched-c", "Federal", "f1040sc", 2, twoPages),
  form("us-1040-sched-se", "Federal", "f1040sse", 2, twoPages),
  form("form-8812", "Federal", "f8812", 2, twoPages),
  form(
    "or-40",
    "OR",
    "OR_40",
    13,
    meta([
      ["YourFName:", "L1"],
      ...Array.from({ length: 7 }, () => ["YourLName:", "L9"]),
      ["YourLName:", "SchA_L1"],
      ["SchA_L12"],
      ["YourLName:", "SchASC_A1:"],
      ["SchASC_D1:"],
      ["SchASC_F1:"],
    ]),
    "YourFName: Fred\nYourLName: Sample\nL1 = 5\nL16 = 3,244\nL17 = 7,670\nSchA_L1 = 100\n",
  ),
];

/** Each run of pages of one part: "Form 1040 0-1" for its first two pages. */
function runs(plan: PacketPlan): string[] {
  const said: string[] = [];
  for (const page of plan.pages) {
    const last = said[said.length - 1];
    if (last?.startsWith(`${page.part} `) === true)
      said[said.length - 1] = `${last.replace(/-\d+$/, "")}-${page.pageIndex}`;
    else said.push(`${page.part} ${page.pageIndex}`);
  }
  return said;
}

describe("packetPlans", () => {
  const [federal, oregon] = packetPlans(FORMS);

  it("makes one packet for the federal return and one per state, the federal first", () => {
    expect(packetPlans(FORMS).map((plan) => plan.place)).toEqual(["Federal", "OR"]);
  });

  it("puts the 1040 first, then its schedules and forms by attachment sequence", () => {
    expect(runs(federal as PacketPlan)).toEqual([
      "Form 1040 0-1",
      "Schedule 1 2",
      "Schedule B 10",
      "Schedule C 0-1",
      "Schedule D 11-12",
      "Schedule SE 0-1",
      "Schedule 8812 0-1",
    ]);
    expect(federal?.pages.find((page) => page.part === "Schedule C")?.formId).toBe(
      "us-1040-sched-c",
    );
  });

  it("leaves out what the solver shows for information only, and blank schedules and pages", () => {
    expect(federal?.leftOut).toEqual([
      { part: "Schedule 1", reason: "page 2 of Schedule 1 is blank" },
      { part: "Schedule 1-A", reason: "Schedule 1-A is shown for your information only" },
      { part: "Schedule 2", reason: "Schedule 2 is blank" },
      { part: "Schedule 3", reason: "Schedule 3 is blank" },
      { part: "Schedule A", reason: "Schedule A is shown for your information only" },
    ]);
  });

  it("keeps the state's own form whole, and leaves out its unneeded schedules", () => {
    expect(runs(oregon as PacketPlan)).toEqual(["Form OR-40 0-7"]);
    expect(oregon?.leftOut.map((left) => left.part)).toEqual(["Schedule OR-A", "Schedule OR-ASC"]);
  });

  it("keeps a state schedule's filled pages only", () => {
    const oregonForm = FORMS[4] as PacketForm;
    const [, plan] = packetPlans([
      FORMS[0] as PacketForm,
      { ...oregonForm, resultsText: `${oregonForm.resultsText}SchASC_D1: 301\n` },
    ]);
    expect(runs(plan as PacketPlan)).toEqual(["Form OR-40 0-7", "Schedule OR-ASC 11"]);
    expect(plan?.leftOut.map((left) => left.reason)).toEqual([
      "Schedule OR-A is not filed: the standard deduction is larger than the itemized deductions",
      "page 1 of Schedule OR-ASC is blank",
      "page 3 of Schedule OR-ASC is blank",
    ]);
  });

  it("puts a PDF whose pages it cannot tell apart in whole, and says so", () => {
    const [plan] = packetPlans([
      form("us-1040", "Federal", "f1040", 15, US_1040_META, US_1040_RESULTS),
    ]);
    expect(plan?.pages).toHaveLength(15);
    expect(plan?.leftOut).toEqual([]);
    expect(plan?.notes).toEqual([
      "The pages of us-1040's filled forms could not be told apart: all 15 are in the packet.",
    ]);
    const [unread] = packetPlans([form("us-1040", "Federal", "f1040", 3, null)]);
    expect(unread?.pages.map((page) => page.pageIndex)).toEqual([0, 1, 2]);
  });
});
