import { describe, expect, it } from "vitest";

import { FORM_LINKS, type FormLink } from "./form-links";
import { identityLinks } from "./identity-links";
import { holdsLinkedValue, linkedValue, resultAmounts, type SourceForm } from "./linked-value";

function link(id: string): FormLink {
  const found = FORM_LINKS.find((row) => row.id === id);
  if (found === undefined) throw new Error(`no link ${id}`);
  return found;
}

const NET_PROFIT = link("us-1040-sched-c:L31>us-1040:S1_3");
const HSA_INCOME = link("hsa-8889:L16+L20>us-1040:S1_8f");
const PENALTY = link("form-2210:L19>us-1040:L38");
const TO_OREGON = link("us-1040:file>or-40:FileName1040:");
const TO_NEW_YORK = link("us-1040:file>ny-it201:FileName");
const NAME = identityLinks("hsa-8889", new Set(["YourName:"]))[0] as FormLink;

function source(resultsText: string | null, resultsPath = "US_1040_2025_out.txt"): SourceForm {
  return { formId: "any", text: "", resultsText, resultsPath };
}

const nothing = () => "";

describe("resultAmounts", () => {
  const results = [
    "Title:  1040 Schedule C Tax Form - 2025",
    "L29 = 2028.03",
    "L31 = 1578.03  Net Profit (loss)",
    "L31 = 9.99",
    "L7 = none",
    "\tQual. Div & Gains WorkSheet 4:  8728.64",
  ].join("\n");

  it.each<[string[], { units: number; decimals: number }[]]>([
    [["L31"], [{ units: 157803, decimals: 2 }]],
    [
      ["L29", "L31"],
      [
        { units: 202803, decimals: 2 },
        { units: 157803, decimals: 2 },
      ],
    ],
    [
      ["L31", "L29"],
      [
        { units: 157803, decimals: 2 },
        { units: 202803, decimals: 2 },
      ],
    ],
    // Not printed, or printed as no amount: left out.
    [["L30"], []],
    [["L7"], []],
    [["Qual. Div & Gains WorkSheet 4"], [{ units: 872864, decimals: 2 }]],
  ])("%j of a results text: %j", (keys, expected) => {
    expect(resultAmounts(results, keys)).toEqual(expected);
  });

  it("takes the first printing of a key printed twice", () => {
    expect(resultAmounts("L31 = 9.99\nL31 = 1578.03\n", ["L31"])).toEqual([
      { units: 999, decimals: 2 },
    ]);
  });

  // Form 2210 prints its lines without "=", as "L19 0.00".
  it("reads a line printed as the key, blanks and the amount", () => {
    expect(resultAmounts("L17 12.00\nL19 150.25  Penalty\n", ["L19"])).toEqual([
      { units: 15025, decimals: 2 },
    ]);
    expect(resultAmounts("L19 = 7.00\nL19 150.25\n", ["L19"])).toEqual([
      { units: 700, decimals: 2 },
    ]);
    // Another line that starts with the key's letters is not the key's.
    expect(resultAmounts("L190 5.00\nL19a 6.00\n", ["L19"])).toEqual([]);
  });
});

describe("linkedValue of result lines", () => {
  it.each<[string, string | null, string]>([
    ["one line", "L31 = 1578.03  Net Profit (loss)\n", "1578.03"],
    ["a loss", "L31 = -250.50\n", "-250.50"],
    ["no line printed", "L29 = 2028.03\n", ""],
    ["thousands commas", "L31 = 1,578.03\n", "1578.03"],
  ])("Schedule C L31, %s: %j", (_, results, expected) => {
    expect(linkedValue(NET_PROFIT, source(results), nothing)).toEqual({
      kind: "value",
      value: expected,
    });
  });

  it.each<[string, string, string]>([
    ["both lines", "L16 = 200.00\nL20 = 900.00\n", "1100.00"],
    ["only one printed", "L20 = 900.00\n", "900.00"],
    ["decimals differ", "L16 = 200\nL20 = 900.5\n", "1100.5"],
    ["a loss and a gain", "L16 = -0.50\nL20 = 0.25\n", "-0.25"],
    ["thousands", "L16 = 999,000.00\nL20 = 1,000.00\n", "1000000.00"],
  ])("8889 L16 + L20, %s: %j", (_, results, expected) => {
    expect(linkedValue(HSA_INCOME, source(results), nothing)).toEqual({
      kind: "value",
      value: expected,
    });
  });

  it("carries Form 2210's penalty, printed without an equals sign", () => {
    expect(linkedValue(PENALTY, source("L18 12.00\nL19 150.25\n"), nothing)).toEqual({
      kind: "value",
      value: "150.25",
    });
  });

  it("waits for a source that has no results, or is not in the return", () => {
    expect(linkedValue(NET_PROFIT, source(null), nothing)).toEqual({ kind: "not-computed" });
    expect(linkedValue(NET_PROFIT, undefined, nothing)).toEqual({ kind: "not-computed" });
  });
});

