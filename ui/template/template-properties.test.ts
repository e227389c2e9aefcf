import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { parseTemplate } from "./parse-template";
import { rewriteFieldLine } from "./rewrite-field-line";
import { splitLines } from "./text-rules";

// Pieces chosen to hit every rule: keys, Title:, white space of every kind, cut characters,
// braces that open and close comments, heading dashes, skip marks and stray line breaks.
const PIECES = [
  "L1",
  "L2b",
  "Blind:",
  "Code:",
  "Title:",
  "Title",
  "Dep_Count",
  "a?#+/&.-",
  " ",
  "   ",
  "\t",
  "\u00a0",
  "\u3000",
  "\ufeff",
  "\v",
  "5",
  "850",
  "(a)",
  ":",
  ";",
  "{",
  "}",
  "---",
  "-",
  "#",
  "\r",
  "\u2028",
  "yes",
  "no",
  "n/a",
  "É",
];

// A CR that ends a line would read as part of the line end once a rewrite joins the lines with
// LF, so generated lines keep their lone CRs inside.
const lineArb = fc
  .array(fc.constantFrom(...PIECES), { maxLength: 8 })
  .map((parts) => parts.join(""))
  .filter((line) => !line.endsWith("\r"));
const templateArb = fc
  .tuple(fc.array(lineArb, { maxLength: 25 }), fc.constantFrom("\n", "\r\n"))
  .map(([lines, end]) => lines.join(end));

// A value that a parse gives back unchanged: no cut characters, braces, line breaks or outer space.
const valueArb = fc
  .array(fc.constantFrom("7", "x", "Yes", " ", "\u00a0", "-", "#", ":", "/", "é"), {
    maxLength: 6,
  })
  .map((parts) => parts.join("").trim());

describe("parseTemplate over generated templates", () => {
  it("never throws and gives fields whose parts rebuild their own line", () => {
    fc.assert(
      fc.property(templateArb, (text) => {
        const lines = splitLines(text);
        const fields = parseTemplate(text);
        let previous = -1;
        for (const field of fields) {
          expect(field.lineIndex).toBeGreaterThan(previous);
          previous = field.lineIndex;
          expect(field.id).toBe(`${field.lineIndex}:${field.key}`);
          const line = lines[field.lineIndex] as string;
          expect(line.startsWith(field.prefix + field.key)).toBe(true);
          expect(line.endsWith(field.suffix)).toBe(true);
          expect(field.key).not.toBe("Title:");
          expect(field.value).toBe(field.value.trim());
        }
      }),
      { numRuns: 500 },
    );
  });

  it("rewrites exactly one line and leaves every other field as it was", () => {
    fc.assert(
      fc.property(templateArb, fc.nat(), valueArb, (text, pick, value) => {
        const fields = parseTemplate(text);
        fc.pre(fields.length > 0);
        const target = fields[pick % fields.length];
        if (target === undefined) {
          return;
        }
        const next = rewriteFieldLine(text, target, value);
        const before = splitLines(text);
        const after = splitLines(next);
        expect(after).toHaveLength(before.length);
        after.forEach((line, index) => {
          if (index !== target.lineIndex) {
            expect(line).toBe(before[index]);
          }
        });
        const reparsed = parseTemplate(next);
        expect(reparsed.map((field) => field.id)).toEqual(fields.map((field) => field.id));
        for (const field of reparsed) {
          if (field.lineIndex === target.lineIndex) {
            expect(field.value).toBe(value);
            expect(field.suffix).toBe(target.suffix);
          } else {
            expect(field).toEqual(fields.find((old) => old.id === field.id));
          }
        }
      }),
      { numRuns: 500 },
    );
  });
});
