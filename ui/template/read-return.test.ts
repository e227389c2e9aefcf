import { describe, expect, it } from "vitest";

import { releaseAvailable, releaseFile, releaseFormFiles } from "../test/release";
import { commentStates } from "./comment-state";
import { formSchema } from "./form-schema";
import { scanLine } from "./line-scan";
import { parseTemplate } from "./parse-template";
import { readReturn } from "./read-return";
import type { ReturnField } from "./return-field";
import { splitLines } from "./text-rules";

const TEMPLATE = [
  "Title:  Small Return 2025",
  "{ --- Income --- }",
  "Status   { Single, Married/Joint }",
  "{ -- Wages from W-2 forms -- }",
  "L1a",
  "\t\t;",
  "L1b\t\t; { Tips }",
  "CapGains-A/D\t{ Sales }",
  "\t;",
  "Name:\t",
  "",
].join("\n");
const SCHEMA = formSchema(TEMPLATE);

function field(fields: ReturnField[], key: string): ReturnField {
  const found = fields.find((candidate) => candidate.key === key);
  if (found === undefined) throw new Error(`no field ${key}`);
  return found;
}

function rowValues(found: ReturnField): string[] {
  const list = found.list;
  if (list === null) throw new Error(`${found.key} has no list`);
  return [list.keyLine, ...list.lines].filter((line) => line.words.length > 0).map((l) => l.value);
}

describe("formSchema", () => {
  it("knows a template's keys and which of them close a list with ;", () => {
    expect([...SCHEMA.keys]).toEqual(["Status", "L1a", "L1b", "CapGains-A/D", "Name:"]);
    expect([...SCHEMA.listKeys]).toEqual(["L1a", "L1b", "CapGains-A/D"]);
  });

  it("does not take a ; inside a comment, even one over several lines, for a list's end", () => {
    const schema = formSchema("A1 { one; two }\nA2 { three\n ; four }\nA3\n;\n");
    expect([...schema.listKeys]).toEqual(["A3"]);
  });
});

