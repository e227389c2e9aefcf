import { describe, expect, it } from "vitest";

import { findForm } from "../catalog";
import { carryValues } from "./carry-values";
import { linksInto, type FormLink } from "./form-links";
import {
  filledOlder,
  formStandings,
  ownPrint,
  readsPrint,
  runRecord,
  type FormState,
  type Standing,
} from "./form-standing";
import { identityLinks } from "./identity-links";
import { resultsName } from "./return-folder";

type LinksOf = (form: FormState) => readonly FormLink[];

const intoForm: LinksOf = (form) => linksInto(form.formId);

function formState(formId: string, text: string, more: Partial<FormState> = {}): FormState {
  return {
    formId,
    text,
    resultsText: null,
    resultsPath: resultsName(findForm(formId).defaultFileName),
    schema: null,
    blank: false,
    fileModified: null,
    resultsModified: null,
    filledModified: null,
    unsaved: false,
    record: undefined,
    ...more,
  };
}

/** A return whose forms are carried into and computed as the program does, one step at a time. */
class TestReturn {
  readonly forms = new Map<string, FormState>();

  constructor(private readonly linksOf: LinksOf = intoForm) {}

  add(formId: string, text: string, more: Partial<FormState> = {}): this {
    this.forms.set(formId, formState(formId, text, more));
    return this;
  }

  form(formId: string): FormState {
    const form = this.forms.get(formId);
    if (form === undefined) throw new Error(`no ${formId} in the return`);
    return form;
  }

  /** Carries the sources' values into the form's text, keeping what was carried. */
  carry(formId: string): this {
    const form = this.form(formId);
    const lastCarried = form.record?.lastCarried ?? {};
    const carrying = carryValues(form.text, null, this.linksOf(form), this.forms, lastCarried);
    const record = { ...form.record, lastCarried: carrying.carried };
    this.forms.set(formId, { ...form, text: carrying.text, record });
    return this;
  }

  /** Carries into the form and computes it, its solver printing `resultsText`. */
  run(formId: string, resultsText: string): this {
    this.carry(formId);
    const form = this.form(formId);
    const run = runRecord(form.text, null, this.linksOf(form), this.forms);
    const record = { lastCarried: form.record?.lastCarried ?? {}, run };
    this.forms.set(formId, { ...form, resultsText, record });
    return this;
  }

  /** A run that failed: its results stay, the record says why. */
  fail(formId: string, message: string): this {
    const form = this.form(formId);
    this.forms.set(formId, {
      ...form,
      record: { lastCarried: {}, ...form.record, failed: message },
    });
    return this;
  }

  /** The filer's edit of a form's text. */
  edit(formId: string, from: string, to: string): this {
    const form = this.form(formId);
    if (!form.text.includes(from)) throw new Error(`no ${from} in ${formId}`);
    this.forms.set(formId, { ...form, text: form.text.replace(from, to) });
    return this;
  }

  standings(): Record<string, Standing> {
    return Object.fromEntries(formStandings(this.forms, this.linksOf));
  }
}

const SCHED_C = "Title: 1040 Schedule C\nYourName: \nL1  5000 ;\nL30 ;\n";
const SCHED_SE = "Title: 1040 Schedule SE\nL2 ;\nL5a ;\n";
const FEDERAL =
  "Title: US Federal 1040\nYour1stName: Ann\nYourLastName: Lee\nL1a  50000 ;\n" +
  "S1_3 ;\nS1_15 ;\nS2_4 ;\nS1_13 ;\nL13a ;\nL19 ;\n";
const OREGON = "Title: Oregon Form OR-40\nFileName1040: \nL8  ;\n";
const FORM_8995 = "Title: 2025 Form 8995\nFileName1040 \nFileNameSchC \nL3 ;\n";

const C_RESULTS = "L29 = 2028.03\nL31 = 1578.03  Net Profit (loss)\n";
const SE_RESULTS = "L6 = 1457.36\nL12 = 288.35\nL13 = 144.18\n";
const FEDERAL_RESULTS =
  "L11a = 51433.85\nL12 = 15750.00\nL13b = 0.00\nS1_3 = 1578.03\nL15 = 35683.85\n";

/** Schedule C, Schedule SE, the 1040 and Oregon's return, each computed in turn. */
function chain(): TestReturn {
  return new TestReturn()
    .add("us-1040-sched-c", SCHED_C)
    .add("us-1040-sched-se", SCHED_SE)
    .add("us-1040", FEDERAL)
    .add("or-40", OREGON)
    .run("us-1040-sched-c", C_RESULTS)
    .run("us-1040-sched-se", SE_RESULTS)
    .run("us-1040", FEDERAL_RESULTS)
    .run("or-40", "L7 = 51,434\n");
}

