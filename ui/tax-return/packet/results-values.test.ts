import { describe, expect, it } from "vitest";

import { amountOf, printsSomething, resultsValues } from "./results-values";

describe("resultsValues", () => {
  it("reads labels as the PDF tool does", () => {
    const values = resultsValues(
      [
        "Title:  US Federal 1040 Tax Form - 2025",
        "Status = Married/Joint (2)",
        "L11a = 57985.65\t\tAdjusted Gross Income (AGI)",
        "Your1stName: Fred, D.",
        "L35b: 123456789",
        "CkMFJ X",
        "L11a = 1",
        "   ",
      ].join("\n"),
    );
    expect(Object.fromEntries(values)).toEqual({
      "Title:": "US Federal 1040 Tax Form - 2025",
      Status: "Married/Joint",
      L11a: "57985.65",
      "Your1stName:": "Fred, D.",
      "L35b:": "123456789",
      CkMFJ: "X",
    });
  });
});

describe("printsSomething", () => {
  it.each([
    [undefined, false],
    ["", false],
    ["0", false],
    ["0.00", false],
    ["-0.00", false],
    ["$0", false],
    ["X", true],
    ["12", true],
    ["1,205", true],
    ["Fred", true],
  ])("%s prints something: %s", (value, expected) => {
    expect(printsSomething(value)).toBe(expected);
  });
});

describe("amountOf", () => {
  it.each([
    ["1,205", 1205],
    ["$2,819.70", 2819.7],
    ["-12.5", -12.5],
    ["Married/Joint", null],
    [undefined, null],
  ])("reads %s as %s", (value, expected) => {
    expect(amountOf(value)).toBe(expected);
  });
});