describe("readReturn", () => {
  it("gives each list key the lines that carry its further values, up to its ;", () => {
    const text = [
      "Title: Mine",
      "L1a     20267.70        { Wages }",
      "\t28188.53\t { Spouse's }        ",
      "\t\t;",
      "L1b  10  ; { Tips }",
    ].join("\n");
    const fields = readReturn(text, SCHEMA);
    const wages = field(fields, "L1a");
    expect(rowValues(wages)).toEqual(["20267.70", "28188.53"]);
    expect(wages.list?.lines[0]).toMatchObject({ note: "Spouse's", indent: "\t", closes: false });
    expect(wages.list?.closeLineIndex).toBe(3);
    expect(field(fields, "L1b").list).toMatchObject({ closeLineIndex: 4, lines: [] });
  });

  it("never takes a value line that starts with a letter for a field", () => {
    const text = [
      "CapGains-A/D\t{ Sales }",
      "\t-3658.22\t1-15-19\t{ 100 Shares XOM }",
      "\t4209.95\t12-25-21",
      "\tB\t\t12.34",
      "\t;",
      "Name: Fred",
    ].join("\n");
    const fields = readReturn(text, SCHEMA);
    expect(fields.map((found) => found.key)).toEqual(["CapGains-A/D", "Name:"]);
    expect(rowValues(field(fields, "CapGains-A/D"))).toEqual([
      "-3658.22\t1-15-19",
      "4209.95\t12-25-21",
      "B\t\t12.34",
    ]);
  });

  it("ends a list that lost its ; at the next key of the form, and says it has none", () => {
    const text = "L1a 100\n 200\nL1b 5 ;\n";
    const fields = readReturn(text, SCHEMA);
    expect(fields.map((found) => found.key)).toEqual(["L1a", "L1b"]);
    expect(rowValues(field(fields, "L1a"))).toEqual(["100", "200"]);
    expect(field(fields, "L1a").list?.closeLineIndex).toBeNull();
  });

  it("shows no field for a line whose key the form does not have, such as a pragma", () => {
    const text = "Round_to_Whole_Dollars\nStatus Single\nL1a 1 ;\nL1b 2 ;\nName: x\n";
    expect(readReturn(text, SCHEMA).map((found) => found.key)).toEqual([
      "Status",
      "L1a",
      "L1b",
      "Name:",
    ]);
  });

  it("reads from the text alone when the template is of another form", () => {
    const text = "Other 1\nL9 5\n 6\n ;\nB 7\n";
    const fields = readReturn(text, SCHEMA);
    expect(fields.map((found) => found.key)).toEqual(["Other", "L9", "B"]);
    expect(rowValues(field(fields, "L9"))).toEqual(["5", "6"]);
    expect(field(fields, "Other").list).toBeNull();
  });

  it("reads from the text alone without a template: a list runs to its ;", () => {
    const text = "Status Single\nCapGains-A/D\n 100 1-1-20\n B 5\n ;\nL2 3 ;\n";
    const fields = readReturn(text, null);
    expect(fields.map((found) => found.key)).toEqual(["Status", "CapGains-A/D", "L2"]);
    expect(field(fields, "Status").list).toBeNull();
    expect(rowValues(field(fields, "CapGains-A/D"))).toEqual(["100 1-1-20", "B 5"]);
  });

  it("reads values after a comment and skips lines inside a comment over several lines", () => {
    const text = [
      "L1a\t{ -30 SPX }\t1-2-23\t02-10-24",
      "\t{ a note over",
      "\t  two lines ; 99 }",
      "\t1000\t1100 ;",
    ].join("\n");
    const wages = field(readReturn(text, SCHEMA), "L1a");
    expect(wages.value).toBe("");
    expect(rowValues(wages)).toEqual(["1-2-23\t02-10-24", "1000\t1100"]);
    expect(wages.list?.keyLine.note).toBe("-30 SPX");
    expect(wages.list?.closeLineIndex).toBe(3);
  });

  it("describes a field without a comment by the sub-heading above it, shared by its group", () => {
    const text = [
      "{ --- Income --- }",
      "{ -- Wages from W-2 forms -- }",
      "L1a",
      "\t\t;",
      "",
      "   { Your Address }",
      "Status   Single",
      "Name:  Fred",
      "",
      "L1b 1 ; { Tips }",
      "CapGains-A/D\t{ a comment",
      "  that ends here }",
    ].join("\n");
    const fields = readReturn(text, null);
    expect(fields.map((found) => [found.key, found.description])).toEqual([
      ["L1a", "Wages from W-2 forms"],
      ["Status", "Your Address"],
      ["Name:", "Your Address"],
      ["L1b", "Tips"],
      ["CapGains-A/D", "a comment that ends here"],
    ]);
  });

  it.each([
    [
      "after a ;",
      "L5  8,760\t; { If you started\n see instructions; enter 8,760 }\nL6 ;",
      "If you started see instructions; enter 8,760",
    ],
    [
      "after a closed comment",
      "L5 { Days } ; { used\n for daycare }\nL6 ;",
      "Days used for daycare",
    ],
    ["over three lines", "L5 ; {--- one\n two\n three ---}\nL6 ;", "one two three"],
    ["that nothing closes", "L5 ; { Hours\n used", ""],
  ])("describes a field by its comment that runs on %s", (_, text, description) => {
    const [l5, l6] = readReturn(text, null);
    expect(l5?.description).toBe(description);
    // The lines the comment runs on are no sub-heading of the key below them.
    expect(l6?.description ?? "").toBe("");
  });

  it("keeps what the template says a field is for when a value's note is written", () => {
    const text = [
      "Title:  Small Return 2025",
      "{ --- Income --- }",
      "Status   Single   { filed jointly last year }",
      "L1a  52000 { Acme Corp }",
      "\t;",
      "L1b  10 ; { Cash tips }",
      "Name:  Fred  { as on the W-2 }",
    ].join("\n");
    expect(readReturn(text, SCHEMA).map((found) => [found.key, found.description])).toEqual([
      ["Status", "Single, Married/Joint"],
      ["L1a", "Wages from W-2 forms"],
      ["L1b", "Tips"],
      ["Name:", "Wages from W-2 forms"],
    ]);
  });

  it("describes a list by the sub-heading above it before its first value's note", () => {
    const text = ["{ -- Taxable interest -- }", "L2b  37.71 { Bank Savings }", "\t;"].join("\n");
    expect(readReturn(text, null)[0]?.description).toBe("Taxable interest");
  });

  it("names the field before a key that occurs twice by its line", () => {
    const schema = formSchema("L4b ;\nRollover\nL5b ;\nRollover\n");
    const fields = readReturn("L4b 1 ;\nRollover Y\nL5b 2 ;\nRollover N\n", schema);
    expect(fields.map((found) => found.follows)).toEqual(["", "Line 4b", "", "Line 5b"]);
  });
});

