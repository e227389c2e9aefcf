import { describe, expect, it } from "vitest";

import { releaseAvailable, releaseFile, releaseFormFiles } from "../test/release";
import { formSchema } from "./form-schema";
import { readReturn } from "./read-return";
import type { ReturnField } from "./return-field";
import {
  misreadMessage,
  misreadText,
  readsAsText,
  rewriteTextLine,
  solverTextReading,
} from "./text-reading";

// The lines as the release writes them: a blank template of each kind of key.
const TEMPLATE = [
  "Title: Sample",
  "FileName1040\t { File-name of Federal Return output file. Required. }",
  "L1_i_a: \t{ (a) Trade, business, or aggregation name }",
  "L1_i_c  \t; { (c) Qualified business income; provide both filenames for auto calculation }",
  "L1_iii_a:\t; { (a) Trade, business, or aggregation name }",
  " B7b\t\t;\t{ If yes above, name of country. }",
  "CkDep1Dis No { Dependent 1 has a qualifying disability? (answer: Yes, No) }",
  "L43_Deductions:    Standard    {Deductions to use? (answer: Itemized, Standard) }",
  "Status Single { Single, Married/Joint }",
].join("\n");
const SCHEMA = formSchema(TEMPLATE);

/** The field of `key` in the template with its line replaced by `line`. */
function fieldOf(key: string, line?: string): { text: string; field: ReturnField } {
  const lines = TEMPLATE.split("\n");
  const index = lines.findIndex((each) => each.trimStart().startsWith(key));
  if (line !== undefined) lines[index] = line;
  const text = lines.join("\n");
  const field = readReturn(text, SCHEMA).find((each) => each.key === key);
  if (field === undefined) throw new Error(`no field ${key}`);
  return { text, field };
}

describe("readsAsText", () => {
  it.each([
    ["L1_i_a:", true],
    ["L1_iii_a:", true],
    ["FileName1040", true],
    // No colon, and its template gives it a list: values up to ";".
    ["B7b", false],
    ["L1_i_c", false],
    ["CkDep1Dis", false],
    ["L43_Deductions:", false],
    ["Status", false],
  ])("%s: %j", (key, expected) => {
    expect(readsAsText(fieldOf(key).field)).toBe(expected);
  });
});

describe("solverTextReading and misreadText", () => {
  it.each([
    // The release's Form 8995 template: an empty box, and a ";" the solver takes for a name.
    ["L1_iii_a:", undefined, ";", ";"],
    ["L1_i_a:", undefined, "", null],
    ["L1_i_a:", "L1_i_a: \tTweeter\t { (a) name }", "Tweeter", null],
    ["L1_i_a:", "L1_i_a:\tAcme; { (a) name }", "Acme;", "Acme;"],
    ["L1_i_a:", "L1_i_a:\tAcme {x} Inc", "Acme Inc", "Acme Inc"],
    ["L1_i_a:", "L1_i_a:\tAcme {x} ;  ", "Acme ;", "Acme ;"],
    // A comment left open runs on below; nothing more of this line is read.
    ["L1_i_a:", "L1_i_a:\tAcme { runs on ; below", "Acme", null],
    ["L1_i_a:", "L1_i_a:{x}", "", null],
    ["FileName1040", "FileName1040\t; { File-name of Federal Return output file. }", ";", ";"],
    ["B7b", undefined, null, null],
    ["Status", undefined, null, null],
  ])("%s as %j reads %j", (key, line, reading, misread) => {
    const { field } = fieldOf(key, line);
    expect(solverTextReading(field)).toBe(reading);
    expect(misreadText(field)).toBe(misread);
  });
});

describe("misreadMessage", () => {
  it("names what the solver reads", () => {
    expect(misreadMessage(";")).toBe("The solver reads ';' here as a name");
    expect(misreadMessage("Acme;")).toBe("The solver reads 'Acme;' here as a name");
  });
});

describe("rewriteTextLine", () => {
  it.each([
    ["L1_iii_a:", undefined, "", "L1_iii_a:\t  { (a) Trade, business, or aggregation name }"],
    [
      "L1_iii_a:",
      undefined,
      "Acme",
      "L1_iii_a:\tAcme { (a) Trade, business, or aggregation name }",
    ],
    ["L1_i_a:", "L1_i_a:\tAcme {x} Inc ; {y}", "Acme", "L1_i_a:\tAcme {x} {y}"],
    ["L1_i_a:", "L1_i_a:\t;", "", "L1_i_a:\t"],
    // A key with nothing after it makes the solver read the next line: the name gets its gap.
    ["L1_i_a:", "L1_i_a:", "", "L1_i_a:\t"],
    ["L1_i_a:", "L1_i_a:", "Smith; Jones", "L1_i_a:\tSmith; Jones"],
  ])("%s as %j, named %j, becomes %j", (key, line, name, written) => {
    const { text, field } = fieldOf(key, line);
    const after = rewriteTextLine(text, field, name);
    const lines = after.split("\n");
    expect(lines[field.lineIndex]).toBe(written);
    expect(lines.length).toBe(text.split("\n").length);
    const reread = readReturn(after, SCHEMA).find((each) => each.key === key);
    expect(reread && solverTextReading(reread)).toBe(name);
  });
});

describe.runIf(releaseAvailable)("names in the release's returns", () => {
  it("are read as the solver reads them everywhere but Form 8995's third business", () => {
    const misread: string[] = [];
    const names = new Set<string>();
    for (const { template, examples } of releaseFormFiles()) {
      const schema = formSchema(releaseFile(template));
      for (const file of [template, ...examples]) {
        for (const field of readReturn(releaseFile(file), schema)) {
          if (readsAsText(field)) names.add(field.key);
          const reading = misreadText(field);
          if (reading !== null) misread.push(`${file} ${field.key} ${reading}`);
        }
      }
    }
    expect(misread).toEqual(["Form_8995/Form_8995_template.txt L1_iii_a: ;"]);
    for (const key of ["YourName:", "Your1stName:", "FileName1040", "FileNameSchC", "Dep1Code:"]) {
      expect(names, key).toContain(key);
    }
    for (const key of ["B7b", "L1a", "Status", "CkDep1Dis"]) expect(names, key).not.toContain(key);
  });
});
