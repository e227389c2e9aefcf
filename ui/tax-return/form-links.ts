import type { FileNameReading } from "../template";

// How the forms of one return feed one another, as the release's solvers were measured to: a
// result line of one form typed into another's key, a key that names another form's results file,
// or the filer's names and address typed once in the Form 1040. Only links that carry a value as
// it stands (or a plain sum) are here; those that need a rule of the filer's state are left to
// the filer.

/** Where a linked value comes from. */
export type LinkSource =
  /** The sum of result lines of the source's results; a line a solver did not print counts as
   * nothing. */
  | { kind: "results"; lines: readonly string[] }
  /** The target key names the source's results file, which the target's solver reads itself. */
  | { kind: "results-file"; reading: FileNameReading; reads: readonly string[] }
  /** Words of the source's own text, put together as the target asks. */
  | { kind: "text"; keys: readonly string[]; compose(values: readonly string[]): string };

/** One link: the value of `to`'s `key` comes from the form `from`. */
export interface FormLink {
  id: string;
  from: string;
  to: string;
  key: string;
  source: LinkSource;
  /** The link takes a later form's result back into an earlier one: one more pass settles it. */
  loop?: true;
}

function results(from: string, lines: readonly string[], to: string, key: string): FormLink {
  return {
    id: `${from}:${lines.join("+")}>${to}:${key}`,
    from,
    to,
    key,
    source: { kind: "results", lines },
  };
}

function loopBack(link: FormLink): FormLink {
  return { ...link, loop: true };
}

function resultsFile(
  from: string,
  to: string,
  key: string,
  reading: FileNameReading,
  reads: readonly string[],
): FormLink {
  return {
    id: `${from}:file>${to}:${key}`,
    from,
    to,
    key,
    source: { kind: "results-file", reading, reads },
  };
}

const FEDERAL = "us-1040";

// The lines each reader takes from the Form 1040's results, as its solver imports them: a change
// in one of them, and only then, makes its results out of date.
const FORM_8995_READS = ["L11a", "L12", "L13b", "S1_3", "S1_15", "S1_16", "S1_17"];
const OREGON_READS = ["L6b", "L11a", "L22", "L29", "L30", "S2_1a", "Status"];
const LINE_11 = ["L11a", "L11b", "Status"];
const NEW_YORK_READS = [
  "L1z",
  "L2b",
  "L3b",
  "L4b",
  "L5b",
  "L6b",
  "L9",
  "S1_1",
  "S1_2a",
  "S1_3",
  "S1_4",
  "S1_5",
  "S1_6",
  "S1_7",
  "S1_9",
  "S1_26",
  "D16",
  "D21",
  "L11a",
  "Status",
];
const CALIFORNIA_READS = [
  "L1a",
  "L1z",
  "L2a",
  "L2b",
  "L3a",
  "L3b",
  "L4b",
  "L5b",
  "L6a",
  "L6b",
  "L7a",
  "L11a",
  "L12",
  "S1_1",
  "S1_3",
  "S1_5",
  "S1_7",
  "S1_10",
  "S1_26",
  "Status",
];
const SCHEDULE_C_READS = ["L7", "L29", "L31"];

/** Every link between the catalog's forms that a return may hold. */
export const FORM_LINKS: readonly FormLink[] = Object.freeze([
  // Schedule C and its home office.
  resultsFile("us-1040-sched-c", "form-8829", "FileNameSchC", "line", SCHEDULE_C_READS),
  loopBack(results("form-8829", ["L36"], "us-1040-sched-c", "L30")),
  // Self-employment.
  results("us-1040-sched-c", ["L31"], "us-1040-sched-se", "L2"),
  results("us-1040-sched-se", ["L6"], "form-8959", "L8"),
  // Into the Form 1040.
  results("us-1040-sched-c", ["L31"], FEDERAL, "S1_3"),
  results("us-1040-sched-se", ["L12"], FEDERAL, "S2_4"),
  results("us-1040-sched-se", ["L13"], FEDERAL, "S1_15"),
  results("form-8959", ["L18"], FEDERAL, "S2_11"),
  results("hsa-8889", ["L13"], FEDERAL, "S1_13"),
  results("hsa-8889", ["L16", "L20"], FEDERAL, "S1_8f"),
  results("hsa-8889", ["L17b"], FEDERAL, "S2_17c"),
  results("hsa-8889", ["L21"], FEDERAL, "S2_17d"),
  results("form-6781", ["L8"], FEDERAL, "D4"),
  results("form-6781", ["L9"], FEDERAL, "D11"),
  // Forms computed from the Form 1040, whose results go back into it.
  resultsFile(FEDERAL, "form-8995", "FileName1040", "line", FORM_8995_READS),
  resultsFile("us-1040-sched-c", "form-8995", "FileNameSchC", "line", SCHEDULE_C_READS),
  loopBack(results("form-8995", ["L15"], FEDERAL, "L13a")),
  results(FEDERAL, ["L11a"], "form-8812", "L1"),
  loopBack(results("form-8812", ["L14"], FEDERAL, "L19")),
  loopBack(results("form-8812", ["L27"], FEDERAL, "L28")),
  results(FEDERAL, ["L11a"], "form-8960", "L13"),
  loopBack(results("form-8960", ["L17"], FEDERAL, "S2_12")),
  results(FEDERAL, ["L22"], "form-2210", "L1"),
  results(FEDERAL, ["L25d"], "form-2210", "L6"),
  loopBack(results("form-2210", ["L19"], FEDERAL, "L38")),
  // State returns that read the federal results file themselves.
  resultsFile(FEDERAL, "or-40", "FileName1040:", "line", OREGON_READS),
  resultsFile(FEDERAL, "az-140", "FileName1040:", "word", LINE_11),
  resultsFile(FEDERAL, "nc-d400", "FedReturn", "word", LINE_11),
  resultsFile(FEDERAL, "ny-it201", "FileName", "word", NEW_YORK_READS),
  resultsFile(FEDERAL, "ca-540", "FileName", "word", CALIFORNIA_READS),
  // State returns that take federal figures typed in.
  results(FEDERAL, ["D16"], "az-140", "L20"),
  results(FEDERAL, ["D7"], "az-140", "L21"),
  results(FEDERAL, ["D15"], "az-140", "L22"),
  results(FEDERAL, ["L6b"], "az-140", "L30"),
  results(FEDERAL, ["L9"], "ma-1", "La"),
  results(FEDERAL, ["L11a"], "ma-1", "Lb"),
  results("us-1040-sched-c", ["L31"], "ma-1", "L6a"),
  results(FEDERAL, ["L11a"], "mi-1040", "L10"),
  results(FEDERAL, ["S1_17"], "nj-1040", "F5"),
  results(FEDERAL, ["L11a"], "oh-it1040", "L1"),
  results(FEDERAL, ["S1_1"], "oh-it1040", "SchedA_15"),
  results(FEDERAL, ["L6b"], "oh-it1040", "SchedA_16"),
  results(FEDERAL, ["L11a"], "va-760", "L1"),
  // California's underpayment penalty, from the California return and back into it.
  results("ca-540", ["L17"], "ca-5805", "CA_AGI"),
  loopBack(results("ca-5805", ["L13"], "ca-540", "L113")),
]);

/** The links into the form `to`. */
export function linksInto(to: string, links: readonly FormLink[] = FORM_LINKS): FormLink[] {
  return links.filter((link) => link.to === to);
}

/** The links out of the form `from`. */
export function linksOutOf(from: string, links: readonly FormLink[] = FORM_LINKS): FormLink[] {
  return links.filter((link) => link.from === from);
}
