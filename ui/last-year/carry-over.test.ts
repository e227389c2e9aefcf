import { beforeAll, describe, expect, it } from "vitest";

import { previousReleaseAvailable, previousReleaseFile } from "../test/previous-release";
import { releaseAvailable, releaseFile } from "../test/release";
import { formSchema, readReturn } from "../template";
import { type CarryOver, canCarry, carryField, carryOver, leftKeys } from "./carry-over";
import { lastYearValues } from "./last-year-values";
import { underThisYearsKeys } from "./renamed-keys";

const TEMPLATE = [
  "Title:  Test Form - 2025",
  "Status        Single    { Single, Married/Joint }",
  "L1a  ",
  "\t\t;",
  "L1b\t\t; { Household wages. }",
  "L2b   100 ;",
  " Your1stName:\t\t",
  " Spouse1stName:\t\t{ Leave blank if Single. }",
  " Apt#:\t",
].join("\n");

const LAST_YEAR = [
  "Title:  Test Form - 2024",
  "Status  Married/Joint",
  "L1a   20267.70   { Wages }",
  "\t28188.53\t{ Spouse's }",
  "\t;",
  "L1b  10 ;",
  "L2b  37.71 ;",
  " Your1stName:\tFred, D.\t{ My own note }",
  " Spouse1stName:\tSarah\t{ Leave blank if Single. }",
  " Apt#:",
  " CkMoreThan_4_Dependents:\tNo",
].join("\n");

const schema = formSchema(TEMPLATE);
const last = lastYearValues(LAST_YEAR);
const fields = readReturn(TEMPLATE, schema);

function carried(key: string): string {
  const field = fields.find((candidate) => candidate.key === key);
  const entry = last.get(key);
  if (field === undefined || entry === undefined) throw new Error(`no ${key}`);
  return carryField(TEMPLATE, field, entry);
}

describe("carryField", () => {
  it.each([
    // A single value goes in before the comment, which keeps its place.
    ["Status", ["Status        Married/Joint { Single, Married/Joint }"]],
    // A note of the user's own comes along.
    ["Your1stName:", [" Your1stName:\t\tFred, D.\t{ My own note }"]],
    // A note the line already says is not written twice.
    ["Spouse1stName:", [" Spouse1stName:\t\tSarah { Leave blank if Single. }"]],
    // A list gets each value on a line of its own, with its note, before the ";".
    ["L1a", ["L1a  ", "\t20267.70\t{ Wages }", "\t28188.53\t{ Spouse's }", "\t\t;"]],
    // A ";" on the key line moves below the new lines; the key line keeps its comment.
    ["L1b", ["L1b\t\t { Household wages. }", "\t10", "\t;"]],
  ])("%s", (key, expected) => {
    const lines = carried(key).split("\n");
    const before = TEMPLATE.split("\n");
    const at = before.findIndex((line) => line.trimStart().startsWith(key));
    expect(lines.slice(at, at + expected.length)).toEqual(expected);
    // Nothing but the field's own lines changed.
    expect(lines.slice(0, at)).toEqual(before.slice(0, at));
    const tail = before.length - at - (key === "L1a" ? 2 : 1);
    expect(lines.slice(lines.length - tail)).toEqual(before.slice(before.length - tail));
  });

  it("leaves a list that holds values, and a field with nothing to carry, as they are", () => {
    expect(carried("L2b")).toBe(TEMPLATE);
    expect(carried("Apt#:")).toBe(TEMPLATE);
    const status = fields.find((field) => field.key === "Status");
    const single = { key: "Status", list: true, values: [{ value: "1", note: "" }] };
    expect(status !== undefined && canCarry(status, single)).toBe(false);
  });
});

describe("carryOver", () => {
  it("carries the keys that say who the filer is, and lists the keys the form lacks", () => {
    const result = carryOver(TEMPLATE, schema, "us-1040", last);
    expect(result.carried).toEqual(["Status", "Your1stName:", "Spouse1stName:"]);
    expect(result.left).toEqual(["CkMoreThan_4_Dependents:"]);
    // Amounts stay blank.
    expect(result.text).not.toContain("20267.70");
    expect(result.text).not.toContain("37.71");
    expect(leftKeys(last, schema)).toEqual(result.left);
  });

  it("of a return of another form carries only the keys both share", () => {
    const result = carryOver(TEMPLATE, schema, "us-1040", lastYearValues("Title: Other\nL9 5 ;"));
    expect(result).toEqual({ text: TEMPLATE, carried: [], left: ["L9"] });
  });
});

