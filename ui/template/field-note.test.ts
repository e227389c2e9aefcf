import fc from "fast-check";
import { describe, expect, it } from "vitest";

import { fieldNote, writeFieldNote } from "./field-note";
import { parseTemplate } from "./parse-template";
import type { TemplateField } from "./template-field";

function only(text: string): TemplateField {
  const [found] = parseTemplate(text);
  if (found === undefined) throw new Error("no field");
  return found;
}

describe("fieldNote", () => {
  it.each([
    [
      "L1h_type:   Fringe benefits\t{ Type of other earned income. }",
      "Type of other earned income.",
    ],
    ["L1b  10 ; { Cash tips }", "Cash tips"],
    ["Status   Single", ""],
    ["Status   Single  {  }", ""],
    ["Code:AB {x} {y}", "x"],
    ["L5  8,760 ; { home office } { If you started\n see instructions }", "home office"],
  ])("of %j is %j", (line, note) => {
    expect(fieldNote(only(line))).toBe(note);
  });
});

describe("writeFieldNote", () => {
  it.each([
    [
      "into the comment",
      "Name:  Fred  { old }  ",
      "as on the W-2",
      "Name:  Fred  { as on the W-2 }  ",
    ],
    ["into an empty comment", "Name:  Fred  {}", "new", "Name:  Fred  {new}"],
    ["as a new comment", "Name:  Fred", "new", "Name:  Fred\t{ new }"],
    ["after a list's ;", "L1b  10 ;", "tips", "L1b  10 ;\t{ tips }"],
    ["on a key with no value", "Status", "later", "Status\t{ later }"],
    ["as nothing, a blank either side", "Name:  Fred  {old}", "", "Name:  Fred  {  }"],
    [
      "before a comment that runs on to the next line",
      "L5  8,760 ; { If you started\n see instructions }",
      "home office",
      "L5  8,760 ; { home office } { If you started\n see instructions }",
    ],
  ])("writes a note %s", (_, line, note, expected) => {
    expect(writeFieldNote(line, only(line), note)).toBe(expected);
  });

  it("writes a note typed into an emptied comment a blank from each brace", () => {
    let line = "Name:  Fred  { old }";
    line = writeFieldNote(line, only(line), "");
    expect(writeFieldNote(line, only(line), "new")).toBe("Name:  Fred  { new }");
  });

  it("writes a note typed word by word with one blank before the brace", () => {
    let line = "Name:  Fred  { old }";
    for (const typed of ["B", "Bo", "Bo ", "Bo a"]) line = writeFieldNote(line, only(line), typed);
    expect(line).toBe("Name:  Fred  { Bo a }");
  });

  it("changes the note alone: the field reads back with its value and the new note", () => {
    fc.assert(
      fc.property(
        fc.stringMatching(/^[0-9A-Za-z.,$]{0,8}$/),
        fc.stringMatching(/^[^{};\r\n\u2028\u2029]*$/),
        fc.boolean(),
        (value, note, hadNote) => {
          const line = `Name:  ${value}${hadNote ? "  { old }" : ""}`;
          const next = writeFieldNote(`${line}\nL2 5`, only(line), note);
          const [field, other] = parseTemplate(next);
          expect(field?.value).toBe(value);
          expect(fieldNote(field as TemplateField)).toBe(note.trim());
          expect(other?.key).toBe("L2");
        },
      ),
    );
  });
});
