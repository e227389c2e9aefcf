import { describe, expect, it } from "vitest";

import { summaryFigures } from "./summary-figures";

// The summary lines of the US 1040 in the solver's shape, and the same return with the spouse's
// wages 1,000.00 higher.
const FIRST = [
  "L9 = 58260.89",
  "L11a = 57985.65\t\tAdjusted Gross Income (AGI)",
  "L15 = 9337.65\t\tTaxable Income",
  "L16 =  61.00\t\tTax",
  "L24 = 114.18\t\tTotal Tax",
  "L33 = 4322.69\t\tTotal Payments",
  "L34 = 4208.51  Amount you Overpaid!!!",
  "L35a = 2819.70  Amount of overpayment you want refunded to you.",
].join("\n");
const SECOND = FIRST.replace("L11a = 57985.65", "L11a = 58985.65")
  .replace("L15 = 9337.65", "L15 = 10337.65")
  .replace("L16 =  61.00", "L16 = 161.00");

/** The figures as [label, shown, change] rows. */
function rows(formId: string, text: string | null, previous: string | null): string[][] {
  return summaryFigures(formId, text, previous).map((f) => [f.label, f.shown, f.change]);
}

describe("summaryFigures", () => {
  it("gives each figure with thousands commas and no change without a previous computation", () => {
    expect(rows("us-1040", FIRST, null)).toEqual([
      ["Adjusted gross income", "57,985.65", ""],
      ["Taxable income", "9,337.65", ""],
      ["Tax", "61.00", ""],
      ["Total tax", "114.18", ""],
      ["Total payments", "4,322.69", ""],
      ["Overpaid", "4,208.51", ""],
      ["Refund", "2,819.70", ""],
    ]);
  });

  it("says how each figure moved since the previous computation, and nothing for one that did not", () => {
    expect(rows("us-1040", SECOND, FIRST)).toEqual([
      ["Adjusted gross income", "58,985.65", "up 1,000.00"],
      ["Taxable income", "10,337.65", "up 1,000.00"],
      ["Tax", "161.00", "up 100.00"],
      ["Total tax", "114.18", ""],
      ["Total payments", "4,322.69", ""],
      ["Overpaid", "4,208.51", ""],
      ["Refund", "2,819.70", ""],
    ]);
    expect(
      rows("us-1040", FIRST, SECOND)
        .slice(0, 3)
        .map((row) => row[2]),
    ).toEqual(["down 1,000.00", "down 1,000.00", "down 100.00"]);
  });

  it("counts a figure the previous results did not print as moving from zero", () => {
    const owing = FIRST.replace(/L34 .*\nL35a .*/, "L37 = 150.00");
    const back = rows("us-1040", FIRST, owing);
    expect(back.slice(-2)).toEqual([
      ["Overpaid", "4,208.51", "up 4,208.51"],
      ["Refund", "2,819.70", "up 2,819.70"],
    ]);
    expect(rows("us-1040", owing, FIRST).at(-1)).toEqual(["Amount you owe", "150.00", "up 150.00"]);
  });

  it.each([
    ["a form without a summary", "form-8606", FIRST],
    ["a run without results", "us-1040", null],
  ])("gives no figures for %s", (_, formId, text) => {
    expect(summaryFigures(formId, text, FIRST)).toEqual([]);
  });
});