const computed: Standing = { kind: "computed" };
const outOfDate = (because: string): Standing => ({ kind: "out-of-date", because });

describe("formStandings down a chain of forms", () => {
  it("holds every form computed in order computed", () => {
    const standings = chain().standings();
    expect(standings).toEqual({
      "us-1040-sched-c": computed,
      "us-1040-sched-se": computed,
      "us-1040": computed,
      "or-40": computed,
    });
  });

  it("puts a changed form and every form below it out of date because of it", () => {
    const standings = chain().edit("us-1040-sched-c", "L1  5000", "L1  6000").standings();
    expect(standings).toEqual({
      "us-1040-sched-c": outOfDate("us-1040-sched-c"),
      "us-1040-sched-se": outOfDate("us-1040-sched-c"),
      "us-1040": outOfDate("us-1040-sched-c"),
      "or-40": outOfDate("us-1040-sched-c"),
    });
  });

  it("leaves the forms above a changed one computed", () => {
    const standings = chain().edit("us-1040-sched-se", "L5a ;", "L5a 300 ;").standings();
    expect(standings["us-1040-sched-c"]).toEqual(computed);
    expect(standings["us-1040-sched-se"]).toEqual(outOfDate("us-1040-sched-se"));
    expect(standings["us-1040"]).toEqual(outOfDate("us-1040-sched-se"));
    expect(standings["or-40"]).toEqual(outOfDate("us-1040-sched-se"));
  });

  it("holds forms computed again after a change computed", () => {
    const standings = chain()
      .edit("us-1040-sched-c", "L1  5000", "L1  6000")
      .run("us-1040-sched-c", "L31 = 2578.03\n")
      .run("us-1040-sched-se", SE_RESULTS)
      .run("us-1040", FEDERAL_RESULTS)
      .run("or-40", "L7 = 51,434\n")
      .standings();
    expect(Object.values(standings)).toEqual([computed, computed, computed, computed]);
  });

  it("puts a form whose run failed as failed, and its readers out of date because of it", () => {
    const standings = chain()
      .fail("us-1040-sched-se", "ERROR1: Found 'L3' when expecting 'L2'")
      .standings();
    expect(standings).toEqual({
      "us-1040-sched-c": computed,
      "us-1040-sched-se": { kind: "failed", message: "ERROR1: Found 'L3' when expecting 'L2'" },
      "us-1040": outOfDate("us-1040-sched-se"),
      "or-40": outOfDate("us-1040-sched-se"),
    });
  });

  it("names a value still to be carried: the source recomputed, the field holds the last carried", () => {
    const standings = chain()
      .edit("us-1040-sched-c", "L1  5000", "L1  6000")
      .run("us-1040-sched-c", "L31 = 2578.03\n")
      .standings();
    expect(standings["us-1040-sched-c"]).toEqual(computed);
    // Schedule SE and the 1040 still hold 1578.03; Oregon reads the 1040's results.
    expect(standings["us-1040-sched-se"]).toEqual(outOfDate("us-1040-sched-c"));
    expect(standings["us-1040"]).toEqual(outOfDate("us-1040-sched-c"));
    expect(standings["or-40"]).toEqual(outOfDate("us-1040-sched-c"));
  });

  it("names the value carried since the run: the field no longer holds what the run read", () => {
    const chained = chain()
      .edit("us-1040-sched-c", "L1  5000", "L1  6000")
      .run("us-1040-sched-c", "L31 = 2578.03\n")
      .carry("us-1040");
    expect(chained.standings()["us-1040"]).toEqual(outOfDate("us-1040-sched-c"));
  });

  it("leaves a form computed whose field the filer typed, however its source changes", () => {
    const standings = chain()
      .edit("us-1040", "S1_3 1578.03 ;", "S1_3 900 ;")
      .run("us-1040", FEDERAL_RESULTS)
      .run("or-40", "L7 = 51,434\n")
      .edit("us-1040-sched-c", "L1  5000", "L1  6000")
      .run("us-1040-sched-c", "L31 = 2578.03\n")
      .run("us-1040-sched-se", SE_RESULTS)
      .standings();
    expect(standings["us-1040"]).toEqual(computed);
    expect(standings["or-40"]).toEqual(computed);
  });

  it("puts a form out of date because of itself when the filer types into a linked field", () => {
    const standings = chain().edit("us-1040", "S1_3 1578.03 ;", "S1_3 900 ;").standings();
    expect(standings["us-1040"]).toEqual(outOfDate("us-1040"));
    expect(standings["or-40"]).toEqual(outOfDate("us-1040"));
    expect(standings["us-1040-sched-c"]).toEqual(computed);
  });

  it("notices a change in the second field of a key the form has twice", () => {
    const text = "Title: US Federal 1040\nL4a ;\nRollover  No\nL5a ;\nRollover  No\nL6a ;\n";
    const once = new TestReturn().add("us-1040", text).run("us-1040", FEDERAL_RESULTS);
    const changed = once.edit("us-1040", "L5a ;\nRollover  No", "L5a ;\nRollover  Yes");
    expect(changed.standings()["us-1040"]).toEqual(outOfDate("us-1040"));
  });

  it("leaves a note's change out: the solver does not read it", () => {
    const standings = chain()
      .edit("us-1040", "L1a  50000 ;", "L1a  50000 ; { W-2 of Acme }")
      .standings();
    expect(standings["us-1040"]).toEqual(computed);
  });
});

