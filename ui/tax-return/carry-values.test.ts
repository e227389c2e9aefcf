import { beforeAll, describe, expect, it } from "vitest";

import { findForm } from "../catalog";
import { releaseAvailable, releaseFile } from "../test/release";
import { formSchema, readReturn, rewriteFieldLine, type FormSchema } from "../template";
import {
  carryValues,
  fieldValue,
  fieldsByKey,
  valuesOf,
  writeValue,
  type Carrying,
} from "./carry-values";
import { FORM_LINKS, linksInto, type FormLink } from "./form-links";
import { identityLinks } from "./identity-links";
import type { SourceForm } from "./linked-value";
import { resultsName } from "./return-folder";

function link(id: string): FormLink {
  const found = FORM_LINKS.find((row) => row.id === id);
  if (found === undefined) throw new Error(`no link ${id}`);
  return found;
}

const NET_PROFIT = link("us-1040-sched-c:L31>us-1040:S1_3");
const SE_TAX = link("us-1040-sched-se:L12>us-1040:S2_4");

function source(formId: string, resultsText: string | null, text = ""): SourceForm {
  return {
    formId,
    text,
    resultsText,
    resultsPath: resultsName(findForm(formId).defaultFileName),
  };
}

function sourcesOf(...forms: SourceForm[]): Map<string, SourceForm> {
  return new Map(forms.map((form) => [form.formId, form]));
}

const SCHED_C = source("us-1040-sched-c", "L29 = 2028.03\nL31 = 1578.03  Net Profit (loss)\n");

/** The value a key holds in a text, as the reading of a return gives it. */
function valueIn(text: string, schema: FormSchema | null, key: string): string | undefined {
  const field = readReturn(text, schema).find((candidate) => candidate.key === key);
  return field === undefined ? undefined : fieldValue(field);
}

/** The indices of the lines that differ between two texts of as many lines. */
function changedLines(before: string, after: string): number[] {
  const [a, b] = [before.split("\n"), after.split("\n")];
  expect(b.length, "lines added or removed").toBe(a.length);
  return a.flatMap((line, index) => (line === b[index] ? [] : [index]));
}

/** The text with one key's value set as the filer would type it. */
function typed(text: string, schema: FormSchema | null, key: string, value: string): string {
  const field = fieldsByKey(text, schema).get(key);
  if (field === undefined) throw new Error(`no ${key}`);
  const written = writeValue(text, field, value);
  if (written === null) throw new Error(`${key} holds several values`);
  return written;
}

describe("writeValue", () => {
  // Each shape a list's key line takes in the release's templates and in filers' returns.
  it.each<[string, string, string, string]>([
    [
      "an empty list closed on its key line",
      "S1_3\t\t;\t{ Sched C }\n",
      "1578.03",
      "S1_3\t\t1578.03 ;\t{ Sched C }\n",
    ],
    ["a value", "S1_3  900 ;\n", "1578.03", "S1_3  1578.03 ;\n"],
    ["a value against its ;", "S1_3  900;\n", "1578.03", "S1_3  1578.03 ;\n"],
    [
      "a value on a further line",
      "S1_3\n  900  { from C }\n;\n",
      "1578.03",
      "S1_3\n  1578.03  { from C }\n;\n",
    ],
    [
      "a comment and a ; below",
      "L30\t\t { Home office }\n\t\t;\n",
      "2028.03",
      "L30\t\t 2028.03 { Home office }\n\t\t;\n",
    ],
    ["the key alone, ; below", "L30\n;\nL31 ;\n", "2028.03", "L30 2028.03\n;\nL31 ;\n"],
    ["the key against its ;", "L30;\n", "2028.03", "L30 2028.03 ;\n"],
    ["a note with no value", "L30\n  { note }\n;\n", "2028.03", "L30 2028.03\n  { note }\n;\n"],
    ["a value emptied", "S1_3  900 ;  { c }\n", "", "S1_3   ;  { c }\n"],
  ])("into %s", (_, text, value, expected) => {
    const key = text.split(/[\s;]/, 1)[0] as string;
    const field = fieldsByKey(text, null).get(key);
    if (field === undefined) throw new Error(`no ${key}`);
    const written = writeValue(text, field, value);
    expect(written).toBe(expected);
    expect(valueIn(written as string, null, key)).toBe(value);
  });

  it.each([
    ["on several lines", "S1_3\n  900\n  678.03\n;\n"],
    ["on one line", "S1_3  900 678.03 ;\n"],
  ])("leaves a list of several values %s", (_, text) => {
    expect(writeValue(text, fieldsByKey(text, null).get("S1_3")!, "1578.03")).toBeNull();
  });

  it.each<[string, string, string]>([
    ["FileName1040:  { File-name }\nX 1\n", "My Return_out.txt", "My Return_out.txt"],
    ["FileName1040:\nX 1\n", "US_1040_2025_out.txt", "US_1040_2025_out.txt"],
    ["YourName: Old Name\nX 1\n", "Ann Lee", "Ann Lee"],
  ])("sets a single value: %j", (text, value, expected) => {
    const key = text.split(/\s/, 1)[0] as string;
    const written = writeValue(text, fieldsByKey(text, null).get(key)!, value) as string;
    expect(valueIn(written, null, key)).toBe(expected);
    expect(changedLines(text, written)).toEqual([0]);
  });
});

