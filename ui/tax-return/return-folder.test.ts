import { describe, expect, it } from "vitest";

import { FORM_CATALOG } from "../catalog";
import { releaseAvailable, releaseFile } from "../test/release";
import {
  filledName,
  inCatalogOrder,
  mayBeReturnFile,
  resultsName,
  returnForms,
  type FolderText,
} from "./return-folder";

const FEDERAL = "Title:  US Federal 1040 Tax Form - 2025\nStatus  Single\n";
const SCHED_C = "Title:  1040 Schedule C Tax Form - 2025\nYourName:\n";
const OREGON = "Title: Oregon Form OR-40 - 2025\nFileName1040:\n";
const SCHEDULE_1A = "Title:  Fed-1040 Schedule 1-A Tax Form - 2025\n";
const NOTES = "Things to ask the accountant\n";

const file = (name: string, text: string): FolderText => ({ name, text });

describe("returnForms", () => {
  it("finds each form under its own file name", () => {
    const forms = returnForms([
      file("US_1040_2025.txt", FEDERAL),
      file("US_1040Sched_C_2025.txt", SCHED_C),
      file("OR_40_2025.txt", OREGON),
    ]);
    expect(Object.fromEntries(forms)).toEqual({
      "us-1040": "US_1040_2025.txt",
      "us-1040-sched-c": "US_1040Sched_C_2025.txt",
      "or-40": "OR_40_2025.txt",
    });
  });

  it("takes a file under a form's own name with no title line as that form", () => {
    expect(Object.fromEntries(returnForms([file("OR_40_2025.txt", "FileName1040: x\n")]))).toEqual({
      "or-40": "OR_40_2025.txt",
    });
  });

  it("finds a renamed file by its title line", () => {
    const forms = returnForms([
      file("ann 2025 federal.txt", FEDERAL),
      file("business.txt", SCHED_C),
    ]);
    expect(Object.fromEntries(forms)).toEqual({
      "us-1040": "ann 2025 federal.txt",
      "us-1040-sched-c": "business.txt",
    });
  });

  it("gives a file under one form's name whose title names another to that other form", () => {
    const forms = returnForms([file("US_1040_2025.txt", OREGON)]);
    expect(Object.fromEntries(forms)).toEqual({ "or-40": "US_1040_2025.txt" });
  });

  it("prefers the file under the form's own name to one found by its title", () => {
    const forms = returnForms([
      file("A federal copy.txt", FEDERAL),
      file("US_1040_2025.txt", FEDERAL),
      file("Z federal copy.txt", FEDERAL),
    ]);
    expect(forms.get("us-1040")).toBe("US_1040_2025.txt");
    expect(forms.size).toBe(1);
  });

  it("takes the first by name of two renamed files of one form, in whatever order given", () => {
    const files = [
      file("b federal.txt", FEDERAL),
      file("a federal.txt", FEDERAL),
      file("B.txt", FEDERAL),
    ];
    for (const order of [files, [...files].reverse()]) {
      // Names sort by their code points: capitals first.
      expect(returnForms(order).get("us-1040")).toBe("B.txt");
    }
  });

  it("lets a file under another form's name take a form whose own file is not there", () => {
    const forms = returnForms([file("US_1040_2025.txt", OREGON), file("OR_40_2025.txt", OREGON)]);
    expect(Object.fromEntries(forms)).toEqual({ "or-40": "OR_40_2025.txt" });
  });

  it.each([
    ["notes", "notes.txt", NOTES],
    ["a form the catalog lacks", "US_1040_Sched_1-A_2025.txt", SCHEDULE_1A],
    ["an empty file", "empty.txt", ""],
  ])("leaves out %s", (_, name, text) => {
    expect(returnForms([file(name, text)]).size).toBe(0);
  });

  it("gives nothing for an empty folder", () => {
    expect(returnForms([]).size).toBe(0);
  });
});

describe.runIf(releaseAvailable)("returnForms on the release's templates", () => {
  // Read once the suite runs: a skipped suite's body still runs to collect its tests.
  const templates = () =>
    FORM_CATALOG.filter((form) => form.id !== "form-2441").map((form) => ({
      form,
      text: releaseFile(form.templatePath.replace(/^tax_form_files\//, "")),
    }));

  it("finds every catalog form in a folder of templates under their default names", () => {
    const all = templates();
    const forms = returnForms(all.map(({ form, text }) => file(form.defaultFileName, text)));
    for (const { form } of all) expect(forms.get(form.id), form.id).toBe(form.defaultFileName);
    expect(forms.size).toBe(all.length);
  });

  it("finds every catalog form by its title under names of the filer's own", () => {
    const all = templates();
    const forms = returnForms(all.map(({ form, text }) => file(`my ${form.id}.txt`, text)));
    for (const { form } of all) expect(forms.get(form.id), form.id).toBe(`my ${form.id}.txt`);
    expect(forms.size).toBe(all.length);
  });
});

describe("resultsName and filledName", () => {
  it.each([
    ["US_1040_2025.txt", "US_1040_2025_out.txt", "US_1040_2025_out.pdf"],
    ["my return.txt", "my return_out.txt", "my return_out.pdf"],
    ["return.v2.txt", "return.v2_out.txt", "return.v2_out.pdf"],
    ["RETURN", "RETURN_out.txt", "RETURN_out.pdf"],
  ])("%j: results %j, filled %j", (name, results, filled) => {
    expect(resultsName(name)).toBe(results);
    expect(filledName(name)).toBe(filled);
  });
});

describe("mayBeReturnFile", () => {
  it.each([
    ["US_1040_2025.txt", true],
    ["notes.TXT", true],
    ["US_1040_2025_out.txt", false],
    ["US_1040_2025_OUT.TXT", false],
    ["US_1040_2025_out.pdf", false],
    ["US_1040_2025.pdf", false],
    [".quillix-return.json", false],
    ["US_1040_2025.txt~", false],
    ["output.txt", true],
    ["txt", false],
  ])("%j: %s", (name, expected) => {
    expect(mayBeReturnFile(name)).toBe(expected);
  });
});

describe("inCatalogOrder", () => {
  it("gives the forms in the catalog's order, each once, leaving out unknown ids", () => {
    const forms = inCatalogOrder(["or-40", "us-1040-sched-c", "us-1040", "or-40", "unknown"]);
    expect(forms.map((form) => form.id)).toEqual(["us-1040", "us-1040-sched-c", "or-40"]);
  });

  it("gives nothing for no forms", () => {
    expect(inCatalogOrder([])).toEqual([]);
  });
});
