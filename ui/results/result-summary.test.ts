import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";

import { FORM_CATALOG } from "../catalog";
import { realFolderReady, runExamples } from "../test/real-folder";
import { SUMMARY_FORM_IDS, resultSummary } from "./result-summary";

/** The summary as [line, amount] pairs, the way the solver's own lines read. */
function amounts(formId: string, text: string | null): [string, string][] {
  return resultSummary(formId, text).map((row) => [row.line, row.amount]);
}

describe.skipIf(!realFolderReady)("resultSummary of the release's own examples", () => {
  it("sums up the US 1040 example with the release's own figures", () => {
    const [federal] = runExamples([
      { solver: "taxsolve_US_1040_2025", input: "US_1040/US_1040_example.txt" },
    ]);
    expect(resultSummary("us-1040", federal!.output_text)).toEqual([
      { label: "Adjusted gross income", line: "L11a", amount: "57985.65" },
      { label: "Taxable income", line: "L15", amount: "9337.65" },
      { label: "Tax", line: "L16", amount: "61.00" },
      { label: "Total tax", line: "L24", amount: "114.18" },
      { label: "Total payments", line: "L33", amount: "4322.69" },
      { label: "Overpaid", line: "L34", amount: "4208.51" },
      { label: "Refund", line: "L35a", amount: "2819.70" },
    ]);
  });

  it("gives the amount owed instead of the refund when too little was paid", () => {
    const [owing] = runExamples(
      [{ solver: "taxsolve_US_1040_2025", input: "US_1040/US_1040_example.txt" }],
      (forms) => {
        const file = join(forms, "US_1040/US_1040_example.txt");
        // Ten times the wages: the tax outgrows what was withheld.
        writeFileSync(file, readFileSync(file, "utf8").replace("20267.70", "202677.00"));
      },
    );
    const rows = amounts("us-1040", owing!.output_text);
    expect(rows.map(([line]) => line)).toEqual(["L11a", "L15", "L16", "L24", "L33", "L37"]);
    expect(rows.at(-1)![1]).toMatch(/^\d+\.\d\d$/);
  });

  it("sums up each state example with its income, tax, payments and refund or amount owed", () => {
    // The federal examples first: the state examples read their results.
    const cases = [
      ["us-1040", "taxsolve_US_1040_2025", "US_1040/US_1040_example.txt", null],
      [
        "us-1040",
        "taxsolve_US_1040_2025",
        "US_1040/US_1040_example_with_f8949_spreadsheet.txt",
        null,
      ],
      [
        "az-140",
        "taxsolve_AZ_140_2025",
        "AZ_140/AZ_140_2022_example.txt",
        [
          ["L12", "58098.87"],
          ["L42", "28630.12"],
          ["L45", "0.00"],
          ["L46", "0.00"],
          ["L52", "0.00"],
          ["L59", "1362.00"],
          ["L61", "1362.00"],
          ["L80", "1835.00"],
        ],
      ],
      [
        "ca-540",
        "taxsolve_CA_540_2025",
        "CA_540/CA_540_2025_example.txt",
        [
          ["L13", "57985.65"],
          ["L17", "55769.10"],
          ["L19", "44357.10"],
          ["L64", "168.00"],
          ["L78", "1400.51"],
          ["L97", "1142.51"],
          ["L115", "950.51"],
        ],
      ],
      [
        "ma-1",
        "taxsolve_MA_1_2025",
        "MA_1/ma_1_2025_example.txt",
        [
          ["L10", "105906.00"],
          ["L21", "88999.00"],
          ["L28", "4538.16"],
          ["L37", "4509.16"],
          ["L51", "3615.60"],
          ["L55", "893.57"],
        ],
      ],
      [
        "mi-1040",
        "taxsolve_MI_1040_2025",
        "MI_1040/MI_1040_2024_example.txt",
        [
          ["L10", "20000.00"],
          ["L14", "19990.00"],
          ["L16", "7290.00"],
          ["L17", "309.83"],
          ["L25", "69.00"],
          ["L34", "214.40"],
          ["L37", "145.40"],
          ["L39", "145.40"],
        ],
      ],
      [
        "nc-d400",
        "taxsolve_NC_D400_2025",
        "NC_D400/NC_400_2025_example.txt",
        [
          ["L6", "57985.65"],
          ["L14", "32485.65"],
          ["L15", "1380.64"],
          ["L19", "1471.87"],
          ["L25", "2200.00"],
          ["L28", "728.13"],
          ["L34", "728.13"],
        ],
      ],
      [
        "nj-1040",
        "taxsolve_NJ_1040_2025",
        "NJ_1040/NJ_1040_2025_example.txt",
        [
          ["L29", "56413.30"],
          ["L42", "54413.30"],
          ["L43", "913.00"],
          ["L54", "724.15"],
          ["L66", "1095.21"],
          ["L68", "371.06"],
          ["L80", "371.06"],
        ],
      ],
      [
        "ny-it201",
        "taxsolve_NY_IT201_2025",
        "NY_IT201/NY_IT201_2025_example.txt",
        [
          ["L19", "57985.00"],
          ["L33", "57902.00"],
          ["L37", "40852.00"],
          ["L46", "1878.00"],
          ["L62", "1997.00"],
          ["L76", "2042.00"],
          ["L77", "45.00"],
          ["L78", "45.00"],
        ],
      ],
      [
        "oh-it1040",
        "taxsolve_OH_IT1040_2025",
        "OH_IT1040/OH_IT1040_2025_example.txt",
        [
          ["L1", "33456.00"],
          ["L3", "24092.47"],
          ["L5", "21692.47"],
          ["L13", "78.90"],
          ["L17", "904.67"],
          ["L23", "825.77"],
          ["L26", "825.77"],
        ],
      ],
      [
        "or-40",
        "taxsolve_OR_40_2025",
        "OR_40/OR_40_2025_example.txt",
        [
          ["L7", "57,986"],
          ["L19", "50,203"],
          ["L24", "3,981"],
          ["L31", "1,704"],
          ["L40", "2,909"],
          ["L41", "1,205"],
          ["L53", "1,044"],
          ["L46", "87"],
        ],
      ],
      [
        "pa-40",
        "taxsolve_PA_40_2025",
        "PA_40/PA_40_2025_example.txt",
        [
          ["L11", "51669.79"],
          ["L12", "1586.26"],
          ["L24", "1537.79"],
          ["L28", "48.47"],
        ],
      ],
      [
        "va-760",
        "taxsolve_VA_760_2025",
        "VA_760/VA_760_2025_example.txt",
        [
          ["L1", "73890.34"],
          ["L15", "57300.34"],
          ["L18", "3027.27"],
          ["L26", "4802.00"],
          ["L28", "1774.73"],
          ["L36", "1692.73"],
        ],
      ],
    ] as const;
    const results = runExamples(cases.map(([, solver, input]) => ({ solver, input })));
    cases.forEach(([formId, , input, expected], index) => {
      expect(results[index]!.status_code, input).toBe(0);
      if (expected !== null)
        expect(amounts(formId, results[index]!.output_text), input).toEqual(expected);
    });
  });
});

