import { describe, expect, it } from "vitest";

import { findForm } from "../catalog";
import { readLastYear, returnYear } from "./last-year-check";

const US_2024 = "Title:  US Federal 1040 Tax Form - 2024 -- EXAMPLE\nL1a 100 ;\n";

describe("returnYear", () => {
  it.each([
    [US_2024, 2024],
    ["Title:  NY State 2025 Tax Form IT-201\n", 2025],
    ["Title:  Oregon Form OR-40 - 2025\r\nL1 ;", 2025],
    ["Title:  Test Form\n", null],
    ["L1a 2024 ;\nTitle: 2023\n", null],
    ["", null],
  ])("%j: %s", (text, year) => {
    expect(returnYear(text)).toBe(year);
  });
});

describe("readLastYear", () => {
  const us = findForm("us-1040");

  it("takes last year's return of the open form without a word", () => {
    const reading = readLastYear(US_2024, "US_1040_2024.txt", us);
    if ("error" in reading) throw new Error(reading.error);
    expect(reading.form).toBe(us);
    expect(reading.warning).toBe("");
    expect(reading.values.get("L1a")?.values).toEqual([{ value: "100", note: "" }]);
  });

  it("reads a renamed key under this year's name, and leaves out the lots sold", () => {
    const text = [
      "Title:  US Federal 1040 Tax Form - 2024 -- EXAMPLE",
      "L13  409.37 ;",
      "CapGains-A/D",
      "   -800.99   6-20-21   { 40 Shares WMT }",
      "    950.99   10-12-2024",
      "\t~\t~",
      "\t;",
    ].join("\n");
    const reading = readLastYear(text, "US_1040_2024.txt", us);
    if ("error" in reading) throw new Error(reading.error);
    expect(reading.values.get("L13a")).toMatchObject({ key: "L13", values: [{ value: "409.37" }] });
    expect(reading.values.has("L13")).toBe(false);
    expect(reading.values.get("CapGains-A/D")).toMatchObject({ values: [], soldLots: 1 });
  });

  it("takes a return of any form when no return is open", () => {
    const reading = readLastYear("Title:  NJ-1040 State Tax Form - 2024\n", "nj.txt", null);
    expect("form" in reading && reading.form.id).toBe("nj-1040");
  });

  it.each([
    [
      "a file that is no return",
      "just some notes\nL1a 5",
      "notes.txt",
      '"notes.txt" is not a tax return Quillix knows: its first line names no form. Nothing was changed.',
    ],
    [
      "a return of a form the catalog lacks",
      "Title: Fed-1040 Schedule 1-A - 2025\n",
      "1a.txt",
      '"1a.txt" is not a tax return Quillix knows: its first line names no form. Nothing was changed.',
    ],
    [
      "a return of another form",
      "Title:  NJ-1040 State Tax Form - 2024\n",
      "nj.txt",
      '"nj.txt" is a New Jersey 1040 return, not a US 1040 one: choose last year\'s US 1040 return. Nothing was changed.',
    ],
  ])("refuses %s", (_, text, name, message) => {
    expect(readLastYear(text, name, us)).toEqual({ error: message });
  });

  it.each([
    [
      "Title:  US Federal 1040 Tax Form - 2025\n",
      '"mine.txt" is a 2025 return, not one of 2024: its values are shown as last year\'s all the same.',
    ],
    [
      "Title:  US Federal 1040 Tax Form - 2022\n",
      '"mine.txt" is a 2022 return, not one of 2024: its values are shown as last year\'s all the same.',
    ],
  ])("takes a return of another year with a warning: %j", (text, warning) => {
    const reading = readLastYear(text, "mine.txt", us);
    expect("warning" in reading && reading.warning).toBe(warning);
  });
});