describe("fieldsByKey, fieldValue and valuesOf", () => {
  const text = "Title: t\nRollover  Yes\nL4 100\n   200 { note }\n;\nRollover  No\nName: Ann Lee\n";

  it("keep the first field of a key that occurs twice", () => {
    expect(fieldsByKey(text, null).get("Rollover")?.lineIndex).toBe(1);
  });

  it("read a list's words across its lines, notes left out", () => {
    const values = valuesOf(text, null);
    expect(values("L4")).toBe("100 200");
    expect(values("Name:")).toBe("Ann Lee");
    expect(values("Rollover")).toBe("Yes");
    expect(values("Missing")).toBe("");
  });
});

describe("carryValues on small texts", () => {
  const text = "Title: US 1040\nS1_3  ;\nS2_4  ;\nL9 ;\n";

  it("carries each linked key it has and leaves the text's other keys alone", () => {
    const se = source("us-1040-sched-se", "L12 = 288.35\n");
    const carrying = carryValues(text, null, [NET_PROFIT, SE_TAX], sourcesOf(SCHED_C, se), {});
    expect(carrying.text).toBe("Title: US 1040\nS1_3  1578.03 ;\nS2_4  288.35 ;\nL9 ;\n");
    expect(carrying.carried).toEqual({ S1_3: "1578.03", S2_4: "288.35" });
    expect(carrying.marks.get("S1_3")).toEqual({
      kind: "carried",
      link: NET_PROFIT,
      value: "1578.03",
    });
  });

  it("takes the source's value over the blank template's own, and keeps one the filer chose", () => {
    const status = identityLinks("form-8812", new Set(["Status"]));
    const federal = source("us-1040", null, "Title: US 1040\nStatus  Married/Joint\n");
    const blank = (key: string) => (key === "Status" ? "Single" : "");
    const untouched = "Title: Form 8812\nStatus  Single  { Single, Married/Joint }\n";
    const carried = carryValues(
      untouched,
      null,
      status,
      sourcesOf(federal),
      {},
      new Map(),
      true,
      blank,
    );
    expect(carried.text).toBe(
      "Title: Form 8812\nStatus  Married/Joint { Single, Married/Joint }\n",
    );
    const chosen = untouched.replace("Single ", "Head_of_House ");
    const kept = carryValues(chosen, null, status, sourcesOf(federal), {}, new Map(), true, blank);
    expect(kept.text).toBe(chosen);
    expect(kept.marks.get("Status")?.kind).toBe("differs");
  });

  it("marks nothing for a link into a key the text lacks", () => {
    const carrying = carryValues("Title: x\nL9 ;\n", null, [NET_PROFIT], sourcesOf(SCHED_C), {});
    expect(carrying.marks.size).toBe(0);
    expect(carrying.text).toBe("Title: x\nL9 ;\n");
  });

  it("takes the first of two links into one key", () => {
    const other: FormLink = { ...SE_TAX, id: "other", key: "S1_3" };
    const se = source("us-1040-sched-se", "L12 = 288.35\n");
    const carrying = carryValues(text, null, [NET_PROFIT, other], sourcesOf(SCHED_C, se), {});
    expect(carrying.marks.get("S1_3")?.link).toBe(NET_PROFIT);
    expect(valueIn(carrying.text, null, "S1_3")).toBe("1578.03");
  });

  it.each<[string, SourceForm | undefined, Record<string, string>, Record<string, string>]>([
    ["no results yet", source("us-1040-sched-c", null), {}, {}],
    ["not in the return", undefined, {}, {}],
    // The field still holds what was carried: it stays the source's, to be updated later.
    [
      "no results, last value held",
      source("us-1040-sched-c", null),
      { S1_3: "900" },
      { S1_3: "900" },
    ],
  ])("waits while the source has %s", (_, from, lastCarried, carried) => {
    const held = "Title: US 1040\nS1_3  900 ;\n";
    const carrying = carryValues(
      held,
      null,
      [NET_PROFIT],
      sourcesOf(...(from ? [from] : [])),
      lastCarried,
    );
    expect(carrying.marks.get("S1_3")).toEqual({
      kind: "waiting",
      link: NET_PROFIT,
      why: { kind: "not-computed" },
    });
    expect(carrying.text).toBe(held);
    expect(carrying.carried).toEqual(carried);
  });

  it("updates a value kept through a wait once the source has results", () => {
    const held = "Title: US 1040\nS1_3  900 ;\n";
    const waiting = carryValues(
      held,
      null,
      [NET_PROFIT],
      sourcesOf(source("us-1040-sched-c", null)),
      { S1_3: "900" },
    );
    const carrying = carryValues(
      waiting.text,
      null,
      [NET_PROFIT],
      sourcesOf(SCHED_C),
      waiting.carried,
    );
    expect(valueIn(carrying.text, null, "S1_3")).toBe("1578.03");
    expect(carrying.marks.get("S1_3")?.kind).toBe("carried");
  });

  it("gives the same text and marks when carried again", () => {
    const first = carryValues(text, null, [NET_PROFIT], sourcesOf(SCHED_C), {});
    const again = carryValues(first.text, null, [NET_PROFIT], sourcesOf(SCHED_C), first.carried);
    expect(again.text).toBe(first.text);
    expect(again.carried).toEqual(first.carried);
    expect(again.marks).toEqual(first.marks);
  });
});