describe("formStandings around a loop", () => {
  const passOne = FEDERAL_RESULTS;
  // The second pass takes the deduction; the lines Form 8995 reads stay as they were.
  const passTwo = FEDERAL_RESULTS.replace("L15 = 35683.85", "L13a = 409.37\nL15 = 35274.48");

  function household(): TestReturn {
    return new TestReturn()
      .add("us-1040", FEDERAL)
      .add("form-8995", FORM_8995)
      .run("us-1040", passOne)
      .run("form-8995", "L15 = 409.37\n");
  }

  it("holds the 1040 out of date because of Form 8995 until its second pass", () => {
    expect(household().standings()).toEqual({
      "us-1040": outOfDate("form-8995"),
      "form-8995": outOfDate("form-8995"),
    });
  });

  it("holds both forms computed once the second pass settles the loop", () => {
    const settled = household().run("us-1040", passTwo);
    expect(settled.form("us-1040").text).toContain("L13a 409.37 ;");
    expect(settled.standings()).toEqual({ "us-1040": computed, "form-8995": computed });
  });

  it("puts Form 8995 out of date when the second pass changes a line it reads", () => {
    const unsettled = household().run(
      "us-1040",
      passTwo.replace("L12 = 15750.00", "L12 = 16000.00"),
    );
    // The 1040 waits on Form 8995, which waits on the 1040's new lines.
    expect(unsettled.standings()).toEqual({
      "us-1040": outOfDate("us-1040"),
      "form-8995": outOfDate("us-1040"),
    });
  });

  it("ends the rounds when both forms of a loop are out of date", () => {
    const standings = household()
      .run("us-1040", passTwo)
      .edit("us-1040", "L1a  50000", "L1a  60000")
      .standings();
    expect(standings).toEqual({
      "us-1040": outOfDate("us-1040"),
      "form-8995": outOfDate("us-1040"),
    });
  });
});

describe("formStandings of forms without results or records", () => {
  it.each<[string, boolean, Partial<FormState>, Standing]>([
    ["a blank form", true, {}, { kind: "not-started" }],
    ["a filled form never computed", false, {}, { kind: "not-computed" }],
    [
      "a failed first run",
      false,
      { record: { lastCarried: {}, failed: "rc=1" } },
      { kind: "failed", message: "rc=1" },
    ],
  ])("%s", (_, blank, more, expected) => {
    const forms = new Map([["us-1040", formState("us-1040", FEDERAL, { blank, ...more })]]);
    expect(formStandings(forms, intoForm).get("us-1040")).toEqual(expected);
  });

  // Results computed outside the program: only the files' times tell.
  it.each<[number | null, number | null, boolean, Standing]>([
    [1000, 2000, false, computed],
    [2000, 2000, false, computed],
    [3000, 2000, false, outOfDate("us-1040")],
    [1000, 2000, true, outOfDate("us-1040")],
    [null, 2000, false, computed],
    [3000, null, false, computed],
  ])(
    "file written %s, results %s, unsaved %s",
    (fileModified, resultsModified, unsaved, expected) => {
      const form = formState("us-1040", FEDERAL, {
        resultsText: FEDERAL_RESULTS,
        fileModified,
        resultsModified,
        unsaved,
      });
      expect(formStandings(new Map([["us-1040", form]]), intoForm).get("us-1040")).toEqual(
        expected,
      );
    },
  );

  it("does not pass a source's standing down when the source was never computed", () => {
    const standings = chain().add("us-1040-sched-c", SCHED_C).standings();
    expect(standings["us-1040-sched-c"]).toEqual({ kind: "not-computed" });
    expect(standings["us-1040-sched-se"]).toEqual(computed);
  });
});