describe("resultSummary", () => {
  it("covers the US 1040 and every state return of the catalog", () => {
    // California Form 5805 figures a penalty, not a return's income and tax.
    const states = FORM_CATALOG.filter(
      (form) => form.category === "State" && form.id !== "ca-5805",
    ).map((form) => form.id);
    expect([...SUMMARY_FORM_IDS].sort()).toEqual(["us-1040", ...states].sort());
  });

  it.each([
    ["a form without a summary", "form-8606", "L1 = 5.00\n"],
    ["no results file", "us-1040", null],
    ["a failed run", "us-1040", "Title: x\n\nError: unrecognized status 'MFJ'. Exiting.\n"],
    ["the stand-in's results", "us-1040", "Title: x\n\nL24\t114.18\nL15\t9.00\n"],
    ["an unknown form", "xx", "L24 = 1.00\n"],
  ])("gives nothing for %s", (_, formId, text) => {
    expect(resultSummary(formId, text)).toEqual([]);
  });

  it("takes the first assignment of a line, with its sign and as printed", () => {
    const text = [
      "AMT_Form_6251_L15 = 1.00",
      " L15 = -1,234.50\t\tTaxable Income",
      "L15 = 9.00",
      "L150 = 7.00",
      "L24: 3.00",
      "L24 =  114.18",
    ].join("\n");
    expect(amounts("us-1040", text)).toEqual([
      ["L15", "-1,234.50"],
      ["L24", "114.18"],
    ]);
  });
});
