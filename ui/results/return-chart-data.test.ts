import { describe, expect, it } from "vitest";

import { chartBars, chartDescription } from "./return-chart-data";

const FIRST = [
  "L9 = 58260.89",
  "L10 = 275.24",
  "L11a = 57985.65\t\tAdjusted Gross Income (AGI)",
  "L14 = 48648.00",
  "L15 = 9337.65\t\tTaxable Income",
  "L16 =  61.00\t\tTax",
  "L24 = 114.18\t\tTotal Tax",
  "L33 = 4322.69\t\tTotal Payments",
  "L34 = 4208.51  Amount you Overpaid!!!",
  "L35a = 2819.70  Amount of overpayment you want refunded to you.",
].join("\n");
const SECOND = FIRST.replace("L9 = 58260.89", "L9 = 59260.89")
  .replace("L11a = 57985.65", "L11a = 58985.65")
  .replace("L15 = 9337.65", "L15 = 10337.65")
  .replace("L16 =  61.00", "L16 = 161.00");

/** The bars as [label, current, previous] rows. */
function bars(formId: string, text: string | null, previous: string | null) {
  return chartBars(formId, text, previous).map((bar) => [bar.label, bar.current, bar.previous]);
}

describe("chartBars", () => {
  it("goes from total income through what comes off it to the tax, the payments and the refund", () => {
    expect(bars("us-1040", FIRST, null)).toEqual([
      ["Total income", 58260.89, null],
      ["Adjustments to income", 275.24, null],
      ["Adjusted gross income", 57985.65, null],
      ["Deductions", 48648, null],
      ["Taxable income", 9337.65, null],
      ["Tax", 61, null],
      ["Total tax", 114.18, null],
      ["Total payments", 4322.69, null],
      ["Refund", 2819.7, null],
    ]);
  });

  it("puts the previous computation's amounts beside this one's, written as the summary writes them", () => {
    const compared = chartBars("us-1040", SECOND, FIRST);
    expect(compared[0]).toEqual({
      label: "Total income",
      line: "L9",
      current: 59260.89,
      previous: 58260.89,
      currentText: "59,260.89",
      previousText: "58,260.89",
    });
    expect(compared.map((bar) => bar.previous)).toEqual([
      58260.89, 275.24, 57985.65, 48648, 9337.65, 61, 114.18, 4322.69, 2819.7,
    ]);
  });

  it("shows a refund that became an amount owed as zero where each is missing", () => {
    const owing = FIRST.replace(/L34 .*\nL35a .*/, "L37 = 150.00");
    expect(bars("us-1040", owing, FIRST).slice(-2)).toEqual([
      ["Refund", 0, 2819.7],
      ["Amount you owe", 150, 0],
    ]);
  });

  it("charts a state form's summary lines, leaving out the overpayment beside the refund", () => {
    const arizona =
      "L12 = 58098.87\nL42 = 28630.12\nL45 = 0.00\nL59 = 1362.00\nL61 = 1362.00\nL79 = 1362.00\n";
    expect(bars("az-140", arizona, null).map(([label]) => label)).toEqual([
      "Federal adjusted gross income",
      "Arizona adjusted gross income",
      "Taxable income",
      "Total payments",
      "Refund",
    ]);
  });

  it.each([
    ["a form whose lines are not known", "form-8606", FIRST],
    ["the stand-in's results", "us-1040", "Title: x\n\nL24\t114.18\nL15\t9.00\n"],
    ["too few of the lines", "us-1040", "L9 = 58260.89\nL33 = 4322.69\n"],
    ["no results", "us-1040", null],
  ])("gives no bars for %s", (_, formId, text) => {
    expect(chartBars(formId, text, FIRST)).toEqual([]);
  });
});

describe("chartDescription", () => {
  it("names every figure", () => {
    expect(chartDescription(chartBars("us-1040", FIRST, null))).toBe(
      "Where the income went: Total income 58,260.89; Adjustments to income 275.24; " +
        "Adjusted gross income 57,985.65; Deductions 48,648.00; Taxable income 9,337.65; " +
        "Tax 61.00; Total tax 114.18; Total payments 4,322.69; Refund 2,819.70.",
    );
  });

  it("names the previous amount beside each figure that changed", () => {
    const text = chartDescription(chartBars("us-1040", SECOND, FIRST));
    expect(text).toMatch(/^Where the income went, this computation beside the previous one: /);
    expect(text).toContain("Total income 59,260.89, previously 58,260.89; ");
    expect(text).toContain("Tax 161.00, previously 61.00; Total tax 114.18, unchanged; ");
    expect(text).toMatch(/Refund 2,819\.70, unchanged\.$/);
  });
});
