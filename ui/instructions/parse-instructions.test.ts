import { readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";

import { FORM_CATALOG, formInstructionsPath } from "../catalog";
import { readReturn, formSchema } from "../template";
import { realFolder, realFolderReady } from "../test/real-folder";
import {
  asksForInstructions,
  instructionsFor,
  parseInstructions,
  reflowInstructions,
  type FormInstructions,
} from "./parse-instructions";

// Written as the release writes them: a heading, parts opened by their key in brackets, text on
// the key's line or right after the bracket, parts that send the reader to another.
const FILE = [
  "Instructions: ",
  "",
  "[FileName1040:] Enter the path to the Form 1040 output file.",
  "Complete it first.",
  "",
  "[Dep1Code:] Dependent codes are:",
  " SD Biological or adopted child.",
  " SC Stepchild.   ",
  "",
  "[Dep2Code:] See instructions for Dep1Code.",
  "[L18a]If you have net earnings",
  "from self-employment.",
  "[l5] See instructions for L18a above.",
  "[L7] See instructions for Clk17a.",
  "",
  "",
].join("\n");

function parsed(text: string): FormInstructions {
  const instructions = parseInstructions(text);
  if (instructions === null) throw new Error("no instructions");
  return instructions;
}

describe("parseInstructions", () => {
  it("splits the file into its parts, in order, each with its text", () => {
    expect(parsed(FILE)).toEqual({
      intro: "",
      parts: [
        {
          key: "FileName1040:",
          text: "Enter the path to the Form 1040 output file.\nComplete it first.",
        },
        {
          key: "Dep1Code:",
          text: "Dependent codes are:\n SD Biological or adopted child.\n SC Stepchild.",
        },
        { key: "Dep2Code:", text: "See instructions for Dep1Code." },
        { key: "L18a", text: "If you have net earnings\nfrom self-employment." },
        { key: "l5", text: "See instructions for L18a above." },
        { key: "L7", text: "See instructions for Clk17a." },
      ],
    });
  });

  it("keeps what stands before the first part, and reads CR LF line ends", () => {
    const instructions = parsed("Instructions:\r\nRead all of it.\r\n[L1] Wages\r\n");
    expect(instructions.intro).toBe("Read all of it.");
    expect(instructions.parts).toEqual([{ key: "L1", text: "Wages" }]);
  });

  it.each([[""], ["Instructions:\n"], ["Title: a template\nL1 ;\n"], ["[not a key] text"]])(
    "finds no instructions in %j",
    (text) => {
      expect(parseInstructions(text)).toBeNull();
    },
  );
});

describe("instructionsFor", () => {
  const instructions = parsed(FILE);
  it.each([
    ["Dep1Code:", ["Dep1Code:"]],
    // A key matches with or without its colon, in any case.
    ["Dep1Code", ["Dep1Code:"]],
    ["FileName1040", ["FileName1040:"]],
    ["L5", ["l5", "L18a"]],
    ["Dep2Code:", ["Dep2Code:", "Dep1Code:"]],
    // A part that sends the reader to one the file lacks stands alone.
    ["L7", ["L7"]],
    ["L99", []],
  ])("gives %s the parts %j", (key, keys) => {
    expect(instructionsFor(instructions, key).map((part) => part.key)).toEqual(keys);
  });
});

describe("reflowInstructions", () => {
  it.each([
    [
      "Enter the path to the\nForm 1040 output file.",
      "Enter the path to the Form 1040 output file.",
    ],
    ["A paragraph\nof two lines.\n\nAnother.", "A paragraph of two lines.\n\nAnother."],
    ["Codes are:\n SD Child.\n SC Stepchild.", "Codes are:\n SD Child.\n SC Stepchild."],
    [
      "As follows.\n• Form 1040,\nline 3a.\n- Or 1041.",
      "As follows.\n• Form 1040, line 3a.\n- Or 1041.",
    ],
    [
      "Conditions.\n1. You are\nclaiming.\na. Mortgage.",
      "Conditions.\n1. You are claiming.\na. Mortgage.",
    ],
    ["net earnings from self-\nemployment.", "net earnings from self-employment."],
    ["", ""],
  ])("%j becomes %j", (text, reflowed) => {
    expect(reflowInstructions(text)).toBe(reflowed);
  });
});

describe("asksForInstructions", () => {
  it.each([
    ["Enter Dependent 1 code. Click label for code info.", true],
    ["Set to 'Yes' to override. Click label for line help. (answer: Yes, No)", true],
    ["Enter Dependent 2 code", false],
    ["", false],
  ])("%j: %j", (comment, expected) => {
    expect(asksForInstructions(comment)).toBe(expected);
  });
});

describe.runIf(realFolderReady)("the instructions of the ready folder", () => {
  const formdata = join(realFolder, "src/formdata");
  const files = realFolderReady
    ? readdirSync(formdata).filter((file) => file.endsWith("_instructions.dat"))
    : [];

  it("are read into one part per bracketed key of each file", () => {
    expect(files.length).toBeGreaterThan(0);
    for (const file of files) {
      const text = readFileSync(join(formdata, file), "utf8");
      const instructions = parseInstructions(text);
      const opened = text.split("\n").filter((line) => line.startsWith("[")).length;
      expect(instructions?.parts.length, file).toBe(opened);
    }
  });

  it("give every field that asks for them its part, and mostly name the form's own keys", () => {
    for (const file of files) {
      const form = FORM_CATALOG.find(
        (each) => formInstructionsPath(each.id) === `src/formdata/${file}`,
      );
      expect(form, file).toBeDefined();
      if (form === undefined) continue;
      const template = readFileSync(join(realFolder, form.templatePath), "utf8");
      const fields = readReturn(template, formSchema(template));
      const instructions = parsed(readFileSync(join(formdata, file), "utf8"));
      for (const field of fields.filter((each) => asksForInstructions(each.comment))) {
        expect(instructionsFor(instructions, field.key).length, field.key).toBeGreaterThan(0);
      }
      const matched = instructions.parts.filter((part) =>
        fields.some((field) => instructionsFor(instructions, field.key)[0] === part),
      );
      expect(matched.length * 2, file).toBeGreaterThan(instructions.parts.length);
    }
  });

  it("send Oregon 40's Dep1Code, Dep2Code and CkStdDedOverride to their codes and help", () => {
    const instructions = parsed(readFileSync(join(formdata, "OR_40_instructions.dat"), "utf8"));
    const [own] = instructionsFor(instructions, "Dep1Code:");
    expect(own?.text).toMatch(/^Dependent codes are:\n SD Biological or adopted child\./);
    expect(instructionsFor(instructions, "Dep2Code:").map((part) => part.key)).toEqual([
      "Dep2Code:",
      "Dep1Code:",
    ]);
    expect(instructionsFor(instructions, "CkStdDedOverride")[0]?.text).toMatch(
      /standard deduction/,
    );
  });
});
