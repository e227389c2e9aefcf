// The household's return of the real-window tests and the Compute all benchmark: the release's
// Schedule C, Schedule SE, Form 8889, Form 8995, Form 8812, US 1040 and Oregon 40 examples in one
// return folder, the values that flow between them left blank, and the same return computed by
// hand, each form's solver run in order with those values typed in.
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { performance } from "node:perf_hooks";

import { readAmount } from "../ui/results/amount-format";
import { resultLines } from "../ui/results/result-lines";

/** A form of the household's return: its example, its file in the return folder, its solver. */
export interface HouseholdForm {
  title: string;
  example: string;
  file: string;
  solver: string;
  /** The keys whose values another form gives, emptied in the copy. */
  blank: readonly string[];
}

export const HOUSEHOLD: readonly HouseholdForm[] = [
  {
    title: "Schedule C",
    example: "US_1040_Sched_C/US_1040Sched_C_2025_example.txt",
    file: "US_1040Sched_C_2025.txt",
    solver: "taxsolve_US_1040_Sched_C_2025",
    blank: [],
  },
  {
    title: "Schedule SE",
    example: "US_1040_Sched_SE/US_1040_Sched_SE_example.txt",
    file: "US_1040_Sched_SE_2025.txt",
    solver: "taxsolve_US_1040_Sched_SE_2025",
    blank: ["L2"],
  },
  {
    title: "HSA Form 8889",
    example: "HSA_Form_8889/HSA_Form_8889_example.txt",
    file: "HSA_Form_8889_2025.txt",
    solver: "taxsolve_HSA_f8889",
    blank: [],
  },
  {
    title: "US 1040",
    example: "US_1040/US_1040_example.txt",
    file: "US_1040_2025.txt",
    solver: "taxsolve_US_1040_2025",
    blank: ["S1_3", "S1_15", "S2_4", "S1_13", "S1_8f", "S2_17c", "S2_17d", "L13a", "L19", "L28"],
  },
  {
    title: "Form 8995",
    example: "Form_8995/Form_8995_example_1.txt",
    file: "Form_8995_2025.txt",
    solver: "taxsolve_f8995_2025",
    blank: ["FileName1040", "FileNameSchC"],
  },
  {
    title: "Form 8812",
    example: "Form_8812/Form_8812_example.txt",
    file: "Form_8812_2025.txt",
    solver: "taxsolve_f8812_2025",
    blank: ["L1"],
  },
  {
    title: "Oregon 40",
    example: "OR_40/OR_40_2025_example.txt",
    file: "OR_40_2025.txt",
    solver: "taxsolve_OR_40_2025",
    blank: ["FileName1040:"],
  },
];

export function escaped(key: string): string {
  return key.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
}

/** The text with `key`'s values (up to its ";" or comment) replaced by `value`. */
export function setValue(text: string, key: string, value: string): string {
  const line = new RegExp(`^([ \\t]*${escaped(key)})([ \\t]+|$)[^;{\\n]*`, "m");
  if (!line.test(text)) throw new Error(`no ${key} in the return`);
  return text.replace(line, (_, head: string) => `${head}\t${value} `);
}

/** A result line's amount in the results `text`; "" where the solver printed none. */
export function result(text: string, key: string): string {
  return resultLines(text).find((line) => line.key === key)?.value ?? "";
}

function sum(...amounts: string[]): string {
  const cents = amounts
    .filter((amount) => amount !== "")
    .reduce((total, amount) => total + Math.round(Number(amount.replaceAll(",", "")) * 100), 0);
  return (cents / 100).toFixed(2);
}

/** Copies the household's examples into `folder`, their linked values emptied; `change` edits C. */
export function writeHousehold(
  otsFolder: string,
  folder: string,
  change: (text: string) => string = (text) => text,
): void {
  rmSync(folder, { recursive: true, force: true });
  mkdirSync(folder, { recursive: true });
  for (const form of HOUSEHOLD) {
    let text = readFileSync(join(otsFolder, "tax_form_files", form.example), "utf8");
    for (const key of form.blank) text = setValue(text, key, "");
    if (form.title === "Schedule C") text = change(text);
    writeFileSync(join(folder, form.file), text);
  }
}

/** Runs one form's solver by hand in `folder`, as a filer would; gives its results. */
function solve(
  otsFolder: string,
  folder: string,
  form: HouseholdForm,
  edit: (text: string) => string,
  timed: (ms: number) => void,
): string {
  const path = join(folder, form.file);
  writeFileSync(path, edit(readFileSync(path, "utf8")));
  const start = performance.now();
  execFileSync(join(otsFolder, "bin", form.solver), [form.file], { cwd: folder, stdio: "ignore" });
  timed(performance.now() - start);
  return readFileSync(path.replace(/\.txt$/, "_out.txt"), "utf8");
}

function householdForm(title: string): HouseholdForm {
  return HOUSEHOLD.find((form) => form.title === title) as HouseholdForm;
}

/** The household computed by hand in the order the links give, each value typed in. */
/** `timed` hears how long each solver run took, start to exit. */
export function computeByHand(
  otsFolder: string,
  folder: string,
  change?: (text: string) => string,
  timed: (ms: number) => void = () => undefined,
): Map<string, string> {
  writeHousehold(otsFolder, folder, change);
  const out = new Map<string, string>();
  const run = (title: string, edit: (text: string) => string = (text) => text) =>
    out.set(title, solve(otsFolder, folder, householdForm(title), edit, timed));
  const get = (title: string, key: string) => result(out.get(title) ?? "", key);
  run("Schedule C");
  run("Schedule SE", (text) => setValue(text, "L2", get("Schedule C", "L31")));
  run("HSA Form 8889");
  const federal = (text: string) => {
    let typed = setValue(text, "S1_3", get("Schedule C", "L31"));
    typed = setValue(typed, "S2_4", get("Schedule SE", "L12"));
    typed = setValue(typed, "S1_15", get("Schedule SE", "L13"));
    typed = setValue(typed, "S1_13", get("HSA Form 8889", "L13"));
    typed = setValue(typed, "S2_17c", get("HSA Form 8889", "L17b"));
    typed = setValue(typed, "S2_17d", get("HSA Form 8889", "L21"));
    return setValue(typed, "S1_8f", sum(get("HSA Form 8889", "L16"), get("HSA Form 8889", "L20")));
  };
  run("US 1040", federal);
  const federalResults = join(folder, "US_1040_2025_out.txt");
  run("Form 8995", (text) =>
    setValue(
      setValue(text, "FileName1040", federalResults),
      "FileNameSchC",
      join(folder, "US_1040Sched_C_2025_out.txt"),
    ),
  );
  // The filing status goes into Form 8812 too, whose template says Single.
  run("Form 8812", (text) =>
    setValue(setValue(text, "L1", get("US 1040", "L11a")), "Status", "Married/Joint"),
  );
  run("US 1040", (text) => {
    let typed = setValue(text, "L13a", get("Form 8995", "L15"));
    typed = setValue(typed, "L19", get("Form 8812", "L14"));
    return setValue(typed, "L28", get("Form 8812", "L27"));
  });
  run("Oregon 40", (text) => setValue(text, "FileName1040:", federalResults));
  return out;
}

/** The amounts of a results text, line by line: what two computations must agree on. */
export function amounts(text: string): string[] {
  return resultLines(text)
    .filter((line) => readAmount(line.value) !== null)
    .map((line) => `${line.key}#${line.occurrence} = ${line.value}`);
}
