// A household's whole return in the real window, with a real OpenTaxSolver folder: the release's
// Schedule C, Schedule SE, Form 8889, Form 8995, Form 8812, US 1040 and Oregon 40 examples in one
// return folder, the values that flow between them left blank. "Compute all" must give every form
// the results the solvers give when run by hand in order with those values typed in.
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { By, type WebDriver } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { readAmount } from "../ui/results/amount-format";
import { resultLines } from "../ui/results/result-lines";
import { e2eEnvironment, restartApp, settleMs, startApp, startFreshApp, stopApp } from "./harness";
import {
  enterFolder,
  openTab,
  resizeContent,
  settlePaint,
  sidebarButton,
  typeInto,
  waitForBanner,
} from "./workspace-driver";

const env = e2eEnvironment();
const otsFolder = process.env.QUILLIX_E2E_OTS ?? "";
const chooserScript = process.env.QUILLIX_CHOOSER_SCRIPT ?? "";
const scratch = process.env.QUILLIX_E2E_SCRATCH ?? "";
const screenshotDir = process.env.QUILLIX_SCREENSHOT_DIR ?? "";
const ready = otsFolder !== "" && chooserScript !== "" && scratch !== "";
if (!ready) {
  console.warn(
    "QUILLIX_OTS_FOLDER names no OpenTaxSolver 2025 folder: the whole return in the real window is skipped",
  );
}

/** A form of the household's return: its example, its file in the return folder, its solver. */
interface HouseholdForm {
  title: string;
  example: string;
  file: string;
  solver: string;
  /** The keys whose values another form gives, emptied in the copy. */
  blank: readonly string[];
}

