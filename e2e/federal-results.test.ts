// The federal results offered in the banner to a state return whose solver could not read them,
// in the real window: Oregon 40 with its federal results name blank, then wrong, and New York's
// example, all offered the US 1040 results kept beside a return saved in a folder whose name
// holds a blank.
import { existsSync, mkdirSync } from "node:fs";
import { join } from "node:path";
import { By, Key, type WebDriver, type WebElement } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { e2eEnvironment, settleMs, startFreshApp, stopAfterClearing } from "./harness";
import {
  answerQuestion,
  chooseForm,
  enterFolder,
  loadFile,
  openTab,
  rawText,
  saveFile,
  sidebarButton,
  typeInto,
  waitForBanner,
} from "./workspace-driver";

const env = e2eEnvironment();
const otsFolder = process.env.QUILLIX_E2E_OTS ?? "";
const forms = join(otsFolder, "tax_form_files");
const mine = join(env.scratchDir, "my taxes");
const kept = join(mine, "federal_out.txt");

let driver: WebDriver;

beforeAll(async () => {
  driver = await startFreshApp(env);
  await waitForBanner(driver, "Loaded US 1040 template.");
});

afterAll(async () => {
  await stopAfterClearing(driver);
});

/** Presses Compute tax and waits for the banner to read `banner`. */
async function compute(banner: string | RegExp): Promise<void> {
  await (await sidebarButton(driver, "Compute tax")).click();
  await waitForBanner(driver, banner);
}

/** The results text the Results tab shows. */
async function resultsText(): Promise<string> {
  await openTab(driver, "Results");
  return driver.executeScript<string>(
    'return document.querySelector(\'[aria-label="Results text"]\')?.textContent ?? ""',
  );
}

/** The box of the field card with this label, on the Fields tab. */
async function fieldBox(label: string): Promise<WebElement> {
  await openTab(driver, "Fields");
  const id = await driver
    .findElement(
      By.xpath(`//label[contains(@class, "tax-field__label")][normalize-space()="${label}"]`),
    )
    .getAttribute("for");
  return driver.findElement(By.id(id ?? ""));
}

/** Takes the banner's offer of the kept results for the field with this label; waits for its notice. */
async function useFederalResults(label: string): Promise<void> {
  const banner = await driver.findElement(By.css(".status-banner"));
  expect(await banner.findElement(By.css(".status-banner__detail")).getText()).toBe(kept);
  await banner
    .findElement(By.xpath(`.//button[normalize-space()="Use the federal results"]`))
    .click();
  await waitForBanner(
    driver,
    `${label} now names the federal results ${kept}. Press Compute tax again.`,
  );
}

/** Computes again after the offer was taken: Oregon reads the federal income from the results. */
async function computeWithKeptResults(): Promise<void> {
  const fileLine = (await rawText(driver))
    .split("\n")
    .find((line) => line.startsWith("FileName1040:"));
  // Oregon reads the rest of the line, so the name goes in as it stands, blank and all.
  expect(fileLine).toMatch(/^FileName1040:\s+(.+?)\s+\{/);
  expect(/^FileName1040:\s+(.+?)\s+\{/.exec(fileLine ?? "")?.[1]).toBe(kept);
  await compute("Solver completed.");
  expect(await resultsText()).toContain(
    "INFO: f1040i.L11a  =  57985.65 -- AGI (Adjusted gross income)",
  );
}

describe.runIf(otsFolder !== "")("the federal results offered to state returns", () => {
  beforeAll(async () => {
    await enterFolder(driver, otsFolder);
    await waitForBanner(driver, /^(Loaded .* template\.|Forms and solvers now come from .*)$/);
    // The US 1040 example saved in a folder of the user's, so its results are kept beside it.
    mkdirSync(mine, { recursive: true });
    await loadFile(driver, join(forms, "US_1040/US_1040_example.txt"), "pasted");
    await saveFile(driver, join(mine, "federal.txt"), "pasted");
    await compute("Solver completed.");
    expect(existsSync(kept)).toBe(true);
    await chooseForm(driver, "Oregon 40");
    await waitForBanner(driver, "Loaded Oregon 40 template.");
    await loadFile(driver, join(forms, "OR_40/OR_40_2025_example.txt"), "pasted");
  });

  it("offers them when the federal results name is blank", async () => {
    const box = await fieldBox("FileName1040");
    await box.click();
    await box.sendKeys(Key.chord(Key.CONTROL, "a"));
    await box.sendKeys(Key.BACK_SPACE);
    await driver.wait(async () => (await box.getAttribute("value")) === "", settleMs);
    await compute(
      /^Solver exited with status 1: ERROR: --- No Imported 1040 Form Data : no filename provided ---/,
    );
    await useFederalResults("FileName1040");
    await computeWithKeptResults();
  });

  it("offers them when the federal results name is wrong", async () => {
    await typeInto(await fieldBox("FileName1040"), "nope_out.txt");
    await compute(
      /^Solver exited with status 1: ERROR: 'Form 1040' import: IMPORT_ERR_FILE_NOT_FOUND at line: 1/,
    );
    await useFederalResults("FileName1040");
    await computeWithKeptResults();
  });

  it("quotes their name, which holds a blank, for New York's solver, which reads one word", async () => {
    await chooseForm(driver, "New York IT-201");
    // The Oregon return was changed above and never saved.
    await answerQuestion(driver, "Discard");
    await waitForBanner(driver, "Loaded New York IT-201 template.");
    await loadFile(driver, join(forms, "NY_IT201/NY_IT201_2025_example.txt"), "pasted");
    // The example names results in the release's folder, which no run has put there.
    await compute(/^Solver exited with status 1: Error: Could not open Federal return /);
    await useFederalResults("FileName");
    const fileLine = (await rawText(driver)).split("\n").find((line) => /^FileName\s/.test(line));
    expect(fileLine).toContain(`"${kept}"`);
    await compute("Solver completed.");
    expect(await resultsText()).toContain("L19 = 57985.00");
  });
});
