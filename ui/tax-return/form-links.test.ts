import { describe, expect, it } from "vitest";

import { FORM_CATALOG, findForm } from "../catalog";
import { releaseAvailable, releaseFile } from "../test/release";
import { formSchema, type FormSchema } from "../template";
import { computingOrder } from "./computing-order";
import { FORM_LINKS, linksInto, linksOutOf, type FormLink } from "./form-links";

const CATALOG_IDS = new Set(FORM_CATALOG.map((form) => form.id));

/** The catalog form's blank template from the release, or null for a form the release lacks. */
function templateSchema(formId: string): FormSchema | null {
  try {
    return formSchema(releaseFile(findForm(formId).templatePath.replace(/^tax_form_files\//, "")));
  } catch {
    return null;
  }
}

const linkName = (link: FormLink) => link.id;

describe("FORM_LINKS", () => {
  it("names catalog forms at both ends, never a form feeding itself", () => {
    for (const link of FORM_LINKS) {
      expect(CATALOG_IDS, link.id).toContain(link.from);
      expect(CATALOG_IDS, link.id).toContain(link.to);
      expect(link.from, link.id).not.toBe(link.to);
    }
  });

  it("gives each link its own id and each target key one source", () => {
    expect(new Set(FORM_LINKS.map(linkName)).size).toBe(FORM_LINKS.length);
    const targets = FORM_LINKS.map((link) => `${link.to} ${link.key}`);
    expect(new Set(targets).size).toBe(targets.length);
  });

  it("takes at least one line from the source, and a results file's reader reads some", () => {
    for (const link of FORM_LINKS) {
      const source = link.source;
      if (source.kind === "results") expect(source.lines.length, link.id).toBeGreaterThan(0);
      if (source.kind === "results-file") expect(source.reads.length, link.id).toBeGreaterThan(0);
    }
  });

  // A link back into a form computed earlier is what makes a loop: exactly those are marked.
  it("marks as a loop exactly the links into a form computed before their source", () => {
    const steps = computingOrder(FORM_CATALOG.map((form) => form.id));
    const first = (formId: string) => steps.findIndex((step) => step.formId === formId);
    for (const link of FORM_LINKS) {
      expect(link.loop === true, link.id).toBe(first(link.to) < first(link.from));
    }
  });
});

// The links the release's solvers were run to prove: the result line printed by the source and
// the key the target reads it from.
describe.each<[string, string[], string, string, boolean]>([
  ["us-1040-sched-c", ["L31"], "us-1040", "S1_3", false],
  ["us-1040-sched-c", ["L31"], "us-1040-sched-se", "L2", false],
  ["us-1040-sched-se", ["L12"], "us-1040", "S2_4", false],
  ["us-1040-sched-se", ["L13"], "us-1040", "S1_15", false],
  ["us-1040-sched-se", ["L6"], "form-8959", "L8", false],
  ["form-8959", ["L18"], "us-1040", "S2_11", false],
  ["hsa-8889", ["L13"], "us-1040", "S1_13", false],
  ["hsa-8889", ["L16", "L20"], "us-1040", "S1_8f", false],
  ["hsa-8889", ["L21"], "us-1040", "S2_17d", false],
  ["form-8995", ["L15"], "us-1040", "L13a", true],
  ["us-1040", ["L11a"], "form-8812", "L1", false],
  ["form-8812", ["L14"], "us-1040", "L19", true],
  ["form-8812", ["L27"], "us-1040", "L28", true],
  ["form-8829", ["L36"], "us-1040-sched-c", "L30", true],
])("the proven link %s %j to %s %s", (from, lines, to, key, loop) => {
  it("is in the table with the lines the source prints", () => {
    const link = FORM_LINKS.find((row) => row.from === from && row.to === to && row.key === key);
    expect(link?.source).toEqual({ kind: "results", lines });
    expect(link?.loop === true).toBe(loop);
  });
});

// How each proven reader of a results file reads its name: one word, or the rest of the line.
describe.each<[string, string, string, "word" | "line", string[]]>([
  ["us-1040-sched-c", "form-8829", "FileNameSchC", "line", ["L29"]],
  ["us-1040", "form-8995", "FileName1040", "line", ["L11a", "L12", "L13b", "S1_15"]],
  ["us-1040-sched-c", "form-8995", "FileNameSchC", "line", ["L31"]],
  ["us-1040", "or-40", "FileName1040:", "line", ["L11a", "L6b", "L29", "L30", "S2_1a"]],
  ["us-1040", "az-140", "FileName1040:", "word", ["L11a"]],
  ["us-1040", "nc-d400", "FedReturn", "word", ["L11a"]],
  ["us-1040", "ca-540", "FileName", "word", ["L11a"]],
  ["us-1040", "ny-it201", "FileName", "word", ["L1z", "L2b", "S1_3", "S1_26", "L9"]],
])("the proven results file of %s read by %s %s", (from, to, key, reading, proven) => {
  it("is read as the solver reads it, its proven lines among those it reads", () => {
    const link = FORM_LINKS.find((row) => row.from === from && row.to === to && row.key === key);
    expect(link?.source.kind).toBe("results-file");
    if (link?.source.kind !== "results-file") return;
    expect(link.source.reading).toBe(reading);
    expect(link.source.reads).toEqual(expect.arrayContaining(proven));
  });
});

describe.runIf(releaseAvailable)("FORM_LINKS against the release's templates", () => {
  it.each(FORM_LINKS.map((link) => [link.id, link] as const))("%s", (_, link) => {
    const schema = templateSchema(link.to);
    expect(schema, `${link.to} has a template in the release`).not.toBeNull();
    if (schema === null) return;
    // The key as the template spells it, ":" included.
    expect(schema.keys).toContain(link.key);
    const description = schema.descriptions?.get(link.key) ?? "";
    const namesFile = /File-?name|output file/i.test(description);
    if (link.source.kind === "results-file") {
      expect(namesFile, description).toBe(true);
      expect(schema.listKeys.has(link.key), "a file name is one value, not a list").toBe(false);
    } else {
      // An amount goes into a key that takes a list of amounts, never one that names a file.
      expect(namesFile, description).toBe(false);
      expect(schema.listKeys.has(link.key), "an amount key takes a list").toBe(true);
    }
  });
});

describe("linksInto and linksOutOf", () => {
  it("give the links of one end, in the table's order", () => {
    const into = linksInto("us-1040-sched-se");
    expect(into.map(linkName)).toEqual(["us-1040-sched-c:L31>us-1040-sched-se:L2"]);
    const out = linksOutOf("us-1040-sched-se");
    expect(out.map((link) => link.key)).toEqual(["L8", "S2_4", "S1_15"]);
  });

  it("read the table given in place of the whole one", () => {
    const table = FORM_LINKS.filter((link) => link.to === "form-8995");
    expect(linksInto("form-8995", table)).toEqual(table);
    expect(linksOutOf("us-1040-sched-c", table).map((link) => link.key)).toEqual(["FileNameSchC"]);
    expect(linksInto("us-1040", table)).toEqual([]);
  });

  it("give nothing for a form no link touches", () => {
    expect(linksInto("form-2441")).toEqual([]);
    expect(linksOutOf("form-2441")).toEqual([]);
  });
});
