import { describe, expect, it } from "vitest";
import { parseTemplate } from "./parse-template";
import { rewriteFieldLine } from "./rewrite-field-line";
import type { TemplateField } from "./template-field";

function only(text: string): TemplateField {
  const fields = parseTemplate(text);
  expect(fields).toHaveLength(1);
  return fields[0] as TemplateField;
}

describe("parseTemplate", () => {
  it("treats a data line whose comment holds --- as a heading", () => {
    const fields = parseTemplate("L4  3  { --- see line 5 --- }\nL5  1");
    expect(fields.map((field) => [field.id, field.section])).toEqual([["1:L5", "see line 5"]]);
  });

  it("skips {-----} but keeps a data line whose comment is only hyphens", () => {
    const fields = parseTemplate("{-----}\nL1  5  {-----}");
    expect(fields.map((field) => [field.id, field.comment, field.section])).toEqual([
      ["1:L1", "-----", "General"],
    ]);
  });

  it("turns every hyphen run of a heading into one blank", () => {
    const fields = parseTemplate("{ --- Self-employment  tax --- }\nL1 2");
    expect(fields[0]?.section).toBe("Self employment tax");
  });

  it("splits Code:AB into key Code: and value AB with a tab separator", () => {
    expect(only("Code:AB")).toMatchObject({
      id: "0:Code:",
      key: "Code:",
      label: "Code",
      value: "AB",
      separator: "\t",
      suffix: "",
    });
  });

  it("ends the key at the first character outside its set", () => {
    expect(only("Net(a) 5")).toMatchObject({ key: "Net", value: "(a) 5", separator: "\t" });
    expect(only("A?#+/&.-_9: 1")).toMatchObject({ key: "A?#+/&.-_9:", label: "A?#+/&.- 9" });
  });

  it("cuts the value at the earlier of ; and {", () => {
    expect(only("L1 7 { a ; b }")).toMatchObject({
      value: "7",
      suffix: "{ a ; b }",
      comment: "a ; b",
    });
    expect(only("L1 7 ; a { b }")).toMatchObject({ value: "7", suffix: "; a { b }", comment: "b" });
  });

  it("takes the comment from the first { to the last } of the whole line", () => {
    expect(only("L1 1 {a} x {b}").comment).toBe("a} x {b");
    expect(only("L1 1 } x {").comment).toBe("");
  });

  it("counts every line and names fields before any heading General", () => {
    const fields = parseTemplate("\n; note\n# hash\n}\nL9 1");
    expect(fields.map((field) => [field.id, field.section])).toEqual([["4:L9", "General"]]);
  });

  it.each([
    ["the empty text", ""],
    ["headings, comments and blanks", "{ --- A --- }\n\n{ comment }\n;\n   \n#x 1"],
    ["the Title: key", "Title: My form"],
    ["a digit first", "250 5"],
    ["a quote first", '"L1" 5'],
    ["a lone CR in the rest", "L1 5\r6"],
    ["a CR at the end of the last line", "L1 5\r"],
    ["a line separator in the rest", "L1 5\u2028"],
    ["a paragraph separator in the rest", "L1 5\u2029"],
  ])("yields no field for %s", (_, text) => {
    expect(parseTemplate(text)).toEqual([]);
  });

  it.each([
    ["Title", "0:Title"],
    ["title:", "0:title:"],
    ["TITLE:", "0:TITLE:"],
  ])("keeps %j as an ordinary key", (key, id) => {
    expect(only(`${key} x`).id).toBe(id);
  });

  it("drops a CR before LF but keeps the line whole", () => {
    const fields = parseTemplate("L1 5 ; a\r\nL2 6\r\n");
    expect(fields.map((field) => [field.id, field.value, field.suffix])).toEqual([
      ["0:L1", "5", "; a"],
      ["1:L2", "6", ""],
    ]);
  });

  it("counts every white-space character as prefix and trims it off values", () => {
    const spaces = "\u00a0\ufeff\u3000\u2002\u202f\u205f\u1680\v\f";
    expect(only(`${spaces}L1 ${spaces}7${spaces};`)).toMatchObject({
      prefix: spaces,
      value: "7",
      separator: " ",
    });
  });

  it("keeps characters that only look like space in the value", () => {
    // U+0085, U+200B and U+180E are not white space here.
    expect(only("L1 \u0085x\u200b\u180e").value).toBe("\u0085x\u200b\u180e");
  });
});

describe("parseTemplate with comments over several lines", () => {
  const text = [
    "{ --- Income --- }",
    "L1   100   { Wages from the W-2,",
    "  including tips",
    "  { --- not a heading --- } and on {",
    "  and the like }",
    "L2   5",
    "Title: Draft {unfinished",
    "L3   6",
    "L4   7   } stray { open again",
    "Skipped  8 }  L5 9",
    "L6   10",
  ].join("\n");

  it("reads no field or heading from lines inside a comment", () => {
    const fields = parseTemplate(text);
    expect(fields.map((field) => [field.id, field.section, field.suffix])).toEqual([
      ["1:L1", "Income", "{ Wages from the W-2,"],
      ["5:L2", "Income", ""],
      ["7:L3", "Income", ""],
      ["8:L4", "Income", "{ open again"],
      ["10:L6", "Income", ""],
    ]);
  });

  it("keeps the comment open after the first line is rewritten", () => {
    const l1 = parseTemplate(text)[0];
    if (l1 === undefined) {
      throw new Error("no field");
    }
    const rewritten = rewriteFieldLine(text, l1, "250");
    expect(rewritten.split("\n")[1]).toBe("L1   250   { Wages from the W-2,");
    expect(parseTemplate(rewritten).map((field) => [field.id, field.value])).toEqual([
      ["1:L1", "250"],
      ["5:L2", "5"],
      ["7:L3", "6"],
      ["8:L4", "7   } stray"],
      ["10:L6", "10"],
    ]);
  });
});
