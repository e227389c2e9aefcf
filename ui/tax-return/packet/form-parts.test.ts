import { describe, expect, it } from "vitest";

import { compareSequences, formParts } from "./form-parts";

describe("compareSequences", () => {
  it("orders attachment sequence numbers by number, then by letter", () => {
    const shuffled = ["176", "12A", "09", "1A", "02", "12", "01", "47", "17"];
    expect([...shuffled].sort(compareSequences)).toEqual([
      "01",
      "1A",
      "02",
      "09",
      "12",
      "12A",
      "17",
      "47",
      "176",
    ]);
  });
});

describe("formParts", () => {
  it("splits the 1040's pages into the form and its schedules, the form first", () => {
    const parts = formParts("f1040", "US 1040", 17);
    expect(parts[0]).toMatchObject({ name: "Form 1040", pages: [1, 2], sequence: null });
    expect(parts.map((part) => part.name)).toContain("Schedule A");
    // No page belongs to two parts.
    const pages = parts.flatMap((part) => part.pages);
    expect(new Set(pages).size).toBe(pages.length);
  });

  it("gives a form printed alone all its pages, under its own name and sequence", () => {
    expect(formParts("f1040sc", "Schedule C", 2)).toEqual([
      { name: "Schedule C", pages: [1, 2], sequence: "09" },
    ]);
    expect(formParts("CA_5805", "CA 5805", 6)).toEqual([
      { name: "CA 5805", pages: [1, 2, 3, 4, 5, 6], sequence: null },
    ]);
  });

  it.each([
    ["L16 = 3,244\nL17 = 7,670\n", true],
    ["L16 = 9,000\nL17 = 7,670\n", false],
  ])("leaves Schedule OR-A out when the standard deduction is larger (%#)", (results, out) => {
    const orA = formParts("OR_40", "OR 40", 13).find((part) => part.name === "Schedule OR-A");
    const values = new Map(
      results
        .trim()
        .split("\n")
        .map((line) => line.split(" = ") as [string, string]),
    );
    expect(orA?.leftOut?.(results, values) !== null).toBe(out);
  });
});
