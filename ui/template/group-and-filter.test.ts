import { describe, expect, it } from "vitest";
import { filterFields } from "./filter-fields";
import { groupFieldsBySection } from "./group-fields-by-section";
import { parseTemplate } from "./parse-template";

const TEXT = [
  "Early 1",
  "{ --- Wages --- }",
  "L1 1 { Salary }",
  "{ --- Other --- }",
  "L2 2",
  "{ --- Wages --- }",
  "L3 3 ; note { ÉTAT }",
].join("\n");

describe("groupFieldsBySection", () => {
  it("opens a group at the first field of a title and joins later ones to it", () => {
    const groups = groupFieldsBySection(parseTemplate(TEXT)).map((group) => [
      group.section,
      group.fields.map((field) => field.id),
    ]);
    expect(groups).toEqual([
      ["General", ["0:Early"]],
      ["Wages", ["2:L1", "6:L3"]],
      ["Other", ["4:L2"]],
    ]);
  });

  it("gives no group to the empty list", () => {
    expect(groupFieldsBySection([])).toEqual([]);
  });
});

describe("filterFields", () => {
  const fields = parseTemplate(TEXT);
  it.each([
    ["", ["0:Early", "2:L1", "4:L2", "6:L3"]],
    ["   ", ["0:Early", "2:L1", "4:L2", "6:L3"]],
    ["  SALARY ", ["2:L1"]],
    ["état", ["6:L3"]],
    ["wages", ["2:L1", "6:L3"]],
    ["l1 l1", ["2:L1"]],
    ["salary wages", ["2:L1"]],
    ["note", []],
    ["3", ["6:L3"]],
    ["9", []],
    ["general", ["0:Early"]],
  ])("query %j finds %j", (query, ids) => {
    expect(filterFields(fields, query).map((field) => field.id)).toEqual(ids);
  });

  it("returns a new list for an empty query", () => {
    const result = filterFields(fields, "");
    expect(result).not.toBe(fields);
    expect(result).toEqual(fields);
  });
});