describe.runIf(releaseAvailable)("readReturn on the release's returns", () => {
  const forms = releaseFormFiles();

  it("reads every template into the fields the line parse finds", () => {
    for (const { template } of forms) {
      const text = releaseFile(template);
      expect(readReturn(text, formSchema(text)).length, template).toBe(parseTemplate(text).length);
    }
  });

  it("shows every value word of every example: none hidden, none left to a field of its own", () => {
    for (const { template, examples } of forms) {
      const schema = formSchema(releaseFile(template));
      for (const example of examples) {
        const text = releaseFile(example);
        const fields = readReturn(text, schema);
        const shown = new Set<number>();
        for (const found of fields) {
          shown.add(found.lineIndex);
          for (const line of found.list?.lines ?? []) shown.add(line.lineIndex);
        }
        const lines = splitLines(text);
        const states = commentStates(lines);
        const hidden = lines.flatMap((line, index) => {
          if (index === 0 || shown.has(index)) return [];
          const words = scanLine(line, 0, states[index] as boolean).words;
          return words.length === 0 ? [] : [`${index + 1}: ${line}`];
        });
        // What is left are the solver's pragmas, which are no fields of the form.
        expect(
          hidden.filter((line) => !/^\d+: \s*(Round_to_Whole_Dollars|MarkupPDF)\b/.test(line)),
          example,
        ).toEqual([]);
      }
    }
  });

  it("gives the US 1040 example the template's 302 fields and all values of its 10 lists", () => {
    const schema = formSchema(releaseFile("US_1040/US_1040_template.txt"));
    const fields = readReturn(releaseFile("US_1040/US_1040_example.txt"), schema);
    expect(fields).toHaveLength(302);
    expect(fields.map((found) => found.key)).not.toContain("B");
    const withFurtherValues = fields
      .filter((found) => found.list?.lines.some((line) => line.words.length > 0))
      .map((found) => found.key);
    expect(withFurtherValues).toEqual([
      "L1a",
      "L2b",
      "L3a",
      "L3b",
      "L25a",
      "L26",
      "CapGains-A/D",
      "CapGains-B/E",
      "CapGains-C/F",
      "A5a",
    ]);
    expect(rowValues(field(fields, "L1a"))).toEqual(["20267.70", "28188.53"]);
    expect(rowValues(field(fields, "L26"))).toEqual(["100", "110", "120", "130"]);
    // The comment on a list's first value is that value's note; the template says what it is for.
    expect(field(fields, "L1a").description).toBe("Wages from W-2 forms Box-1.");
    expect(field(fields, "L1a").list?.keyLine.note).toBe("Wages, salaries, tips (W-2's Box-1).");
    expect(field(fields, "L2b").description).toMatch(/^Taxable Interest/);
    expect(field(fields, "L2b").list?.keyLine.note).toBe("Bank Savings");
  });

  it.each([
    ["PA_40/PA_40_2025_template.txt", "PA_40/PA_40_2025_example.txt"],
    [
      "US_1040_Sched_C/US_1040Sched_C_2025_template.txt",
      "US_1040_Sched_C/US_1040Sched_C_2025_example.txt",
    ],
    ["NJ_1040/NJ_1040_2025_template.txt", "NJ_1040/NJ_1040_2025_example.txt"],
    ["Form_6781/Form_6781_template.txt", "Form_6781/Form_6781_example.txt"],
    ["CA_540/CA_540_2025_template.txt", "CA_540/CA_540_2025_example.txt"],
    ["HSA_Form_8889/HSA_Form_8889_template.txt", "HSA_Form_8889/HSA_Form_8889_example.txt"],
  ])("reads %s's example into as many fields as the template has", (template, example) => {
    const schema = formSchema(releaseFile(template));
    const count = readReturn(releaseFile(template), schema).length;
    expect(readReturn(releaseFile(example), schema)).toHaveLength(count);
  });

  it("gives every field of the US 1040 template a description", () => {
    const text = releaseFile("US_1040/US_1040_template.txt");
    const fields = readReturn(text, formSchema(text));
    const bare = fields.filter((found) => found.description === "").map((found) => found.key);
    expect(bare).toEqual([]);
    expect(field(fields, "L1a").description).toBe("Wages from W-2 forms Box-1.");
    expect(field(fields, "Apt#:").description).toBe("Your Address");
  });

  it.each([
    [
      "US_1040_Sched_C/US_1040Sched_C_2025_template.txt",
      "GPartic:",
      /^Did you materially participate \? \(answer: Yes, No\)$/,
    ],
    [
      "US_1040_Sched_C/US_1040Sched_C_2025_template.txt",
      "Jfile1099s:",
      /^If yes, will you file 1099's \? \(answer: Yes, No, n\/a\)$/,
    ],
    [
      "Form_2210/Form_2210_template.txt",
      "BoxB",
      /^You request a waiver .* file Form 2210\. \(answer: Yes, No\)$/,
    ],
    [
      "Form_CA_5805/Form_5805_template.txt",
      "Quest3",
      /^Was your California withholding .* dates withheld\? \(answer: Yes, No, N\/A\)$/,
    ],
  ])(
    "describes %s's %s by the question above it and the answers its comment lists",
    (template, key, description) => {
      const text = releaseFile(template);
      expect(field(readReturn(text, formSchema(text)), key).description).toMatch(description);
    },
  );

  it.each([
    [
      "Form_8829/Form_8829_template.txt",
      "L1",
      /^Area used .* storage of inventory or product samples$/,
    ],
    ["Form_8829/Form_8829_template.txt", "L4", /^Multiply days .* used exclusively for business$/],
    [
      "Form_8829/Form_8829_template.txt",
      "L5",
      /^If you started .* see instructions; otherwise, enter 8,760$/,
    ],
    [
      "Form_8829/Form_8829_template.txt",
      "L8",
      /Enter 0 and provide a Schedule C filename for autofill$/,
    ],
    [
      "Form_8812/Form_8812_template.txt",
      "L6",
      /^Number of other dependents, .* under age 17 or who/,
    ],
    [
      "OR_40/OR_40_2025_template.txt",
      "L32",
      /^Oregon surplus \(kicker\)\. .* enter 0 and see line 55$/,
    ],
    [
      "OR_40/OR_40_2025_template.txt",
      "L35",
      /^Estimated tax payments for 2025\. .* by April 15, 2026$/,
    ],
    ["OR_40/OR_40_2025_template.txt", "L48", /^Amount from line 47 .* your 2026 estimated tax$/],
    [
      "OR_40/OR_40_2025_template.txt",
      "L55b",
      /^Complete the kicker worksheet .* This election is irrevocable\.$/,
    ],
  ])("describes %s's %s by its comment over several lines", (template, key, description) => {
    const text = releaseFile(template);
    expect(field(readReturn(text, formSchema(text)), key).description).toMatch(description);
  });
});
