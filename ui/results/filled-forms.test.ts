import { describe, expect, it } from "vitest";

import { roundsToWholeDollars, unprintableFields, unprintableWarning } from "./filled-forms";

describe("roundsToWholeDollars", () => {
  it.each([
    ["Round_PDF_to_Whole_Dollars Y\n", true],
    ["Title: x\n  Round_PDF_to_Whole_Dollars   yes  { Round the PDF }\n", true],
    ["Round_PDF_to_Whole_Dollars N\n", false],
    ["Round_PDF_to_Whole_Dollars\n", false],
    ["Round_to_Whole_Dollars Y\n", false],
    ["", false],
  ])("%j: %s", (text, rounds) => {
    expect(roundsToWholeDollars(text)).toBe(rounds);
  });
});

describe("unprintableFields", () => {
  const text = [
    "Title: Sample",
    "YourName:  José Díaz",
    "Spouse:  Ann (Smith)",
    "Street:  1 Main St",
    "Notes:  C:\\taxes",
    "L1a  52000  { Acme (payer) }",
    "  ;",
  ].join("\n");

  it("names the single values the tool would print wrong, not notes or amounts", () => {
    expect(unprintableFields(text, null)).toEqual(["YourName", "Spouse", "Notes"]);
  });

  it("says nothing when every value prints", () => {
    expect(unprintableWarning(unprintableFields("Title: T\nYourName:  Ann\n", null))).toBe("");
    expect(unprintableWarning(["YourName", "Spouse"])).toBe(
      "The PDF tool prints letters outside plain ASCII, parentheses and backslashes wrong; check these fields on the forms: YourName, Spouse.",
    );
  });
});
