import { describe, expect, it } from "vitest";
import {
  bracedComment,
  collapseWhiteSpace,
  isWhiteSpace,
  splitLines,
  trimWhiteSpace,
} from "./text-rules";

describe("isWhiteSpace", () => {
  it("agrees with the language's own white space and line terminators on every code unit", () => {
    // ECMAScript trims exactly TAB, VT, FF, SP, NBSP, BOM, every Zs, LF, CR, U+2028 and U+2029.
    const disagreements: number[] = [];
    for (let code = 0; code <= 0xffff; code += 1) {
      if (isWhiteSpace(code) !== (String.fromCharCode(code).trim() === "")) {
        disagreements.push(code);
      }
    }
    expect(disagreements).toEqual([]);
  });

  it.each([
    [0x20, true],
    [0x3000, true],
    [0x1680, true],
    [0x0085, false],
    [0x200b, false],
    [0x180e, false],
    [0x1c, false],
  ])("code %i is white space: %j", (code, expected) => {
    expect(isWhiteSpace(code)).toBe(expected);
  });
});

describe("splitLines", () => {
  it.each([
    ["", [""]],
    ["a", ["a"]],
    ["a\n", ["a", ""]],
    ["a\r\nb", ["a", "b"]],
    ["a\rb\r", ["a\rb\r"]],
    ["a\r\r\nb", ["a\r", "b"]],
    ["\n\r\n", ["", "", ""]],
  ])("splits %j into %j", (text, lines) => {
    expect(splitLines(text)).toEqual(lines);
  });
});

describe("bracedComment, trimWhiteSpace and collapseWhiteSpace", () => {
  it.each([
    ["L1 { a }", "a"],
    ["L1 {a} {b}", "a} {b"],
    ["L1 }{", ""],
    ["L1 {", ""],
    ["L1 }", ""],
    ["{}", ""],
  ])("the braced comment of %j is %j", (line, comment) => {
    expect(bracedComment(line)).toBe(comment);
  });

  it("trims and collapses every kind of white space", () => {
    expect(trimWhiteSpace("\ufeff\u00a0 a b\u2029\v")).toBe("a b");
    expect(collapseWhiteSpace("a \t\u3000b\u2028")).toBe("a b ");
  });
});
