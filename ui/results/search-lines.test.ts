import { describe, expect, it } from "vitest";

import { matchCountText, searchLines } from "./search-lines";

const TEXT = "L24 = 114.18\t\tTotal Tax\r\nL33 = 4322.69\t\tTotal Payments\n S2_21 = 114.18\nend";

describe("searchLines", () => {
  it("finds every line holding the search in any case, with each place in it", () => {
    expect(searchLines(TEXT, "total")).toEqual([
      { number: 1, text: "L24 = 114.18\t\tTotal Tax", ranges: [[14, 19]] },
      { number: 2, text: "L33 = 4322.69\t\tTotal Payments", ranges: [[15, 20]] },
    ]);
    expect(searchLines(TEXT, "114.18").map((line) => line.number)).toEqual([1, 3]);
    expect(searchLines("aaaa", "aa")[0]!.ranges).toEqual([
      [0, 2],
      [2, 4],
    ]);
  });

  it("finds nothing for an empty search or one no line holds", () => {
    expect(searchLines(TEXT, "")).toEqual([]);
    expect(searchLines(TEXT, "L99")).toEqual([]);
  });
});

describe("matchCountText", () => {
  it.each([
    [0, "No line matches"],
    [1, "1 of 4 lines"],
    [3, "3 of 4 lines"],
  ])("words %i found lines", (found, words) => {
    expect(matchCountText(found, TEXT)).toBe(words);
  });
});
