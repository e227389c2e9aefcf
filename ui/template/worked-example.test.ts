import { describe, expect, it } from "vitest";
import {
  fieldChoices,
  filterFields,
  groupFieldsBySection,
  parseTemplate,
  rewriteFieldLine,
  type TemplateField,
} from "./index";

const SAMPLE = [
  "Title:  Sample Return 2025",
  "{ --- Filer --- }",
  "Status   Single   { Single, Married }",
  "Blind:   N   { Blind? yes or no }",
  "{ --- Income --- }",
  "L1      850    ; Wages {from W-2}",
  "L2b;",
  "  Dependents_Count:  2  { number of children, or none }",
  "250",
  "#x internal",
].join("\n");

function byId(fields: readonly TemplateField[], id: string): TemplateField {
  const field = fields.find((candidate) => candidate.id === id);
  if (field === undefined) {
    throw new Error(`no field ${id}`);
  }
  return field;
}

describe("the sample return", () => {
  const fields = parseTemplate(SAMPLE);

  it("yields exactly the five fields, line by line", () => {
    expect(fields).toEqual([
      {
        id: "2:Status",
        key: "Status",
        label: "Status",
        value: "Single",
        comment: "Single, Married",
        section: "Filer",
        lineIndex: 2,
        prefix: "",
        separator: "   ",
        suffix: "{ Single, Married }",
      },
      {
        id: "3:Blind:",
        key: "Blind:",
        label: "Blind",
        value: "N",
        comment: "Blind? yes or no",
        section: "Filer",
        lineIndex: 3,
        prefix: "",
        separator: "   ",
        suffix: "{ Blind? yes or no }",
      },
      {
        id: "5:L1",
        key: "L1",
        label: "L1",
        value: "850",
        comment: "from W-2",
        section: "Income",
        lineIndex: 5,
        prefix: "",
        separator: "      ",
        suffix: "; Wages {from W-2}",
      },
      {
        id: "6:L2b",
        key: "L2b",
        label: "L2b",
        value: "",
        comment: "",
        section: "Income",
        lineIndex: 6,
        prefix: "",
        separator: "\t",
        suffix: ";",
      },
      {
        id: "7:Dependents_Count:",
        key: "Dependents_Count:",
        label: "Dependents Count",
        value: "2",
        comment: "number of children, or none",
        section: "Income",
        lineIndex: 7,
        prefix: "  ",
        separator: "  ",
        suffix: "{ number of children, or none }",
      },
    ]);
  });

  it("offers choices only on the Blind: line", () => {
    const choices = fields.map((field) => [field.id, fieldChoices(field)]);
    expect(choices).toEqual([
      ["2:Status", null],
      ["3:Blind:", ["", "Yes", "No", "Y", "N"]],
      ["5:L1", null],
      ["6:L2b", null],
      ["7:Dependents_Count:", null],
    ]);
  });

  it("groups Filer before Income with no General group", () => {
    const groups = groupFieldsBySection(fields).map((group) => [
      group.section,
      group.fields.map((field) => field.id),
    ]);
    expect(groups).toEqual([
      ["Filer", ["2:Status", "3:Blind:"]],
      ["Income", ["5:L1", "6:L2b", "7:Dependents_Count:"]],
    ]);
  });

  it.each([
    ["wage", []],
    ["w-2", ["5:L1"]],
    ["filer", ["2:Status", "3:Blind:"]],
    ["children", ["7:Dependents_Count:"]],
  ])("finds %j in %j", (query, ids) => {
    expect(filterFields(fields, query).map((field) => field.id)).toEqual(ids);
  });

  it("rewrites lines 5, 6 and 3 and nothing else", () => {
    let text = rewriteFieldLine(SAMPLE, byId(fields, "5:L1"), "900");
    text = rewriteFieldLine(text, byId(fields, "6:L2b"), "40");
    text = rewriteFieldLine(text, byId(fields, "3:Blind:"), "");
    const before = SAMPLE.split("\n");
    const after = text.split("\n");
    // The blanks before the semicolon and the comment stay, so the columns stay aligned.
    expect(after[5]).toBe("L1      900    ; Wages {from W-2}");
    expect(after[6]).toBe("L2b\t40;");
    expect(after[3]).toBe("Blind:       { Blind? yes or no }");
    expect(after.filter((_, i) => i !== 3 && i !== 5 && i !== 6)).toEqual(
      before.filter((_, i) => i !== 3 && i !== 5 && i !== 6),
    );
    const reparsed = parseTemplate(text);
    expect(reparsed.map((field) => [field.id, field.value])).toEqual([
      ["2:Status", "Single"],
      ["3:Blind:", ""],
      ["5:L1", "900"],
      ["6:L2b", "40"],
      ["7:Dependents_Count:", "2"],
    ]);
  });
});
