// A name the solver reads otherwise, in the real window on the release's own Form 8995 template:
// its third business's name is a ";" the solver takes for a name, so that it counts the first
// business twice. The card shows the ";" and says so, and one click leaves the name empty.
import { spawnSync } from "node:child_process";
import { copyFileSync } from "node:fs";
import { join } from "node:path";
import { By, Key, type WebDriver, type WebElement } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { e2eEnvironment, settleMs, startFreshApp, stopApp } from "./harness";
import {
  chooseForm,
  fieldCard,
  enterFolder,
  openTab,
  rawText,
  sidebarButton,
  typeInto,
  waitForBanner,
} from "./workspace-driver";

const env = e2eEnvironment();
const otsFolder = process.env.QUILLIX_E2E_OTS ?? "";
const skipped =
  otsFolder === "" ? " (skipped: QUILLIX_OTS_FOLDER names no ready OpenTaxSolver 2025 folder)" : "";
const MESSAGE = "The solver reads ';' here as a name";

let driver: WebDriver;

/** Runs one of the release's solvers on its example, copied into the scratch folder. */
function resultsOf(solver: string, example: string): string {
  const name = example.split("/").at(-1) ?? example;
  copyFileSync(join(otsFolder, "tax_form_files", example), join(env.scratchDir, name));
  const run = spawnSync(join(otsFolder, "bin", solver), [name], { cwd: env.scratchDir });
  expect(run.status, `${solver} ${name}`).toBe(0);
  return join(env.scratchDir, name.replace(/\.txt$/, "_out.txt"));
}

function card(key: string): Promise<WebElement> {
  return fieldCard(driver, key);
}

/** The value box of the field with the key. */
async function valueBox(key: string): Promise<WebElement> {
  return (await card(key)).findElement(By.css("input"));
}

async function cardText(key: string): Promise<string> {
  return (await card(key)).getText();
}

/** Computes and gives the results text as the Results tab shows it. */
async function compute(): Promise<string> {
  await (await sidebarButton(driver, "Compute tax")).click();
  await waitForBanner(driver, "Solver completed.");
  return driver.executeScript<string>(
    'return document.querySelector(".results-grid > .output-panel").textContent',
  );
}

describe.skipIf(otsFolder === "")(`a name the solver reads otherwise${skipped}`, () => {
  beforeAll(async () => {
    driver = await startFreshApp(env);
    await waitForBanner(driver, "Loaded US 1040 template.");
    await enterFolder(driver, otsFolder);
    await waitForBanner(driver, "Loaded US 1040 template.");
    await chooseForm(driver, "Form 8995");
    await waitForBanner(driver, "Loaded Form 8995 template.");
    await openTab(driver, "Fields");
  });

  afterAll(async () => {
    if (driver) await stopApp(driver);
  });

  it("shows the third business's ';' as the solver reads it, with a warning at the box", async () => {
    const box = await valueBox("L1_iii_a:");
    expect(await box.getAttribute("value")).toBe(";");
    expect(await cardText("L1_iii_a:")).toContain(MESSAGE);
    // The first two businesses' names are empty, as their cards show.
    expect(await (await valueBox("L1_ii_a:")).getAttribute("value")).toBe("");
    expect(await cardText("L1_ii_a:")).not.toContain("The solver reads");
  });

  it("leaves the name empty in one click, and the deduction is no longer counted twice", async () => {
    // One business, its income computed from the federal return and its Schedule C.
    const federal = resultsOf("taxsolve_US_1040_2025", "US_1040/US_1040_example.txt");
    const scheduleC = resultsOf(
      "taxsolve_US_1040_Sched_C_2025",
      "US_1040_Sched_C/US_1040Sched_C_2025_example.txt",
    );
    await typeInto(await valueBox("FileName1040"), federal);
    await typeInto(await valueBox("FileNameSchC"), scheduleC);
    await typeInto(await valueBox("L1_i_a:"), "Tweeter");
    await typeInto(await valueBox("L1_i_c"), "0");
    await (await valueBox("L1_i_c")).sendKeys(Key.TAB);

    const twice = await compute();
    expect(twice).toContain("L1_iii_a: ;");
    expect(twice).toMatch(/L1_iii_c = 1560\.03/);
    expect(twice).toMatch(/L15 = 624\.01/);

    await openTab(driver, "Fields");
    await (
      await (
        await card("L1_iii_a:")
      ).findElement(By.xpath('.//button[normalize-space()="Leave the name empty"]'))
    ).click();
    await driver.wait(
      async () => !(await cardText("L1_iii_a:")).includes("The solver reads"),
      settleMs,
      "the warning stayed",
    );
    expect(await (await valueBox("L1_iii_a:")).getAttribute("value")).toBe("");
    const line = (await rawText(driver)).split("\n").find((each) => each.startsWith("L1_iii_a:"));
    expect(line).toBe("L1_iii_a:\t  { (a) Trade, business, or aggregation name }");

    const once = await compute();
    expect(once).not.toContain("L1_iii_a: ;");
    expect(once).not.toMatch(/L1_iii_c =/);
    expect(once).toMatch(/L1_i_c = 1560\.03/);
    expect(once).toMatch(/L15 = 312\.01/);
  });
});
