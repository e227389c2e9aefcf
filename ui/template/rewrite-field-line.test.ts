import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { parseTemplate } from "./parse-template";
import { rewriteFieldLine } from "./rewrite-field-line";
import type { TemplateField } from "./template-field";

function field(text: string, index = 0): TemplateField {
  const found = parseTemplate(text)[index];
  if (found === undefined) {
    throw new Error("no field");
  }
  return found;
}

describe("rewriteFieldLine", () => {
  it("writes Code:AB back as Code:, a tab and the new value", () => {
    expect(rewriteFieldLine("Code:AB", field("Code:AB"), "XY")).toBe("Code:\tXY");
  });

  it.each([
    ["a semicolon", "5;x", "5", ";x; old"],
    ["a brace", "5{x", "5", "{x; old"],
  ])("writes a value with %s unchanged, and the next parse cuts there", (_, value, cut, suffix) => {
    const text = "L1 1; old";
    const next = rewriteFieldLine(text, field(text), value);
    expect(next).toBe(`L1 ${value}; old`);
    expect(field(next)).toMatchObject({ value: cut, suffix });
  });

  it("writes outer blanks of a value, which the next parse trims", () => {
    const next = rewriteFieldLine("L1 1 ;c", field("L1 1 ;c"), "  9 ");
    expect(next).toBe("L1   9  ;c");
    expect(field(next).value).toBe("9");
  });

  it("keeps CR LF line ends until the first rewrite, which turns them all into LF", () => {
    const text = "A 1\r\nB 2\r\nC 3\r\n";
    expect(parseTemplate(text)).toHaveLength(3);
    expect(rewriteFieldLine(text, field(text, 1), "7")).toBe("A 1\nB 7\nC 3\n");
  });

  it("keeps a CR inside a line", () => {
    const text = "A 1\nx\ry\nB 2";
    expect(rewriteFieldLine(text, field(text, 1), "5")).toBe("A 1\nx\ry\nB 5");
  });

  it("leaves a CR that ended a line before a CR LF in front of the new LF", () => {
    const text = "A 1\r\nB 2\r\r\n";
    expect(parseTemplate(text).map((found) => found.id)).toEqual(["0:A"]);
    const next = rewriteFieldLine(text, field(text), "7");
    expect(next).toBe("A 7\nB 2\r\n");
    // Joined with LF, the kept CR now reads as part of a CR LF line end.
    expect(parseTemplate(next).map((found) => found.id)).toEqual(["0:A", "1:B"]);
  });

  it("returns the text unchanged, line ends included, for an empty or missing line", () => {
    const text = "A 1\r\n\r\nB 2\r\n";
    const a = field(text);
    expect(rewriteFieldLine(text, { ...a, lineIndex: 1 }, "9")).toBe(text);
    expect(rewriteFieldLine(text, { ...a, lineIndex: 3 }, "9")).toBe(text);
    expect(rewriteFieldLine(text, { ...a, lineIndex: 4 }, "9")).toBe(text);
    expect(rewriteFieldLine("", { ...a, lineIndex: 0 }, "9")).toBe("");
  });

  it("builds the line from the field record, whatever the line holds now", () => {
    const a = field("A 1 ;a");
    expect(rewriteFieldLine("something else\nB 2", a, "3")).toBe("A 3;a\nB 2");
  });

  it.each([
    ["a value of the same width", "L1a 52000   { Wages }", "61000", "L1a 61000   { Wages }"],
    ["a wider value", "L1a 52000   { Wages }", "152000", "L1a 152000  { Wages }"],
    ["a narrower value", "L1a 52000   { Wages }", "9", "L1a 9       { Wages }"],
    ["a value wider than the gap", "L1a 5  { Wages }", "123456", "L1a 123456 { Wages }"],
    ["an emptied value", "L1b 10   ; { Tips }", "", "L1b      ; { Tips }"],
    ["a gap with a tab", "L5a\t43.43\t;  { Pensions }", "7", "L5a\t7\t;  { Pensions }"],
    ["no gap before a semicolon", "L2b\t;", "40", "L2b\t40;"],
    ["no gap before a comment", "L1h_type:\t{ Type }", "Fringe", "L1h_type:\tFringe { Type }"],
    ["nothing after the value", "L1 5   ", "6", "L1 6"],
  ])("keeps the layout for %s", (_, line, value, expected) => {
    expect(rewriteFieldLine(line, field(line), value)).toBe(expected);
  });

  it("keeps everything but the value, and the comment's column while the value fits", () => {
    const valueArb = fc.stringMatching(/^[0-9.,$]{0,12}$/);
    const gapArb = fc.stringMatching(/^ {1,8}$/);
    fc.assert(
      fc.property(valueArb, gapArb, valueArb, (old, gap, value) => {
        fc.pre(old !== "");
        const line = `L1a   ${old}${gap}{ Wages }`;
        const next = rewriteFieldLine(line, field(line), value);
        const match = /^L1a {3}(.*?)( +)\{ Wages \}$/.exec(next);
        expect(match?.[1]).toBe(value);
        if (value.length < old.length + gap.length) {
          expect(next.indexOf("{")).toBe(line.indexOf("{"));
        }
        // Writing the old value back gives the line as it was.
        if (value !== "" && value.length < old.length + gap.length) {
          expect(rewriteFieldLine(next, field(next), old)).toBe(line);
        }
      }),
      { numRuns: 300 },
    );
  });
});
