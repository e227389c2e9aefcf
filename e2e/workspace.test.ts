// The workspace in the real program: start-up, form choice, field edits, files, solver and restart.
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { By, type WebDriver } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { STAND_IN_NOTICE } from "../ui/results/outcome-banner";

import { e2eEnvironment, restartApp, settleMs, startFreshApp, stopApp } from "./harness";
import {
  chooseForm,
  openTab,
  rawText,
  sidebarBox,
  sidebarButton,
  tab,
  typeInto,
  waitForBanner,
} from "./workspace-driver";

const env = e2eEnvironment();
const bundledForms = join(dirname(env.program), "vendor/opentaxsolver/2025/tax_form_files");

let driver: WebDriver;

beforeAll(async () => {
  driver = await startFreshApp(env);
});

afterAll(async () => {
  if (driver) await stopApp(driver);
});

function bundledTemplate(relative: string): string {
  return readFileSync(join(bundledForms, relative), "utf8");
}

describe("workspace in the real window", () => {
  it("greets a first start with the US 1040 template above the wizard", async () => {
    expect(await waitForBanner(driver, "Loaded US 1040 template.")).toBe("status");
    expect(await (await tab(driver, "Wizard")).getAttribute("aria-selected")).toBe("true");
    const [bannerTop, viewTop] = await driver.executeScript<[number, number]>(
      `return [document.querySelector(".status-banner").getBoundingClientRect().top,
               document.querySelector(".wizard-view").getBoundingClientRect().top]`,
    );
    expect(bannerTop).toBeLessThan(viewTop);
    expect(await rawText(driver)).toBe(bundledTemplate("US_1040/US_1040_template.txt"));
    await openTab(driver, "Fields");
    const count = await driver.findElement(By.css(".field-count")).getText();
    expect(Number.parseInt(count, 10)).toBeGreaterThan(10);
  });

  it("loads the Oregon 40 template when that form is chosen", async () => {
    await chooseForm(driver, "Oregon 40");
    await waitForBanner(driver, "Loaded Oregon 40 template.");
    expect(await (await sidebarBox(driver, "Solver input name")).getAttribute("value")).toBe(
      "OR_40_2025.txt",
    );
    expect(await rawText(driver)).toBe(bundledTemplate("OR_40/OR_40_2025_template.txt"));
  });

  it("rewrites one line of the raw text when a field is edited", async () => {
    const before = await rawText(driver);
    await openTab(driver, "Fields");
    const box = await driver.findElement(By.css(".tax-field input"));
    await typeInto(box, "1234.56");
    const after = await rawText(driver);
    const a = before.replace(/\r\n/g, "\n").split("\n");
    const b = after.split("\n");
    expect(b).toHaveLength(a.length);
    const changed = a.flatMap((line, index) => (line === b[index] ? [] : [index]));
    expect(changed).toHaveLength(1);
    expect(b[changed[0]!]).toContain("1234.56");
  });

  it("saves the text to a file and loads it back", async () => {
    const text = await rawText(driver);
    const path = join(env.scratchDir, "oregon return.txt");
    await typeInto(await sidebarBox(driver, "Save path"), path);
    await (await sidebarButton(driver, "Save file")).click();
    await waitForBanner(driver, `Saved ${path}.`);
    expect(readFileSync(path, "utf8")).toBe(text);

    await chooseForm(driver, "US 1040");
    await waitForBanner(driver, "Loaded US 1040 template.");
    await typeInto(await sidebarBox(driver, "Load path"), path);
    await (await sidebarButton(driver, "Load file")).click();
    await waitForBanner(
      driver,
      `Loaded ${path}. Its title names Oregon 40, so that form is chosen now.`,
    );
    expect(await (await tab(driver, "Fields")).getAttribute("aria-selected")).toBe("true");
    expect(await rawText(driver)).toBe(text);
  });

  it("computes tax with the bundled solver and shows the results", async () => {
    // The loaded Oregon file chose that form: a blank one of it comes from "Blank template".
    await (await sidebarButton(driver, "Blank template")).click();
    await waitForBanner(driver, "Loaded Oregon 40 template.");
    await (await sidebarButton(driver, "Compute tax")).click();
    await waitForBanner(driver, STAND_IN_NOTICE);
    expect(await (await tab(driver, "Results")).getAttribute("aria-selected")).toBe("true");
    const values = await driver.findElements(By.css(".result-meta dd"));
    expect(await values[0]!.getText()).toBe("Completed");
    const outputPath = await values[1]!.getText();
    expect(outputPath).toMatch(/OR_40_2025_out\.txt$/);
    const shown = await driver.executeScript<string>(
      'return document.querySelector(".results-grid > .output-panel").textContent',
    );
    expect(shown).toBe(readFileSync(outputPath, "utf8"));
  });

  it("keeps a wizard answer and the chosen form across a restart", async () => {
    await openTab(driver, "Wizard");
    const year = await driver.findElement(
      By.xpath('//label[.//span[normalize-space()="Tax year"]]//select'),
    );
    await year.findElement(By.xpath('.//option[normalize-space()="2025"]')).click();
    await driver.wait(
      async () => (await driver.findElement(By.css(".wizard-steps small")).getText()) === "1/4",
      settleMs,
    );

    driver = await restartApp(driver);
    await waitForBanner(driver, "Loaded Oregon 40 template.");
    expect(await (await sidebarBox(driver, "Form")).getAttribute("value")).toBe("or-40");
    expect(await driver.findElement(By.css(".wizard-steps small")).getText()).toBe("1/4");
    const stored = await driver.executeScript<string>(
      'return localStorage.getItem("quillix.taxWizardAnswers.v1")',
    );
    expect(JSON.parse(stored)).toMatchObject({ taxYear: "2025" });
  });
});
