import { describe, expect, it } from "vitest";

import { listed } from "./listed";

describe("listed", () => {
  it.each([
    [[], ""],
    [["Schedule C"], "Schedule C"],
    [["Schedule C", "Schedule SE"], "Schedule C and Schedule SE"],
    [["US 1040", "Schedule C", "Oregon 40"], "US 1040, Schedule C and Oregon 40"],
  ])("names %j as %j", (names, text) => {
    expect(listed(names)).toBe(text);
  });
});