describe.runIf(releaseAvailable)("carryValues into the release's templates", () => {
  let federal: string;
  let federalSchema: FormSchema;
  const schemaOf = (formId: string) => formSchema(templateOf(formId));
  const templateOf = (formId: string) =>
    releaseFile(findForm(formId).templatePath.replace(/^tax_form_files\//, ""));

  beforeAll(() => {
    federal = releaseFile("US_1040/US_1040_template.txt");
    federalSchema = formSchema(federal);
  });

  /** Carries into the 1040 and checks that only the key's own line changed. */
  function carryInto1040(
    text: string,
    links: readonly FormLink[],
    sources: Map<string, SourceForm>,
    lastCarried: Record<string, string> = {},
  ): Carrying {
    const carrying = carryValues(text, federalSchema, links, sources, lastCarried);
    const lines = new Set(
      links.map((row) => fieldsByKey(text, federalSchema).get(row.key)?.lineIndex),
    );
    for (const index of changedLines(text, carrying.text)) expect(lines).toContain(index);
    return carrying;
  }

  it("carries Schedule C L31 into the blank S1_3 list", () => {
    const carrying = carryInto1040(federal, [NET_PROFIT], sourcesOf(SCHED_C));
    expect(valueIn(carrying.text, federalSchema, "S1_3")).toBe("1578.03");
    const line = fieldsByKey(federal, federalSchema).get("S1_3")!.lineIndex;
    expect(carrying.text.split("\n")[line]).toBe(
      federal.split("\n")[line]!.replace(";", "1578.03 ;"),
    );
    expect(changedLines(federal, carrying.text)).toEqual([line]);
    expect(carrying.marks.get("S1_3")).toEqual({
      kind: "carried",
      link: NET_PROFIT,
      value: "1578.03",
    });
    expect(carrying.carried).toEqual({ S1_3: "1578.03" });
  });

  it("updates S1_3 while it holds the value last carried", () => {
    const before = typed(federal, federalSchema, "S1_3", "1200.00");
    const carrying = carryInto1040(before, [NET_PROFIT], sourcesOf(SCHED_C), { S1_3: "1200" });
    expect(valueIn(carrying.text, federalSchema, "S1_3")).toBe("1578.03");
    expect(carrying.marks.get("S1_3")?.kind).toBe("carried");
    expect(carrying.carried).toEqual({ S1_3: "1578.03" });
  });

  it.each<[string, string, Record<string, string>]>([
    ["typed by the filer", "900", {}],
    ["typed over the value last carried", "900", { S1_3: "1200" }],
    ["close to the value, but not it", "1578.0", { S1_3: "1200" }],
  ])("keeps an S1_3 %s and marks it differing", (_, value, lastCarried) => {
    const before = typed(federal, federalSchema, "S1_3", value);
    const carrying = carryInto1040(before, [NET_PROFIT], sourcesOf(SCHED_C), lastCarried);
    expect(carrying.text).toBe(before);
    expect(carrying.marks.get("S1_3")).toEqual({
      kind: "differs",
      link: NET_PROFIT,
      value: "1578.03",
    });
    expect(carrying.carried).toEqual({});
  });

  it.each(["1578.030", "1,578.03", "$1578.03"])(
    "leaves an S1_3 of %j, the same amount, as it is",
    (value) => {
      const before = typed(federal, federalSchema, "S1_3", value);
      const carrying = carryInto1040(before, [NET_PROFIT], sourcesOf(SCHED_C));
      expect(carrying.text).toBe(before);
      expect(carrying.marks.get("S1_3")?.kind).toBe("carried");
      expect(carrying.carried).toEqual({ S1_3: "1578.03" });
    },
  );

  it("keeps an S1_3 list of several values even when they add up to the last carried", () => {
    const field = fieldsByKey(federal, federalSchema).get("S1_3")!;
    const lines = federal.split("\n");
    lines[field.lineIndex] = "S1_3\t\t1000.00\t{ first business }";
    lines.splice(field.lineIndex + 1, 0, "\t200.00\t{ second business }", "\t;");
    const before = lines.join("\n");
    const carrying = carryInto1040(before, [NET_PROFIT], sourcesOf(SCHED_C), { S1_3: "1200.00" });
    expect(carrying.text).toBe(before);
    expect(carrying.marks.get("S1_3")?.kind).toBe("differs");
  });

  it("carries the sum of 8889 L16 and L20 into S1_8f", () => {
    const hsa = source("hsa-8889", "L13 = 3760.00\nL16 = 200.00\nL20 = 900.00\nL21 = 90.00\n");
    const links = linksInto("us-1040").filter((row) => row.from === "hsa-8889");
    const carrying = carryInto1040(federal, links, sourcesOf(hsa));
    expect(valueIn(carrying.text, federalSchema, "S1_8f")).toBe("1100.00");
    expect(valueIn(carrying.text, federalSchema, "S1_13")).toBe("3760.00");
    expect(valueIn(carrying.text, federalSchema, "S2_17d")).toBe("90.00");
    // L17b was not printed: the key stays empty, carried as nothing.
    expect(valueIn(carrying.text, federalSchema, "S2_17c")).toBe("");
    expect(carrying.carried).toEqual({
      S1_13: "3760.00",
      S1_8f: "1100.00",
      S2_17c: "",
      S2_17d: "90.00",
    });
    expect(changedLines(federal, carrying.text)).toHaveLength(3);
  });

  it("empties a carried value the source no longer prints", () => {
    const before = typed(federal, federalSchema, "S1_3", "1200.00");
    const noProfit = source("us-1040-sched-c", "L29 = 0.00\n");
    const carrying = carryInto1040(before, [NET_PROFIT], sourcesOf(noProfit), { S1_3: "1200.00" });
    expect(valueIn(carrying.text, federalSchema, "S1_3")).toBe("");
    expect(carrying.carried).toEqual({ S1_3: "" });
  });

  it.each<[string, string, string, string, string]>([
    ["form-8995", "us-1040", "FileName1040", "My Return_out.txt", "My Return_out.txt"],
    ["or-40", "us-1040", "FileName1040:", "My Return_out.txt", "My Return_out.txt"],
    ["form-8829", "us-1040-sched-c", "FileNameSchC", "Sched C_out.txt", "Sched C_out.txt"],
  ])(
    "writes the results file's name into %s %s for a reader of the line",
    (to, from, key, path, expected) => {
      const schema = schemaOf(to);
      const text = templateOf(to);
      const links = linksInto(to).filter((row) => row.key === key);
      const given = { ...source(from, "L11a = 1.00\n"), resultsPath: path };
      const carrying = carryValues(text, schema, links, sourcesOf(given), {});
      expect(valueIn(carrying.text, schema, key)).toBe(expected);
      expect(changedLines(text, carrying.text)).toEqual([
        fieldsByKey(text, schema).get(key)!.lineIndex,
      ]);
    },
  );

  // New York reads one word: the template's example name, carried before, gives way to a quoted one.
  it("quotes a name with a blank for a reader of one word", () => {
    const schema = schemaOf("ny-it201");
    const text = templateOf("ny-it201");
    const old = "tax_form_files/US_1040/your_fed_out.txt";
    const links = linksInto("ny-it201");
    const given = { ...source("us-1040", "L11a = 1.00\n"), resultsPath: "My Return_out.txt" };
    const carrying = carryValues(text, schema, links, sourcesOf(given), { FileName: old });
    expect(valueIn(carrying.text, schema, "FileName")).toBe('"My Return_out.txt"');
    expect(carrying.carried).toEqual({ FileName: '"My Return_out.txt"' });
    expect(changedLines(text, carrying.text)).toHaveLength(1);
    // The template's name is one the filer may have typed: without the record, it stays.
    const kept = carryValues(text, schema, links, sourcesOf(given), {});
    expect(kept.text).toBe(text);
    expect(kept.marks.get("FileName")?.kind).toBe("differs");
  });

  it("waits, leaving the field, when the name cannot be written for the solver", () => {
    const schema = schemaOf("or-40");
    const text = templateOf("or-40");
    const given = { ...source("us-1040", "L11a = 1.00\n"), resultsPath: "a{b}_out.txt" };
    const carrying = carryValues(text, schema, linksInto("or-40"), sourcesOf(given), {});
    expect(carrying.text).toBe(text);
    const mark = carrying.marks.get("FileName1040:");
    expect(mark?.kind).toBe("waiting");
    expect(mark?.kind === "waiting" && mark.why.kind).toBe("refused");
    expect(carrying.carried).toEqual({});
  });

  describe("the filer's identity", () => {
    let named: string;
    beforeAll(() => {
      named = federal;
      for (const [key, value] of [
        ["Your1stName:", "Ann"],
        ["YourLastName:", "Lee"],
        ["YourSocSec#:", "123-45-6789"],
        ["Number&Street:", "12 Elm St"],
        ["Town/City:", "Salem"],
        ["State:", "OR"],
        ["ZipCode:", "97301"],
      ] as const) {
        const field = fieldsByKey(named, federalSchema).get(key)!;
        named = rewriteFieldLine(named, field, value);
      }
      named = typed(named, federalSchema, "Status", "Married/Joint");
    });

    function carryIdentity(to: string): { text: string; carrying: Carrying; schema: FormSchema } {
      const schema = schemaOf(to);
      const text = templateOf(to);
      const links = identityLinks(to, schema.keys);
      const sources = sourcesOf(source("us-1040", null, named));
      const carrying = carryValues(
        text,
        schema,
        links,
        sources,
        {},
        new Map([["us-1040", federalSchema]]),
      );
      return { text, carrying, schema };
    }

    it("fills Schedule C's whole name and town line, composed from the 1040's keys", () => {
      const { text, carrying, schema } = carryIdentity("us-1040-sched-c");
      expect(valueIn(carrying.text, schema, "YourName:")).toBe("Ann Lee");
      expect(valueIn(carrying.text, schema, "YourSocSec#:")).toBe("123-45-6789");
      expect(valueIn(carrying.text, schema, "Number&Street:")).toBe("12 Elm St");
      expect(valueIn(carrying.text, schema, "TownStateZip:")).toBe("Salem, OR 97301");
      expect(changedLines(text, carrying.text)).toHaveLength(4);
    });

    it("fills Form 8959's filing status with the 1040's own word", () => {
      const { carrying, schema } = carryIdentity("form-8959");
      expect(valueIn(carrying.text, schema, "Status")).toBe("Married/Joint");
      expect(valueIn(carrying.text, schema, "YourName:")).toBe("Ann Lee");
    });

    it("leaves a state's filing status, spelled its own way, alone", () => {
      const { carrying, schema } = carryIdentity("va-760");
      expect(carrying.marks.has("Status")).toBe(false);
      expect(valueIn(carrying.text, schema, "Your1stName:")).toBe("Ann");
      expect(valueIn(carrying.text, schema, "Town:")).toBe("Salem");
      expect(valueIn(carrying.text, schema, "Zipcode:")).toBe("97301");
    });

    // The 8812 template says "Single": the carrying cannot tell it from the filer's answer.
    it("offers the 1040's status where the form already holds another", () => {
      const { carrying, schema } = carryIdentity("form-8812");
      expect(valueIn(carrying.text, schema, "Status")).toBe("Single");
      expect(carrying.marks.get("Status")).toMatchObject({
        kind: "differs",
        value: "Married/Joint",
      });
    });
  });
});
