// Computing the release's own returns in the real window: the summary above the results, linked
// returns that find the federal results and spreadsheets they name in the OpenTaxSolver folder,
// the forms a folder holds, and what the bundled stand-in says of itself.
import { existsSync, mkdirSync, readFileSync, renameSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { By, Key, until, type WebDriver } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import type { FormFilesResult, SolverRunResult } from "../ui/bridge";
import { catalogAvailability } from "../ui/catalog";
import { STAND_IN_NOTICE } from "../ui/results/outcome-banner";
import { e2eEnvironment, invokeOk, settleMs, startFreshApp, stopAfterClearing } from "./harness";
import {
  answerQuestion,
  chooseForm,
  loadFile,
  openTab,
  rawText,
  saveFile,
  sidebarBox,
  sidebarButton,
  typeInto,
  waitForBanner,
} from "./workspace-driver";

const env = e2eEnvironment();
const otsFolder = process.env.QUILLIX_E2E_OTS ?? "";
const forms = join(otsFolder, "tax_form_files");
const federalResults = join(forms, "US_1040/US_1040_example_out.txt");
// Results put beside the release's examples, as its own tools would.
const keptResults = [
  federalResults,
  join(forms, "OR_40/OR_40_2025_example_out.txt"),
  join(forms, "US_1040/US_1040_example_with_f8949_spreadsheet_out.txt"),
];
const spreadsheet = join(forms, "US_1040/example_f8949_spreadsheet.csv");

let driver: WebDriver;

beforeAll(async () => {
  driver = await startFreshApp(env);
  await waitForBanner(driver, "Loaded US 1040 template.");
});

afterAll(async () => {
  // The files this test put into the shared folder go again: later files load every example.
  if (otsFolder !== "") for (const kept of keptResults) rmSync(kept, { force: true });
  await stopAfterClearing(driver);
});

/** Names the OpenTaxSolver folder in the sidebar, and waits for the form's template from it. */
async function useFolder(folder: string, formTitle: string): Promise<void> {
  const box = await sidebarBox(driver, "OpenTaxSolver folder");
  await typeInto(box, folder);
  await box.sendKeys(Key.ENTER);
  // A new folder keeps the open return; its blank template is asked for with Blank template.
  await waitForBanner(driver, /^(Loaded .* template\.|Forms and solvers now come from .*)$/);
  await (await sidebarButton(driver, "Blank template")).click();
  const asked = await driver.wait(until.elementLocated(By.css('[role="alertdialog"]')), 2000).then(
    () => true,
    () => false,
  );
  if (asked) await answerQuestion(driver, "Discard");
  await waitForBanner(driver, `Loaded ${formTitle} template.`);
}

/** Presses Compute tax, waits for the banner and gives the run as the Results tab shows it. */
async function compute(banner = "Solver completed."): Promise<SolverRunResult> {
  await (await sidebarButton(driver, "Compute tax")).click();
  await waitForBanner(driver, banner);
  await openTab(driver, "Results");
  return driver.executeScript<SolverRunResult>(
    `const text = (name) => document.querySelector('[aria-label="' + name + '"] pre')?.textContent ?? "";
     const values = [...document.querySelectorAll(".result-meta dd")].map((cell) => cell.textContent);
     return {
       status_code: values[0] === "Completed" ? 0 : Number(values[0].replace("Exit ", "")),
       stdout: text("Stdout"),
       stderr: text("Stderr"),
       output_path: values[1],
       output_text: document.querySelector('[aria-label="Results text"]')?.textContent ?? null,
     };`,
  );
}

/** The summary above the results as [label, line, amount] rows. */
async function summary(): Promise<string[][]> {
  return driver.executeScript<string[][]>(
    `return [...document.querySelectorAll('[aria-label="Summary"] dl > div')].map((row) => [
       row.querySelector("dt").firstChild.textContent.trim(),
       row.querySelector(".result-summary__line").textContent,
       row.querySelector("dd").textContent,
     ]);`,
  );
}

describe.runIf(otsFolder !== "")("the release's returns computed in the real window", () => {
  beforeAll(async () => {
    await useFolder(otsFolder, "US 1040");
  });

  it("sums up the US 1040 example with the release's own figures", async () => {
    await loadFile(driver, join(forms, "US_1040/US_1040_example.txt"), "pasted");
    const run = await compute();
    expect(run.status_code).toBe(0);
    expect(await summary()).toEqual([
      ["Adjusted gross income", "L11a", "57,985.65"],
      ["Taxable income", "L15", "9,337.65"],
      ["Tax", "L16", "61.00"],
      ["Total tax", "L24", "114.18"],
      ["Total payments", "L33", "4,322.69"],
      ["Overpaid", "L34", "4,208.51"],
      ["Refund", "L35a", "2,819.70"],
    ]);
    // An example of the folder is a sample: no run writes its results into the folder.
    expect(await driver.findElements(By.css(".results-kept"))).toHaveLength(0);
    expect(existsSync(federalResults)).toBe(false);
    // The release's own tools leave them there, where its state examples name them.
    writeFileSync(federalResults, readFileSync(run.output_path!, "utf8"));
  });

  it("finds lines of the results with the search", async () => {
    // The Fields view, kept out of sight beneath, has a search box of its own.
    const search = await driver.findElement(By.css('.results-toolbar input[type="search"][id]'));
    const label = await driver.findElement(
      By.css(`label[for="${await search.getAttribute("id")}"]`),
    );
    expect(await label.getText()).toBe("Search results");
    await typeInto(search, "total tax");
    const panel = await driver.findElement(By.css('[aria-label="Results text"]'));
    await driver.wait(
      async () => /^\d+\s*L24 = 114\.18\s+Total Tax$/.test(await panel.getText()),
      settleMs,
      "the search did not narrow the results to the total tax line",
    );
    const marks = await panel.findElements(By.css("mark"));
    expect(await Promise.all(marks.map((mark) => mark.getText()))).toEqual(["Total Tax"]);
    expect(await driver.findElement(By.css(".results-toolbar .field-count")).getText()).toMatch(
      /^1 of \d{3} lines$/,
    );
    await search.sendKeys(Key.chord(Key.CONTROL, "a"));
    await search.sendKeys(Key.BACK_SPACE);
    await driver.wait(
      async () => (await panel.getText()).includes("L35a = 2819.70"),
      settleMs,
      "the whole results did not come back when the search was cleared",
    );
  });

  it("computes the Oregon 40 example with the federal income it imports", async () => {
    await chooseForm(driver, "Oregon 40");
    await waitForBanner(driver, "Loaded Oregon 40 template.");
    await loadFile(driver, join(forms, "OR_40/OR_40_2025_example.txt"), "pasted");
    const run = await compute();
    expect(run.output_text).toContain(
      "INFO: f1040i.L11a  =  57985.65 -- AGI (Adjusted gross income)",
    );
    expect((await summary())[0]).toEqual(["Federal adjusted gross income", "L7", "57,986"]);
  });

  it("links a federal return saved in a folder of the user's to a state return in one click", async () => {
    const mine = join(env.scratchDir, "returns");
    mkdirSync(mine, { recursive: true });
    const federal = join(mine, "federal.txt");
    await chooseForm(driver, "US 1040");
    await waitForBanner(driver, "Loaded US 1040 template.");
    await loadFile(driver, join(forms, "US_1040/US_1040_example.txt"), "pasted");
    await saveFile(driver, federal, "pasted");
    await compute();
    const kept = join(mine, "federal_out.txt");
    expect(existsSync(kept)).toBe(true);

    // Only the results just kept can be the ones the state return reads.
    rmSync(federalResults, { force: true });
    await chooseForm(driver, "Oregon 40");
    await waitForBanner(driver, "Loaded Oregon 40 template.");
    await loadFile(driver, join(forms, "OR_40/OR_40_2025_example.txt"), "pasted");
    await openTab(driver, "Fields");
    const offer = By.xpath(`//button[normalize-space()="Use the federal results ${kept}"]`);
    await (
      await driver.wait(until.elementLocated(offer), settleMs, "no offer of the results")
    ).click();
    // The offer goes once the field holds it.
    await driver.wait(
      async () => (await driver.findElements(offer)).length === 0,
      settleMs,
      "the offer stayed after it was taken",
    );
    const fileLine = (await rawText(driver))
      .split("\n")
      .find((line) => line.startsWith("FileName1040:"));
    expect(fileLine).toContain(kept);
    await saveFile(driver, join(mine, "oregon.txt"), "pasted");
    const run = await compute();
    expect(run.output_text).toContain(
      "INFO: f1040i.L11a  =  57985.65 -- AGI (Adjusted gross income)",
    );
  });

  it("reads the spreadsheet a return names, and reports it when it is gone", async () => {
    await chooseForm(driver, "US 1040");
    await waitForBanner(driver, "Loaded US 1040 template.");
    await loadFile(
      driver,
      join(forms, "US_1040/US_1040_example_with_f8949_spreadsheet.txt"),
      "pasted",
    );
    const found = await compute();
    expect(found.output_text).toContain(" Reading Comma-delimited spreadsheet file.");

    renameSync(spreadsheet, `${spreadsheet}.moved`);
    try {
      const error =
        "ERROR: Could not open f8949 spreadsheet file " +
        "'tax_form_files/US_1040/example_f8949_spreadsheet.csv' for reading.";
      const missing = await compute(`Solver completed, but reported an error: ${error}`);
      expect(missing.output_text).toContain(error);
      expect(await driver.findElement(By.css(".status-banner--warning")).getAttribute("role")).toBe(
        "alert",
      );
    } finally {
      renameSync(`${spreadsheet}.moved`, spreadsheet);
    }
  });

  it("tells which forms of the catalog the release's folder holds", async () => {
    const availability = await catalogAvailability(
      otsFolder,
      async (otsRoot, templatePath, solverName) =>
        (await invokeOk(driver, "find_form_files", {
          otsRoot,
          templatePath,
          solverName,
        })) as FormFilesResult,
    );
    const unavailable = [...availability].filter(([, form]) => !form.available);
    expect(unavailable).toEqual([
      [
        "form-2441",
        {
          available: false,
          reason: "This OpenTaxSolver folder has neither a template nor a solver for Form 2441.",
        },
      ],
    ]);
    expect(existsSync(join(forms, "AZ_140/AZ_140_2022_template.txt"))).toBe(true);
    expect(availability.get("az-140")?.available).toBe(true);
    expect(availability.get("mi-1040")?.available).toBe(true);
    // The Form list marks it too, so it cannot be chosen only to fail.
    const option = await (
      await sidebarBox(driver, "Form")
    ).findElement(By.css('option[value="form-2441"]'));
    expect(await option.getText()).toBe("Form 2441 (not in this folder)");
    expect(await option.getAttribute("disabled")).toBe("true");
  });
});

describe("the bundled folder in the real window", () => {
  beforeAll(async () => {
    // The form chosen last above, or the first start's.
    await useFolder("__bundled__", "US 1040");
  });

  it.each([
    ["Arizona 140", "Title:  Arizona Form 140 Resident Personal Income Tax Return - 2025"],
    ["Michigan 1040", "Title:  Michigan MI-1040 Individual Income Tax Return - 2025"],
  ])("offers %s, which the stand-in computes and says so", async (title, firstLine) => {
    await chooseForm(driver, title);
    await waitForBanner(driver, `Loaded ${title} template.`);
    const run = await compute(STAND_IN_NOTICE);
    expect(run.output_text?.startsWith(`${firstLine}\n`)).toBe(true);
  });
});
