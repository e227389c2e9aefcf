import fc from "fast-check";
import { describe, expect, it } from "vitest";

import { formSchema } from "./form-schema";
import {
  addListNote,
  addListValue,
  addNote,
  addedNoteSpan,
  deleteBlankLine,
  dropEmptyNote,
  removeListValue,
  replaceInLine,
} from "./list-edits";
import { valueRows } from "./amounts";
import { readReturn } from "./read-return";
import type { ListLine, ReturnField, ValueList } from "./return-field";

const SCHEMA = formSchema("L1 ;\nL2 ;\nName:\n");

function listField(text: string, key = "L1"): ReturnField & { list: ValueList } {
  const found = readReturn(text, SCHEMA).find((candidate) => candidate.key === key);
  if (!found?.list) throw new Error(`no list ${key}`);
  return found as ReturnField & { list: ValueList };
}

function lineOf(found: ReturnField & { list: ValueList }, lineIndex: number): ListLine {
  const all = [found.list.keyLine, ...found.list.lines];
  const line = all.find((candidate) => candidate.lineIndex === lineIndex);
  if (!line) throw new Error(`no list line ${lineIndex}`);
  return line;
}

describe("addListNote", () => {
  it("adds a line that holds only the note, which the list then shows as a row to fill", () => {
    const text = "L1  5 { a }\n\t\t;\nL2 1 ;";
    const added = addListNote(text, listField(text).list, "Spouse's");
    expect(added.text).toBe("L1  5 { a }\n\t{ Spouse's }\n\t\t;\nL2 1 ;");
    const line = added.text.split("\n")[added.lineIndex] ?? "";
    expect(line.slice(added.span.start, added.span.end)).toBe("Spouse's");
    const list = listField(added.text).list;
    expect(valueRows(list).map((row) => [row.value, row.note])).toEqual([
      ["5", "a"],
      ["", "Spouse's"],
    ]);
  });
});

describe("addListValue", () => {
  it.each([
    [
      "before a ; on a line of its own, with the last value's indentation",
      "L1  5 { a }\n    6 { b }\n\t\t;\nL2 1 ;\n",
      "L1  5 { a }\n    6 { b }\n    500\n\t\t;\nL2 1 ;\n",
      2,
    ],
    [
      "after the key line, moving the ; that stood there to a line of its own",
      "L1\t10\t; { Tips }\nL2 1 ;",
      "L1\t10\t { Tips }\n\t500\n\t;\nL2 1 ;",
      1,
    ],
    [
      "after a value line that carried the ;",
      "L1 29,812.34\n         21,609.09 ;\nL2 1 ;",
      "L1 29,812.34\n         21,609.09\n         500\n         ;\nL2 1 ;",
      2,
    ],
    [
      "after the last value of a list that lost its ;, adding none",
      "L1 5\n  6\n\nL2 1 ;",
      "L1 5\n  6\n  500\n\nL2 1 ;",
      2,
    ],
  ])("adds a line %s", (_, text, expected, lineIndex) => {
    const added = addListValue(text, listField(text).list, "500");
    expect(added.text).toBe(expected);
    expect(added.lineIndex).toBe(lineIndex);
    const line = added.text.split("\n")[lineIndex] ?? "";
    expect(line.slice(added.span.start, added.span.end)).toBe("500");
  });

  it("is undone byte for byte by removing the added value, for any list closed on its own line", () => {
    const value = fc.stringMatching(/^-?[0-9]{1,6}(\.[0-9]{2})?$/);
    const note = fc.option(fc.stringMatching(/^[A-Za-z' ]{0,12}$/), { nil: undefined });
    const valueLine = fc
      .tuple(fc.constantFrom(" ", "\t", "        "), value, note)
      .map(([indent, amount, comment]) =>
        comment === undefined ? `${indent}${amount}` : `${indent}${amount}\t{ ${comment} }`,
      );
    fc.assert(
      fc.property(
        fc.option(value, { nil: "" }),
        fc.array(valueLine, { maxLength: 5 }),
        fc.constantFrom("\t\t;", ";", "   ;  { end }"),
        value,
        (first, further, close, added) => {
          const text = [`L1 ${first}`, ...further, close, "L2 1 ;", ""].join("\n");
          const withValue = addListValue(text, listField(text).list, added);
          const found = listField(withValue.text);
          const restored = removeListValue(
            withValue.text,
            found,
            lineOf(found, withValue.lineIndex),
          );
          expect(restored).toBe(text);
        },
      ),
    );
  });
});

describe("removeListValue", () => {
  const text = "L1     100   { Wages }\n\t200\t{ Spouse }\n\t300 ; { last }\nL2 1 ;";

  it.each([
    ["a further line, whole, with its note", 1, "L1     100   { Wages }\n\t300 ; { last }\nL2 1 ;"],
    [
      "the value of the line that carries the ;, keeping the ;",
      2,
      "L1     100   { Wages }\n\t200\t{ Spouse }\n\t; { last }\nL2 1 ;",
    ],
    [
      "the key line's value, keeping the key and its comment",
      0,
      "L1     { Wages }\n\t200\t{ Spouse }\n\t300 ; { last }\nL2 1 ;",
    ],
  ])("removes %s", (_, lineIndex, expected) => {
    const found = listField(text);
    expect(removeListValue(text, found, lineOf(found, lineIndex))).toBe(expected);
  });
});

describe("line edits", () => {
  it("replaces one stretch of one line and joins the lines with LF", () => {
    expect(replaceInLine("a\r\nL1 100 ;\r\n", 1, { start: 3, end: 6 }, "7")).toBe("a\nL1 7 ;\n");
    expect(replaceInLine("a\n", 5, { start: 0, end: 1 }, "x")).toBe("a\n");
  });

  it("deletes a line only when it holds nothing but white space", () => {
    expect(deleteBlankLine("a\n \t\nb", 1)).toBe("a\nb");
    expect(deleteBlankLine("a\n ;\nb", 1)).toBe("a\n ;\nb");
  });

  it("adds a note at the line's end and drops it again once emptied", () => {
    const text = "L1 5\n\t200   \n;\n";
    const line = lineOf(listField(text), 1);
    const noted = addNote(text, line, "Spouse");
    expect(noted).toBe("L1 5\n\t200\t{ Spouse }\n;\n");
    const span = addedNoteSpan(line, "Spouse");
    expect(noted.split("\n")[1]?.slice(span.start, span.end)).toBe("Spouse");
    const emptied = replaceInLine(noted, 1, span, "");
    expect(dropEmptyNote(emptied, 1)).toBe("L1 5\n\t200\n;\n");
    expect(dropEmptyNote("L1 5 { kept }\n", 0)).toBe("L1 5 { kept }\n");
  });
});