describe.runIf(releaseAvailable && previousReleaseAvailable)("carryOver on the releases", () => {
  // Read once the suite runs: a skipped suite's body still runs to collect its tests.
  let template = "";
  let result: CarryOver;
  beforeAll(() => {
    template = releaseFile("US_1040/US_1040_template.txt");
    const example = previousReleaseFile("US_1040/US_1040_example.txt");
    const last = underThisYearsKeys("us-1040", lastYearValues(example, 2024));
    result = carryOver(template, formSchema(template), "us-1040", last);
  });

  it("carries the 2024 example's people, address, status and who they are into the 2025 template", () => {
    expect(result.carried).toEqual([
      "Status",
      // Last year's answer where it differs from the template's.
      "Spouse_65+Over?",
      "Your1stName:",
      "YourLastName:",
      "YourSocSec#:",
      "Spouse1stName:",
      "SpouseLastName:",
      "SpouseSocSec#:",
      "Number&Street:",
      "Town/City:",
      "State:",
      "ZipCode:",
      "YourOccupat:",
      "SpouseOccupat:",
      "Dep1_FirstName:",
      "Dep1_LastName:",
      "Dep1_SocSec#:",
      "Dep1_Relation:",
      "CkDep1_ChildTxCrd:",
    ]);
    // The keys renamed since stand under their new names; only a dropped one is left.
    expect(result.left).toEqual(["S2_10"]);
  });

  it("changes only the carried lines, and in them only the value", () => {
    const before = template.split("\n");
    const after = result.text.split("\n");
    expect(after).toHaveLength(before.length);
    const changed = before.flatMap((line, index) => (line === after[index] ? [] : [index]));
    expect(changed).toHaveLength(result.carried.length);
    const fieldAt = (text: string, index: number) =>
      readReturn(text, formSchema(template)).find((field) => field.lineIndex === index);
    // A line without its key part and its value; the blanks between may change to fit the value.
    const rest = (text: string, index: number) => {
      const field = fieldAt(text, index);
      if (field === undefined) throw new Error(`line ${index + 1} is no field`);
      const head = field.prefix + field.key + field.separator;
      return { head, tail: field.suffix, value: field.value };
    };
    for (const index of changed) {
      const old = rest(template, index);
      const carriedLine = rest(result.text, index);
      expect(carriedLine.head).toBe(old.head);
      expect(carriedLine.tail).toBe(old.tail);
      expect(carriedLine.value).not.toBe(old.value);
      expect(after[index]?.replace(/[ \t]+/g, " ")).toBe(
        `${old.head}${carriedLine.value} ${old.tail}`.replace(/[ \t]+/g, " ").trimEnd(),
      );
    }
  });
});

describe.runIf(releaseAvailable && previousReleaseAvailable)("carryOver of state forms", () => {
  it.each([
    [
      "pa-40",
      "PA_40/PA_40_2024_example.txt",
      "PA_40/PA_40_2025_template.txt",
      ["Status", "Your1stName:", "MidInitial:", "YourLastName:", "YourSocSec#:", "Spouse1stName:"],
      ["SchoolCode:", "SchooldDist:", "YourOccupation:", "SpouseOccupat:"],
      [],
    ],
    [
      "va-760",
      "VA_760/VA_760_2024_example.txt",
      "VA_760/VA_760_2025_template.txt",
      ["Your1stName:", "YourMI:", "YourLastName:", "YourSocSec#:", "YourDOB:", "YourDrivLic:"],
      // Then the number of dependents, and "blind" where last year's answer differs.
      ["Number&Street:", "Town:", "Zipcode:", "OtherDependents", "YouBlind"],
      ["L4"],
    ],
  ])(
    "%s: carries the filers, their address and who they are, and nothing else",
    (formId, example, blank, first, last, left) => {
      const template = releaseFile(blank);
      const schema = formSchema(template);
      const result = carryOver(
        template,
        schema,
        formId,
        lastYearValues(previousReleaseFile(example)),
      );
      expect(result.carried.slice(0, first.length)).toEqual(first);
      expect(result.carried.slice(-last.length)).toEqual(last);
      expect(result.left).toEqual(left);
      // Every field but the carried ones keeps its value, lists included.
      const valuesOf = (text: string) =>
        readReturn(text, schema)
          .filter((field) => !result.carried.includes(field.key))
          .map((field) => [field.key, field.value, field.list?.lines.map((line) => line.value)]);
      expect(valuesOf(result.text)).toEqual(valuesOf(template));
    },
  );
});
