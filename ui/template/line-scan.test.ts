import { describe, expect, it } from "vitest";

import { listCloseAt, scanLine } from "./line-scan";

function words(line: string, from = 0, openBefore = false): string[] {
  return scanLine(line, from, openBefore).words.map((span) => line.slice(span.start, span.end));
}

describe("scanLine", () => {
  it("splits the words outside comments at white space, braces and the closing ;", () => {
    expect(words("  -800.99\t6-20-21 { 40 Shares WMT }")).toEqual(["-800.99", "6-20-21"]);
    expect(words("{ dup 1 }\t1-2-23\t02-10-24")).toEqual(["1-2-23", "02-10-24"]);
    expect(words("1.02;\t{ note ; not a close }")).toEqual(["1.02"]);
    expect(words("5{a}6")).toEqual(["5", "6"]);
  });

  it("finds the first ; outside comments and reads no words after it", () => {
    expect(scanLine("  10 ; 20", 0, false)).toMatchObject({ close: 5 });
    expect(words("  10 ; 20")).toEqual(["10"]);
    expect(scanLine("{ ; } 5", 0, false).close).toBe(-1);
  });

  it("starts inside a comment that an earlier line opened", () => {
    expect(words("  still a comment ; } 7 ;", 0, true)).toEqual(["7"]);
    expect(scanLine("  still a comment ; } 7 ;", 0, true).close).toBe(24);
  });

  it("gives the inside of each comment that opens and closes on the line", () => {
    const line = "5 { a } 6 {b} { open";
    const inside = scanLine(line, 0, false).comments.map((span) =>
      line.slice(span.start, span.end),
    );
    expect(inside).toEqual([" a ", "b"]);
  });

  it("reads from a given position, as after a key", () => {
    expect(words("L1a 20 30", 3)).toEqual(["20", "30"]);
  });
});

describe("listCloseAt", () => {
  it.each([
    ["  10 ; 20", 0, false],
    ["{ ; } 5", 0, false],
    ["{ ; } 5 ;", 0, false],
    ["  still a comment ; } 7 ;", 0, true],
    ["  still a comment ; 7", 0, true],
    ["1.02;\t{ note ; not a close }", 0, false],
    ["L1a 20 30", 3, false],
    ["L1a; 20", 3, false],
    ["L1a; 20", 4, false],
    ["5 { open ; ", 0, false],
    ["", 0, false],
    [";", 0, true],
  ])("finds in %j from %i (open before: %s) the ; that scanLine does", (line, from, open) => {
    expect(listCloseAt(line, from, open)).toBe(scanLine(line, from, open).close);
  });
});
