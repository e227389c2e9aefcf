// What each change did, in the real window with a real OpenTaxSolver folder: the release's US 1040
// example computed, the spouse's wages raised by 1,000.00 in the Fields view, and computed again.
// The Results view then says how each figure moved, lists the lines that changed, and charts both
// computations; the chart's code is a chunk of its own that loads only once the view opens.
import { copyFileSync } from "node:fs";
import { join } from "node:path";
import { By, Key, until, type WebDriver } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { e2eEnvironment, settleMs, startFreshApp, stopApp } from "./harness";
import {
  answerQuestion,
  enterFolder,
  loadFile,
  loadedNotice,
  openTab,
  rawText,
  sidebarButton,
  typeInto,
  waitForBanner,
} from "./workspace-driver";

const env = e2eEnvironment();
const otsFolder = process.env.QUILLIX_E2E_OTS ?? "";
const skipped =
  otsFolder === ""
    ? " (skipped: QUILLIX_OTS_FOLDER names no ready OpenTaxSolver 2025 folder to compute with)"
    : "";

let driver: WebDriver;

/** The summary as [label, amount, change] rows; the change reads as a screen reader reads it. */
async function summary(): Promise<string[][]> {
  return driver.executeScript<string[][]>(
    `return [...document.querySelectorAll('[aria-label="Summary"] dl > div')].map((row) => [
       row.querySelector("dt").firstChild.textContent.trim(),
       row.querySelector("dd").textContent,
       row.querySelector(".result-summary__change")?.textContent ?? "",
     ]);`,
  );
}

/** The list of changed lines as [key, old, new] rows; null when the view shows no such list. */
async function changedLines(): Promise<string[][] | null> {
  return driver.executeScript<string[][] | null>(
    `const heading = [...document.querySelectorAll(".changed-lines h3")].find(
       (h) => h.textContent === "Changed since the last computation");
     if (!heading) return null;
     return [...document.querySelectorAll(".changed-lines__list li")].map((item) => [
       item.querySelector(".changed-lines__key").textContent,
       item.querySelector(".changed-lines__before").textContent,
       item.querySelector(".changed-lines__after").textContent,
     ]);`,
  );
}

/** The chart's text alternative, once the chart is drawn. */
async function chartDescription(): Promise<string> {
  const chart = await driver.wait(
    until.elementLocated(By.css('.return-chart [role="img"]')),
    settleMs,
    "the chart was never drawn",
  );
  return (await chart.getAttribute("aria-label")) ?? "";
}

/** Presses Compute tax and waits until the summary's adjusted gross income reads `agi`. */
async function computeUntil(agi: string): Promise<void> {
  await (await sidebarButton(driver, "Compute tax")).click();
  await waitForBanner(driver, "Solver completed.");
  await driver.wait(
    async () => (await summary())[0]?.[1] === agi,
    settleMs,
    `the adjusted gross income never read ${agi}`,
  );
}

describe.skipIf(otsFolder === "")(`what each change did, in the real window${skipped}`, () => {
  const example = join(env.scratchDir, "US_1040_example.txt");

  beforeAll(async () => {
    driver = await startFreshApp(env);
    await waitForBanner(driver, "Loaded US 1040 template.");
    await enterFolder(driver, otsFolder);
    await waitForBanner(driver, "Loaded US 1040 template.");
    copyFileSync(join(otsFolder, "tax_form_files/US_1040/US_1040_example.txt"), example);
    await loadFile(driver, example, "pasted");
  });

  afterAll(async () => {
    if (driver) await stopApp(driver);
  });

  it("charts the first computation, with the chart's code loaded as the Results view opens", async () => {
    await computeUntil("57,985.65");
    const description = await chartDescription();
    expect(description).toMatch(/^Where the income went: Total income 58,260\.89; /);
    expect(description).toContain("Adjusted gross income 57,985.65; ");
    expect(description).toMatch(/; Refund 2,819\.70\.$/);
    // Nothing to compare with yet.
    expect((await summary()).map((row) => row[2])).toEqual(["", "", "", "", "", "", ""]);
    expect(await changedLines()).toBeNull();
  });

  it("says what raising the spouse's wages by 1,000.00 did", async () => {
    await openTab(driver, "Fields");
    // The example's wages are a list: the filer's, then the spouse's 28,188.53.
    const spouse = await driver.findElement(By.css('.fields-view [aria-label="L1a value 2"]'));
    expect(await spouse.getAttribute("value")).toBe("28188.53");
    await typeInto(spouse, "29188.53");
    await spouse.sendKeys(Key.TAB);
    expect(await rawText(driver)).toContain("\t29188.53\t { Spouse's }");
    await computeUntil("58,985.65");

    expect(await summary()).toEqual([
      ["Adjusted gross income", "58,985.65", ", up 1,000.00"],
      ["Taxable income", "10,337.65", ", up 1,000.00"],
      ["Tax", "161.00", ", up 100.00"],
      // The credits still cover the tax: the total tax, the payments and the refund stay.
      ["Total tax", "114.18", ""],
      ["Total payments", "4,322.69", ""],
      ["Overpaid", "4,208.51", ""],
      ["Refund", "2,819.70", ""],
    ]);
    const changes = (await changedLines()) ?? [];
    expect(changes).toEqual(
      expect.arrayContaining([
        ["L1a", "48,456.23", "49,456.23"],
        ["L1z", "48,736.23", "49,736.23"],
        ["L9", "58,260.89", "59,260.89"],
        ["L11a", "57,985.65", "58,985.65"],
        ["L11b", "57,985.65", "58,985.65"],
        ["L15", "9,337.65", "10,337.65"],
        ["L16", "61.00", "161.00"],
        ["L18", "71.01", "171.01"],
      ]),
    );
    const keys = changes.map(([key]) => key);
    for (const unchanged of ["L24", "L33", "L35a", "Status"]) expect(keys).not.toContain(unchanged);
    // The list keeps the results' order: the wages come before the income and the tax.
    expect(keys.indexOf("L1a")).toBeLessThan(keys.indexOf("L9"));
    expect(keys.indexOf("L11a")).toBeLessThan(keys.indexOf("L16"));

    const description = await chartDescription();
    expect(description).toMatch(
      /^Where the income went, this computation beside the previous one: /,
    );
    expect(description).toContain("Total income 59,260.89, previously 58,260.89; ");
    expect(description).toContain("Tax 161.00, previously 61.00; Total tax 114.18, unchanged; ");
    const bars = await driver.executeScript<[number, number]>(
      `return [".return-chart__previous", ".return-chart__current"].map(
         (series) => document.querySelectorAll(series + " path").length);`,
    );
    expect(bars).toEqual([9, 9]);
  });

  it("compares nothing after the return is loaded again, which starts a new document", async () => {
    // The Load path still names the example; the raised wages are dropped.
    await (await sidebarButton(driver, "Load file")).click();
    await answerQuestion(driver, "Discard");
    await waitForBanner(driver, loadedNotice(example));
    await computeUntil("57,985.65");
    expect(await changedLines()).toBeNull();
    expect((await summary()).every((row) => row[2] === "")).toBe(true);
    expect(await chartDescription()).toMatch(/^Where the income went: /);
  });
});