const HOUSEHOLD: readonly HouseholdForm[] = [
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
    blank: ["S1_3", "S1_15", "S2_4", "S1_13", "S1_8f", "L13a", "L19", "L28"],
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

function escaped(key: string): string {
  return key.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
}

/** The text with `key`'s values (up to its ";" or comment) replaced by `value`. */
function setValue(text: string, key: string, value: string): string {
  const line = new RegExp(`^([ \\t]*${escaped(key)})([ \\t]+|$)[^;{\\n]*`, "m");
  if (!line.test(text)) throw new Error(`no ${key} in the return`);
  return text.replace(line, (_, head: string) => `${head}\t${value} `);
}

/** A result line's amount in the results `text`; "" where the solver printed none. */
function result(text: string, key: string): string {
  return resultLines(text).find((line) => line.key === key)?.value ?? "";
}

function sum(...amounts: string[]): string {
  const cents = amounts
    .filter((amount) => amount !== "")
    .reduce((total, amount) => total + Math.round(Number(amount.replaceAll(",", "")) * 100), 0);
  return (cents / 100).toFixed(2);
}

/** Copies the household's examples into `folder`, their linked values emptied; `change` edits C. */
function writeHousehold(folder: string, change: (text: string) => string = (text) => text): void {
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
function solve(folder: string, form: HouseholdForm, edit: (text: string) => string): string {
  const path = join(folder, form.file);
  writeFileSync(path, edit(readFileSync(path, "utf8")));
  execFileSync(join(otsFolder, "bin", form.solver), [form.file], { cwd: folder, stdio: "ignore" });
  return readFileSync(path.replace(/\.txt$/, "_out.txt"), "utf8");
}

function householdForm(title: string): HouseholdForm {
  return HOUSEHOLD.find((form) => form.title === title) as HouseholdForm;
}

/** The household computed by hand in the order the links give, each value typed in. */
function computeByHand(folder: string, change?: (text: string) => string): Map<string, string> {
  writeHousehold(folder, change);
  const out = new Map<string, string>();
  const run = (title: string, edit: (text: string) => string = (text) => text) =>
    out.set(title, solve(folder, householdForm(title), edit));
  const get = (title: string, key: string) => result(out.get(title) ?? "", key);
  run("Schedule C");
  run("Schedule SE", (text) => setValue(text, "L2", get("Schedule C", "L31")));
  run("HSA Form 8889");
  const federal = (text: string) => {
    let typed = setValue(text, "S1_3", get("Schedule C", "L31"));
    typed = setValue(typed, "S2_4", get("Schedule SE", "L12"));
    typed = setValue(typed, "S1_15", get("Schedule SE", "L13"));
    typed = setValue(typed, "S1_13", get("HSA Form 8889", "L13"));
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
  run("Form 8812", (text) => setValue(text, "L1", get("US 1040", "L11a")));
  run("US 1040", (text) => {
    let typed = setValue(text, "L13a", get("Form 8995", "L15"));
    typed = setValue(typed, "L19", get("Form 8812", "L14"));
    return setValue(typed, "L28", get("Form 8812", "L27"));
  });
  run("Oregon 40", (text) => setValue(text, "FileName1040:", federalResults));
  return out;
}

/** The amounts of a results text, line by line: what two computations must agree on. */
function amounts(text: string): string[] {
  return resultLines(text)
    .filter((line) => readAmount(line.value) !== null)
    .map((line) => `${line.key}#${line.occurrence} = ${line.value}`);
}

let driver: WebDriver;
let folder: string;

/** Each form of the return's list with what it says of where it stands. */
async function standings(): Promise<Record<string, string>> {
  return driver.executeScript<Record<string, string>>(
    `return Object.fromEntries([...document.querySelectorAll(".return-form")].map((line) => [
       line.querySelector(".return-form__title").textContent,
       line.querySelector(".return-form__standing").textContent,
     ]));`,
  );
}

async function formLine(title: string) {
  return driver.findElement(
    By.xpath(`//button[contains(@class,"return-form")][span[normalize-space()="${title}"]]`),
  );
}

async function openForm(title: string, file: string): Promise<void> {
  await (await formLine(title)).click();
  await waitForBanner(driver, new RegExp(`^Loaded .*${escaped(file)}\\.$`));
}

async function computeAll(): Promise<void> {
  await (await sidebarButton(driver, "Compute all")).click();
  await waitForBanner(driver, /^Computed all 7 forms of the return in \d+ runs\.$/);
}

/** Every form's kept results agree, amount by amount, with those computed by hand. */
function expectSameAsByHand(byHand: Map<string, string>): void {
  for (const form of HOUSEHOLD) {
    const kept = readFileSync(join(folder, form.file.replace(/\.txt$/, "_out.txt")), "utf8");
    expect(amounts(kept), form.title).toEqual(amounts(byHand.get(form.title) ?? ""));
  }
}

async function picture(name: string): Promise<void> {
  if (screenshotDir === "") return;
  mkdirSync(screenshotDir, { recursive: true });
  for (const [width, height, suffix] of [
    [1280, 860, ""],
    [960, 680, "-960x680"],
  ] as const) {
    await resizeContent(driver, width, height);
    await settlePaint(driver);
    writeFileSync(join(screenshotDir, `${name}${suffix}.png`), Buffer.from(await driver.takeScreenshot(), "base64"));
  }
  await resizeContent(driver, 1280, 860);
}

describe.runIf(ready)("the whole return in the real window", () => {
  beforeAll(async () => {
    folder = join(scratch, "household 2025");
    driver = await startFreshApp(env);
    await waitForBanner(driver, "Loaded US 1040 template.");
    await enterFolder(driver, otsFolder);
    await waitForBanner(driver, /^(Loaded .* template\.|Forms and solvers now come from .*)$/);
  });

  afterAll(async () => {
    if (!driver) return;
    await driver.executeScript("localStorage.clear()");
    await stopApp(driver);
  });

  it("computes every form of the return with one click, as the solvers do by hand", async () => {
    const byHand = computeByHand(join(scratch, "by hand"));
    writeHousehold(folder);
    writeFileSync(chooserScript, `${folder}\n`);
    await (await sidebarButton(driver, "Open return folder…")).click();
    await waitForBanner(driver, `Opened the return folder ${folder}: 7 forms.`);
    await computeAll();
    expectSameAsByHand(byHand);
    expect(Object.values(await standings())).toEqual(Array(7).fill("Computed"));
    // No figure was typed by hand: every carried value stands in its field, the open 1040's too.
    const federal = readFileSync(join(folder, "US_1040_2025.txt"), "utf8");
    const profit = result(byHand.get("Schedule C") ?? "", "L31");
    expect(federal).toMatch(new RegExp(`^S1_3\\s+${escaped(profit)} ;`, "m"));
    expect(readFileSync(join(folder, "OR_40_2025.txt"), "utf8")).toContain(
      `${folder}/US_1040_2025_out.txt`,
    );
    await openTab(driver, "Fields");
    const carried = await driver.findElement(
      By.css('.tax-field[data-field-key="S1_3"] .tax-field__carried-text'),
    );
    expect(await carried.getText()).toMatch(/^From Schedule C, line 31: [\d,.-]+$/);
    await driver.executeScript("arguments[0].scrollIntoView({ block: 'center' })", carried);
    await picture("return-carried-field");
  });

  it("marks the forms downstream out of date as soon as a Schedule C expense changes", async () => {
    await openForm("Schedule C", "US_1040Sched_C_2025.txt");
    await openTab(driver, "Fields");
    const box = await driver.findElement(By.css('.tax-field[data-field-key="L8"] input'));
    await driver.executeScript("arguments[0].scrollIntoView({ block: 'center' })", box);
    await typeInto(box, "950");
    await driver.wait(
      async () => (await standings())["Schedule SE"] === "Out of date: Schedule C changed",
      settleMs,
      "Schedule SE was not marked out of date",
    );
    const shown = await standings();
    for (const title of ["Schedule C", "Schedule SE", "US 1040", "Form 8995", "Oregon 40"]) {
      expect(shown[title], title).toBe("Out of date: Schedule C changed");
    }
    await picture("return-out-of-date");
    const byHand = computeByHand(join(scratch, "by hand, changed"), (text) => setValue(text, "L8", "950"));
    await computeAll();
    expectSameAsByHand(byHand);
  });

  it("keeps a value typed into a carried field through Compute all, and offers the source's", async () => {
    await openForm("US 1040", "US_1040_2025.txt");
    await openTab(driver, "Fields");
    const box = await driver.findElement(By.css('.tax-field[data-field-key="S1_13"] input'));
    await driver.executeScript("arguments[0].scrollIntoView({ block: 'center' })", box);
    await typeInto(box, "999");
    await computeAll();
    expect(readFileSync(join(folder, "US_1040_2025.txt"), "utf8")).toMatch(/^S1_13\s+999\b/m);
    const card = await driver.findElement(By.css('.tax-field[data-field-key="S1_13"]'));
    expect(await card.findElement(By.css(".tax-field__carried-text")).getText()).toMatch(
      /^HSA Form 8889, line 13 gives [\d,.]+$/,
    );
    expect(await card.findElement(By.css("button.tax-field__carry")).getText()).toMatch(
      /^Use [\d,.]+ from HSA Form 8889$/,
    );
  });

  it("reopens the return folder where the filer left off, and opens one named on the command line", async () => {
    driver = await restartApp(driver);
    await waitForBanner(driver, `Opened the return folder ${folder}: 7 forms.`);
    expect(await (await formLine("US 1040")).getAttribute("aria-current")).toBe("true");
    await stopApp(driver);
    driver = await startApp(env, [folder]);
    await waitForBanner(driver, `Opened the return folder ${folder}: 7 forms.`);
    expect(Object.keys(await standings())).toHaveLength(7);
    await picture("this-return");
  });
});

// The examples' copies must not outlive the run on a shared machine.
afterAll(() => {
  if (ready && existsSync(join(scratch, "by hand"))) rmSync(join(scratch, "by hand"), { recursive: true });
});