describe("linkedValue of a results file's name", () => {
  it.each<[FormLink, string, string]>([
    [TO_NEW_YORK, "US_1040_2025_out.txt", "US_1040_2025_out.txt"],
    // A reader of one word takes a name with a blank between double quotes.
    [TO_NEW_YORK, "My Return_out.txt", '"My Return_out.txt"'],
    [TO_NEW_YORK, "a,b_out.txt", '"a,b_out.txt"'],
    // A reader of the rest of the line takes the name as it is; quotes would be part of it.
    [TO_OREGON, "My Return_out.txt", "My Return_out.txt"],
    [
      TO_OREGON,
      "/home/ann/tax 2025/US_1040_2025_out.txt",
      "/home/ann/tax 2025/US_1040_2025_out.txt",
    ],
  ])("%s: %j written %j", (given, path, expected) => {
    expect(linkedValue(given, source("L11a = 1.00", path), nothing)).toEqual({
      kind: "value",
      value: expected,
    });
  });

  it.each<[FormLink, string, RegExp]>([
    [TO_NEW_YORK, 'say "hi"_out.txt', /up to its first blank or between double quotes/],
    [TO_NEW_YORK, "a{b}_out.txt", /must not hold a double quote, a brace or a line break/],
    [TO_OREGON, " leading_out.txt", /nor begin or end with a blank/],
    [TO_OREGON, "a{b_out.txt", /reads the rest of the line as the name/],
  ])("%s refuses %j", (given, path, message) => {
    const value = linkedValue(given, source("L11a = 1.00", path), nothing);
    expect(value.kind).toBe("refused");
    if (value.kind === "refused") {
      expect(value.message).toMatch(message);
      expect(value.message).toContain(path);
    }
  });

  it("waits until the source has results to name", () => {
    expect(linkedValue(TO_OREGON, source(null), nothing)).toEqual({ kind: "not-computed" });
  });
});

describe("linkedValue of the filer's own text", () => {
  const values: Record<string, string> = { "Your1stName:": "Ann", "YourLastName:": "Lee" };

  it("composes the source's text, results or none", () => {
    const valueOf = (key: string) => values[key] ?? "";
    expect(linkedValue(NAME, source(null), valueOf)).toEqual({ kind: "value", value: "Ann Lee" });
    expect(linkedValue(NAME, source("L9 = 1"), valueOf)).toEqual({
      kind: "value",
      value: "Ann Lee",
    });
  });

  // Without the Form 1040 nothing says the name: the field is left as the filer has it.
  it("waits while the return has no source form", () => {
    expect(linkedValue(NAME, undefined, nothing)).toEqual({ kind: "not-computed" });
  });
});

describe("holdsLinkedValue", () => {
  it.each<[string, string, boolean]>([
    ["1578.03", "1578.03", true],
    ["1578.0", "1578.03", false],
    ["1578.030", "1578.03", true],
    ["10", "10.00", true],
    ["10.00", "10", true],
    ["10.01", "10", false],
    ["1,578.03", "1578.03", true],
    ["$1578.03", "1578.03", true],
    ["  1578.03  ", "1578.03", true],
    // An empty field is no amount, as an empty result is.
    ["", "", true],
    ["", "0.00", true],
    ["-0.00", "", true],
    ["", "1578.03", false],
    // Several values add up, as the solver adds them.
    ["1000 578.03", "1578.03", true],
    ["1000 578", "1578.03", false],
    ["-100 100", "0", true],
    // What is no amount is compared as it is written.
    ["n/a", "n/a", true],
    ["n/a", "0", false],
    ["1578.03 x", "1578.03", false],
  ])("an amount: field %j holds %j: %s", (current, value, expected) => {
    expect(holdsLinkedValue(NET_PROFIT, current, value)).toBe(expected);
  });

  it.each<[FormLink, string, string, boolean]>([
    [TO_NEW_YORK, '"My Return_out.txt"', '"My Return_out.txt"', true],
    [TO_NEW_YORK, '"My Return_out.txt"  ', '"My Return_out.txt"', true],
    // Unquoted, a reader of one word opens "My" alone.
    [TO_NEW_YORK, "My Return_out.txt", '"My Return_out.txt"', false],
    [TO_NEW_YORK, '"US_1040_2025_out.txt"', "US_1040_2025_out.txt", true],
    [TO_NEW_YORK, "old_out.txt", "US_1040_2025_out.txt", false],
    [TO_OREGON, "My Return_out.txt", "My Return_out.txt", true],
    [TO_OREGON, '"My Return_out.txt"', "My Return_out.txt", false],
    [TO_OREGON, "", "US_1040_2025_out.txt", false],
  ])("%s: field %j holds %j: %s", (given, current, value, expected) => {
    expect(holdsLinkedValue(given, current, value)).toBe(expected);
  });

  it.each<[string, string, boolean]>([
    ["Ann Lee", "Ann Lee", true],
    [" Ann Lee ", "Ann Lee", true],
    ["Ann  Lee", "Ann Lee", false],
    ["ann lee", "Ann Lee", false],
    ["", "", true],
  ])("text: field %j holds %j: %s", (current, value, expected) => {
    expect(holdsLinkedValue(NAME, current, value)).toBe(expected);
  });
});