describe("formStandings with the filer's identity carried", () => {
  const withIdentity: LinksOf = (form) => [
    ...linksInto(form.formId),
    ...identityLinks(form.formId, new Set(["YourName:"])),
  ];

  function named(): TestReturn {
    return new TestReturn(withIdentity)
      .add("us-1040-sched-c", SCHED_C)
      .add("us-1040-sched-se", SCHED_SE)
      .add("us-1040", FEDERAL)
      .run("us-1040-sched-c", C_RESULTS)
      .run("us-1040-sched-se", SE_RESULTS)
      .run("us-1040", FEDERAL_RESULTS);
  }

  // Schedule C reads the 1040's text, never its results.
  it("leaves a form that takes only the 1040's names computed when the 1040 is out of date", () => {
    const standings = named().edit("us-1040-sched-se", "L5a ;", "L5a 300 ;").standings();
    expect(standings["us-1040"]).toEqual(outOfDate("us-1040-sched-se"));
    expect(standings["us-1040-sched-c"]).toEqual(computed);
  });

  it("puts the form out of date because of the 1040 once a changed name is carried in", () => {
    const renamed = named().edit("us-1040", "YourLastName: Lee", "YourLastName: Park");
    expect(renamed.form("us-1040-sched-c").text).toContain("YourName: Ann Lee");
    const carried = renamed.carry("us-1040-sched-c");
    expect(carried.form("us-1040-sched-c").text).toContain("YourName: Ann Park");
    expect(carried.standings()["us-1040-sched-c"]).toEqual(outOfDate("us-1040"));
  });
});

describe("ownPrint and readsPrint", () => {
  const text = "Title: t\nS1_3  1578.03 ;\nL1a  100 ;\n";

  it("changes with a value no link fills, and with none other", () => {
    const linked = new Set(["S1_3"]);
    const before = ownPrint(text, null, linked);
    expect(ownPrint(text.replace("1578.03", "99"), null, linked)).toBe(before);
    expect(ownPrint(text.replace("100", "101"), null, linked)).not.toBe(before);
    expect(ownPrint(text.replace("100 ;", "100 ; { note }"), null, linked)).toBe(before);
  });

  it("changes with the lines a reader takes, and with none other", () => {
    const results = "L11a = 100.00  AGI\nL12 = 50.00\nL15 = 50.00\n";
    const before = readsPrint(results, ["L11a", "L12"]);
    expect(readsPrint(results.replace("L15 = 50.00", "L15 = 40.00"), ["L11a", "L12"])).toBe(before);
    expect(readsPrint(results.replace("  AGI", "  Adjusted"), ["L11a", "L12"])).toBe(before);
    expect(readsPrint(results.replace("L12 = 50.00", "L12 = 60.00"), ["L11a", "L12"])).not.toBe(
      before,
    );
    expect(readsPrint(results.replace("L12 = 50.00\n", ""), ["L11a", "L12"])).not.toBe(before);
  });
});

describe("runRecord", () => {
  it("keeps each linked field's value and a print of each results file read", () => {
    const forms = new Map([
      ["us-1040", formState("us-1040", FEDERAL, { resultsText: FEDERAL_RESULTS })],
      ["us-1040-sched-c", formState("us-1040-sched-c", SCHED_C)],
    ]);
    const text = "Title: 2025 Form 8995\nFileName1040 US_1040_2025_out.txt\nFileNameSchC \nL3 ;\n";
    const record = runRecord(text, null, linksInto("form-8995"), forms);
    expect(record.linkedAtRun).toEqual({
      FileName1040: "US_1040_2025_out.txt",
      FileNameSchC: "",
    });
    // Schedule C has no results to read from.
    expect(Object.keys(record.reads)).toEqual(["us-1040:file>form-8995:FileName1040"]);
    expect(record.reads["us-1040:file>form-8995:FileName1040"]).toBe(
      readsPrint(FEDERAL_RESULTS, ["L11a", "L12", "L13b", "S1_3", "S1_15", "S1_16", "S1_17"]),
    );
  });
});

describe("filledOlder", () => {
  it.each<[number | null, number | null, boolean]>([
    [1000, 2000, true],
    [2000, 2000, false],
    [3000, 2000, false],
    [null, 2000, false],
    [1000, null, false],
  ])("filled forms written %s, results %s: %s", (filledModified, resultsModified, expected) => {
    expect(filledOlder(formState("us-1040", FEDERAL, { filledModified, resultsModified }))).toBe(
      expected,
    );
  });
});
