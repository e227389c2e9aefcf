import { describe, expect, it } from "vitest";

import { changedLines, resultLines } from "./result-lines";

// Lines in the shape the US 1040 solver prints them, before and after the spouse's wages rose.
const BEFORE = [
  "Title:  US Federal 1040 Tax Form - 2025 -- EXAMPLE,\t v23.04, Thu Dec 17 02:35:52 2026",
  "Status = Married/Joint (2)",
  "CkSpouse X",
  "L1a = 48456.23",
  "L1h_type: Fringe benefits",
  "\tSocSecWorkSheet[7] = 58029.63  (Check 'Yes')",
  "S1_3 =   3.00",
  "S1_3 =   3.00",
  " A2 = 57985.65",
  "L11a = 57985.65\t\tAdjusted Gross Income (AGI)",
  "\tQual. Div & Gains WorkSheet 5:    609.01",
  "L16 =  61.00\t\tTax",
  "\tAMTws[11] = OnlyIfMoreThanZero(   0.00 -  56.86 ) =   0.00",
  "L24 = 114.18\t\tTotal Tax",
  "L35a = 2819.70  Amount of overpayment you want refunded to you.",
  "YourSocSec#: 409 31 7804",
  "L35b: 123456789",
  "",
].join("\n");

const AFTER = BEFORE.replace("02:35:52", "02:40:13")
  .replace("L1a = 48456.23", "L1a = 49456.23")
  .replace("58029.63", "59029.63")
  .replace(/S1_3 = {3}3\.00/g, "S1_3 =   4.00")
  .replace(" A2 = 57985.65", " A2 = 58985.65")
  .replace("L11a = 57985.65", "L11a = 58985.65")
  .replace("609.01", "1609.01")
  .replace("L16 =  61.00", "L16 = 161.00")
  .replace("-  56.86", "- 156.86")
  .replace("L35a = 2819.70  Amount of overpayment you want refunded to you.", "L37 = 12.00")
  .replace("409 31 7804", "409 31 7805")
  .replace("123456789", "987654321");

describe("resultLines", () => {
  it("reads each line's key, its amount apart from the solver's note, and which of its key it is", () => {
    expect(resultLines(BEFORE)).toEqual([
      { key: "Status", occurrence: 1, value: "Married/Joint (2)", note: "" },
      { key: "L1a", occurrence: 1, value: "48456.23", note: "" },
      { key: "SocSecWorkSheet[7]", occurrence: 1, value: "58029.63", note: "(Check 'Yes')" },
      { key: "S1_3", occurrence: 1, value: "3.00", note: "" },
      { key: "S1_3", occurrence: 2, value: "3.00", note: "" },
      { key: "A2", occurrence: 1, value: "57985.65", note: "" },
      { key: "L11a", occurrence: 1, value: "57985.65", note: "Adjusted Gross Income (AGI)" },
      { key: "Qual. Div & Gains WorkSheet 5", occurrence: 1, value: "609.01", note: "" },
      { key: "L16", occurrence: 1, value: "61.00", note: "Tax" },
      {
        key: "AMTws[11]",
        occurrence: 1,
        value: "OnlyIfMoreThanZero( 0.00 - 56.86 ) = 0.00",
        note: "",
      },
      { key: "L24", occurrence: 1, value: "114.18", note: "Total Tax" },
      {
        key: "L35a",
        occurrence: 1,
        value: "2819.70",
        note: "Amount of overpayment you want refunded to you.",
      },
    ]);
  });
});

describe("changedLines", () => {
  it("names every line whose value changed, old and new, and leaves out the title's time and the names", () => {
    expect(changedLines(BEFORE, AFTER)).toEqual([
      { key: "L1a", occurrence: 1, note: "", before: "48,456.23", after: "49,456.23" },
      {
        key: "SocSecWorkSheet[7]",
        occurrence: 1,
        note: "(Check 'Yes')",
        before: "58,029.63",
        after: "59,029.63",
      },
      { key: "S1_3", occurrence: 1, note: "", before: "3.00", after: "4.00" },
      { key: "A2", occurrence: 1, note: "", before: "57,985.65", after: "58,985.65" },
      {
        key: "L11a",
        occurrence: 1,
        note: "Adjusted Gross Income (AGI)",
        before: "57,985.65",
        after: "58,985.65",
      },
      {
        key: "Qual. Div & Gains WorkSheet 5",
        occurrence: 1,
        note: "",
        before: "609.01",
        after: "1,609.01",
      },
      { key: "L16", occurrence: 1, note: "Tax", before: "61.00", after: "161.00" },
      {
        key: "AMTws[11]",
        occurrence: 1,
        note: "",
        before: "OnlyIfMoreThanZero( 0.00 - 56.86 ) = 0.00",
        after: "OnlyIfMoreThanZero( 0.00 - 156.86 ) = 0.00",
      },
      { key: "L37", occurrence: 1, note: "", before: null, after: "12.00" },
      {
        key: "L35a",
        occurrence: 1,
        note: "Amount of overpayment you want refunded to you.",
        before: "2,819.70",
        after: null,
      },
    ]);
  });

  it.each([
    ["the same text", BEFORE],
    [
      "amounts written with other spaces and decimals",
      BEFORE.replace("L24 = 114.18", "L24 =  114.180"),
    ],
    ["another time in the title", BEFORE.replace("02:35:52", "03:00:00")],
  ])("finds no change for %s", (_, after) => {
    expect(changedLines(BEFORE, after)).toEqual([]);
  });

  it("matches a key printed more than once by its place among its lines", () => {
    const before = "F8949_1ad =  950.99\nF8949_1ad = 4209.95\nF8949_1ad = 1000.00\n";
    const after = "F8949_1ad =  950.99\nF8949_1ad = 4309.95\nF8949_1ad = 1000.00\n";
    expect(changedLines(before, after)).toEqual([
      { key: "F8949_1ad", occurrence: 2, note: "", before: "4,209.95", after: "4,309.95" },
    ]);
  });
});
