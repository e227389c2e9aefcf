import fc from "fast-check";
import { describe, expect, it } from "vitest";

import { textChunks } from "./text-chunks";

describe("textChunks", () => {
  it.each([
    ["", 2, []],
    ["one", 2, [{ text: "one", lines: 1 }]],
    ["a\nb\n", 2, [{ text: "a\nb\n", lines: 2 }]],
    [
      "a\nb\nc",
      2,
      [
        { text: "a\nb\n", lines: 2 },
        { text: "c", lines: 1 },
      ],
    ],
    [
      "a\r\nb\r\n\nd\n",
      1,
      [
        { text: "a\r\n", lines: 1 },
        { text: "b\r\n", lines: 1 },
        { text: "\n", lines: 1 },
        { text: "d\n", lines: 1 },
      ],
    ],
  ])("cuts %j into chunks of %i lines", (text, lines, chunks) => {
    expect(textChunks(text, lines)).toEqual(chunks);
  });

  it("gives the text back exactly, in chunks of at most the given lines", () => {
    fc.assert(
      fc.property(
        fc.array(fc.constantFrom("a", "b", " ", "\n", "\r\n", "\t")).map((parts) => parts.join("")),
        fc.integer({ min: 1, max: 5 }),
        (text, linesPerChunk) => {
          const chunks = textChunks(text, linesPerChunk);
          expect(chunks.map((chunk) => chunk.text).join("")).toBe(text);
          for (const chunk of chunks) {
            expect(chunk.text).not.toBe("");
            expect(chunk.lines).toBeLessThanOrEqual(linesPerChunk);
            expect(chunk.lines).toBe(chunk.text.replace(/\n$/, "").split("\n").length);
          }
        },
      ),
    );
  });
});
