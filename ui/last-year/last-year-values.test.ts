import { describe, expect, it } from "vitest";

import { formSchema, readReturn } from "../template";
import { lastYearText, lastYearValues, sameComment } from "./last-year-values";

const LAST_YEAR = [
  "Title:  US Federal 1040 Tax Form - 2024",
  "Status  Married/Joint  { Single, Married/Joint }",
  "L1a     20267.70  { Wages }",
  "\t28188.53\t { Spouse's }",
  "\t\t;",
  "L2b    ;",
  "L3a  70.90 ;",
  " Your1stName:\tFred, D.",
  " Apt#:\t",
  " Spouse1stName:\tSarah\t{ Leave blank if Single }",
  " Your1stName:\tSomeone else",
  "Born?\tN\t{ Born before January 2, 1960 ? }",
  "CkDep1_ChildTxCrd:\tYes\t{ (answer: Yes, No) }",
  "Fmethod:\tCash\t{ (answer: Cash, Accrual, Other) }",
].join("\n");

describe("lastYearValues", () => {
  const values = lastYearValues(LAST_YEAR);

  it("reads single values with their notes, and lists with each value's note", () => {
    expect(values.get("Status")).toEqual({
      key: "Status",
      list: false,
      values: [{ value: "Married/Joint", note: "Single, Married/Joint" }],
    });
    expect(values.get("L1a")).toEqual({
      key: "L1a",
      list: true,
      values: [
        { value: "20267.70", note: "Wages" },
        { value: "28188.53", note: "Spouse's" },
      ],
    });
    expect(values.get("L3a")?.values).toEqual([{ value: "70.90", note: "" }]);
  });

  it("keeps keys without values, with none, and the first values of a repeated key", () => {
    expect(values.get("L2b")).toEqual({ key: "L2b", list: true, values: [] });
    expect(values.get("Apt#:")).toEqual({ key: "Apt#:", list: false, values: [] });
    expect(values.get("Your1stName:")?.values).toEqual([{ value: "Fred, D.", note: "" }]);
    expect([...values.keys()]).toEqual([
      "Status",
      "L1a",
      "L2b",
      "L3a",
      "Your1stName:",
      "Apt#:",
      "Spouse1stName:",
      "Born?",
      "CkDep1_ChildTxCrd:",
      "Fmethod:",
    ]);
  });
});

describe("sameComment", () => {
  it.each([
    ["Were you born before January 2, 1960 ?", "Were you born before  January 2, 1961 ?", true],
    ["Wages", "wages", false],
    ["Spouse's", "", false],
    ["Line 16 of 2024", "Line 17 of 2025", true],
  ])("%j and %j: %s", (a, b, same) => {
    expect(sameComment(a, b)).toBe(same);
  });
});

describe("lastYearValues of a return's capital gains", () => {
  const text = [
    "Title:  US Federal 1040 Tax Form - 2024",
    "CapGains-B/E",
    "   100   1-1-1980   { IBM }",
    "   1000  2-2-2024",
    "\t~\t~",
    "",
    "   8000  12-24-1980 { SNA }",
    "   ~     ~",
    "\t~\t~",
    "\t;",
    "CapGains-C/F",
    "   900   1-1-1980   { MSFT }",
    "   9000  2-2-2024",
    "\t~\t~",
    "\t;",
  ].join("\n");

  it("leave out the lots sold by the end of the year, and count them", () => {
    const values = lastYearValues(text, 2024);
    expect(values.get("CapGains-B/E")).toEqual({
      key: "CapGains-B/E",
      list: true,
      values: [
        { value: "8000  12-24-1980", note: "SNA" },
        { value: "~     ~", note: "" },
        { value: "~\t~", note: "" },
      ],
      soldLots: 1,
    });
    expect(values.get("CapGains-C/F")).toMatchObject({ values: [], soldLots: 1 });
    expect(lastYearText(values.get("CapGains-C/F")!)).toBe(
      "Last year: 1 lot sold, nothing to carry",
    );
    expect(lastYearText(values.get("CapGains-B/E")!)).toBe(
      "Last year: 8000  12-24-1980 (SNA); ~     ~; ~\t~; and 1 lot sold",
    );
  });

  it("keep every lot of a year not yet over", () => {
    expect(lastYearValues(text, 2023).get("CapGains-C/F")?.values).toHaveLength(3);
    expect(lastYearValues(text).get("CapGains-C/F")?.soldLots).toBeUndefined();
  });
});

describe("lastYearText", () => {
  const values = lastYearValues(LAST_YEAR);
  const template = [
    "Title:  US Federal 1040 Tax Form - 2025",
    "Status  Single  { Single, Married/Joint }",
    "{ -- Wages -- }",
    "L1a",
    "\t;",
    "L3a  ;",
    " Spouse1stName:\t{ Leave blank if Single }",
    " Your1stName:\t",
    "Born?\t\t{ Born before January 2, 1961 ? }",
    "CkDep1_ChildTxCrd:\t\t{ Child tax credit? (answer: Yes, No) }",
    "{ Accounting method: }",
    "Fmethod:\t\t{ (answer: Cash, Accrual, Other) }",
  ].join("\n");
  const fields = readReturn(template, formSchema(template));
  const field = (key: string) => fields.find((candidate) => candidate.key === key) ?? null;

  it.each([
    ["L1a", null, "Last year: 20267.70 (Wages); 28188.53 (Spouse's)"],
    // The note that only repeats the field's description is not shown again.
    ["L1a", "L1a", "Last year: 20267.70; 28188.53 (Spouse's)"],
    ["L3a", "L3a", "Last year: 70.90"],
    ["L2b", null, "Last year: blank"],
    ["Apt#:", null, "Last year: blank"],
    ["Your1stName:", "Your1stName:", "Last year: Fred, D."],
    // A single value's note that its new line already says is left out; another is shown.
    ["Spouse1stName:", "Spouse1stName:", "Last year: Sarah"],
    ["Born?", "Born?", "Last year: N"],
    ["Born?", null, "Last year: N (Born before January 2, 1960 ?)"],
    ["Spouse1stName:", null, "Last year: Sarah (Leave blank if Single)"],
    ["Status", "Status", "Last year: Married/Joint"],
    // Beside a yes/no field, last year's answer alone, not the answers its comment listed.
    ["CkDep1_ChildTxCrd:", "CkDep1_ChildTxCrd:", "Last year: Yes"],
    ["CkDep1_ChildTxCrd:", null, "Last year: Yes ((answer: Yes, No))"],
    // A note that only lists the answers the description ends with.
    ["Fmethod:", "Fmethod:", "Last year: Cash"],
  ])("%s beside %s: %s", (key, fieldKey, expected) => {
    const entry = values.get(key);
    if (entry === undefined) throw new Error(`no entry for ${key}`);
    expect(lastYearText(entry, fieldKey === null ? null : field(fieldKey))).toBe(expected);
  });
});
