// Starting a 2025 return from last year's in the real window: the 2024 US 1040 example of the
// OpenTaxSolver release is chosen through the program's file chooser, and the new return is the
// release's 2025 blank template with only who the filer is carried over.
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { By, type WebDriver } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { e2eEnvironment, settleMs, startFreshApp, stopApp } from "./harness";
import {
  enterFolder,
  openTab,
  rawText,
  resizeContent,
  settlePaint,
  sidebarBox,
  sidebarButton,
  waitForBanner,
} from "./workspace-driver";

const env = e2eEnvironment();
const chooserScript = process.env.QUILLIX_CHOOSER_SCRIPT ?? "";
const screenshotDir = process.env.QUILLIX_SCREENSHOT_DIR ?? "";
const repoDir = fileURLToPath(new URL("..", import.meta.url));
// A ready OpenTaxSolver folder where one is at hand, else the 2025 release's own folder, read in
// place: its templates are all the start from last year needs.
const otsFolder = process.env.QUILLIX_E2E_OTS ?? join(repoDir, "../shared/opentaxsolver-2025");
const example2024 = join(
  repoDir,
  "../shared/opentaxsolver-2024/tax_form_files/US_1040/US_1040_example.txt",
);
const template2025 = join(otsFolder, "tax_form_files/US_1040/US_1040_template.txt");
// A clone on its own has neither release beside it.
const missing = [template2025, example2024].find((path) => !existsSync(path));
if (missing !== undefined) {
  console.warn(`There is no ${missing}: the start from last year's return is skipped`);
}
const ready = chooserScript !== "" && missing === undefined;

// What the 2024 example says of the filers, as the new return must carry it: names, numbers,
// address and status, and the yes/no answers about who the filers and the dependents are where
// last year's differs from the template's.
const CARRIED: readonly [string, string][] = [
  ["Status", "Married/Joint"],
  ["Spouse_65+Over?", "Y"],
  ["Your1stName:", "Fred, D."],
  ["YourLastName:", "Smythe"],
  ["YourSocSec#:", "409-31-7804"],
  ["Spouse1stName:", "Sarah, M."],
  ["SpouseLastName:", "Smythe"],
  ["SpouseSocSec#:", "409-33-9408"],
  ["Number&Street:", "1567 W. Hamptonshire"],
  ["Town/City:", "Springfield"],
  ["State:", "IL"],
  ["ZipCode:", "62722"],
  ["YourOccupat:", "Merchant"],
  ["SpouseOccupat:", "Welder"],
  ["Dep1_FirstName:", "Emma"],
  ["Dep1_LastName:", "Anderson"],
  ["Dep1_SocSec#:", "987-65-4321"],
  ["Dep1_Relation:", "Stepdaughter"],
  ["CkDep1_ChildTxCrd:", "Yes"],
];

// What the blank template holds in the carried fields that it does not leave empty.
const BLANK_VALUES = new Map([
  ["Status", "Single"],
  ["Spouse_65+Over?", "N"],
]);

let driver: WebDriver;

/** The text shown beside a field as last year's values. */
async function lastYearBeside(key: string): Promise<string> {
  return driver.executeScript<string>(
    `const card = [...document.querySelectorAll(".tax-field[data-field-key]")]
       .find((candidate) => candidate.dataset.fieldKey === arguments[0]);
     return card?.querySelector(".tax-field__last-year-text")?.textContent ?? "";`,
    key,
  );
}

/** The key a template line starts with, as the carried table names it. */
function keyOf(line: string): string {
  return /^\s*(\S+)/.exec(line)?.[1] ?? "";
}

/** A line with its blanks and tabs run together, for comparing lines whose gaps may shift. */
function squeezed(line: string): string {
  return line.replace(/[ \t]+/g, " ").trim();
}

describe.runIf(ready)("starting from last year's return in the real window", () => {
  beforeAll(async () => {
    driver = await startFreshApp(env);
    await waitForBanner(driver, "Loaded US 1040 template.");
    await enterFolder(driver, otsFolder);
    await waitForBanner(driver, "Loaded US 1040 template.");
  });

  afterAll(async () => {
    if (driver) await stopApp(driver);
  });

  it("makes a new, unsaved 2025 return that carries only who the filers are", async () => {
    const blank = readFileSync(template2025, "utf8");
    expect(await rawText(driver)).toBe(blank);
    writeFileSync(chooserScript, `${example2024}\n`);
    await (await sidebarButton(driver, "Start from last year's return")).click();
    await waitForBanner(
      driver,
      'New US 1040 return started from "US_1040_example.txt": 19 fields carried over, last year\'s values shown beside the fields. Nothing is saved until you save it.',
    );
    // The new return's fields are shown at once.
    expect(
      await (await driver.findElement(By.id("tab-fields"))).getAttribute("aria-selected"),
    ).toBe("true");
    const before = blank.split("\n");
    const after = (await rawText(driver)).split("\n");
    expect(after).toHaveLength(before.length);
    const changed = before.flatMap((line, index) => (line === after[index] ? [] : [keyOf(line)]));
    expect(changed).toEqual(CARRIED.map(([key]) => key));
    // In each carried line only the value went in: the key, the comment and the rest stand.
    const values = new Map(CARRIED);
    before.forEach((line, index) => {
      const value = values.get(keyOf(line));
      if (value === undefined) return;
      const now = after[index] ?? "";
      expect(now).toContain(value);
      expect(squeezed(now.replace(value, ""))).toBe(
        squeezed(line.replace(BLANK_VALUES.get(keyOf(line)) ?? "", "")),
      );
    });
    // No file yet, and changes to save, so closing or replacing it asks first.
    expect(await driver.getTitle()).toBe("*Quillix");
    expect(await (await sidebarBox(driver, "Save path")).getAttribute("value")).toBe("");
  });

  it("shows last year's values beside the fields, and the keys left behind", async () => {
    await openTab(driver, "Fields");
    expect(await lastYearBeside("L1a")).toBe(
      "Last year: 20267.70 (Wages, salaries, tips (W-2's Box-1).); 28188.53 (Spouse's)",
    );
    expect(await lastYearBeside("Your1stName:")).toBe("Last year: Fred, D.");
    // A yes/no field: last year's answer, not the answers last year's comment listed.
    expect(await lastYearBeside("CkDep1_ChildTxCrd:")).toBe("Last year: Yes");
    const panel = await driver.findElement(By.css('section[aria-label="Last year\'s return"]'));
    expect(await panel.getText()).toContain("Last year's return: US_1040_example.txt");
    // Keys renamed since stand beside their new names; only a line the form dropped is left.
    expect(await lastYearBeside("L13a")).toBe("Last year: 13");
    expect(await lastYearBeside("ApplyTo2025")).toMatch(/^Last year: 33\b/);
    expect(await panel.findElement(By.css(".last-year__left")).getText()).toBe(
      "Not in the 2025 US 1040, left behind: S2_10.",
    );
    // Last year's lots were sold then: nothing of them is offered.
    expect(await lastYearBeside("CapGains-A/D")).toMatch(
      /^Last year: \d+ lots sold, nothing to carry$/,
    );
    expect(
      await driver.findElements(
        By.css('button[aria-label="Carry over last year\'s CapGains-A/D"]'),
      ),
    ).toHaveLength(0);
    expect(await panel.findElement(By.css(".last-year__carried")).getText()).toBe(
      `Carried over: ${CARRIED.map(([key]) => key.replace(/:$/, "")).join(", ")}.`,
    );
  });

  it.runIf(screenshotDir !== "").each([
    [1280, 860, "last-year"],
    [960, 680, "last-year-960x680"],
  ])("pictures the Fields view at %i by %i", async (width, height, name) => {
    mkdirSync(screenshotDir, { recursive: true });
    await resizeContent(driver, width, height);
    await openTab(driver, "Fields");
    // The first start's steps would take the room the summary is pictured in.
    const steps = await driver.findElements(By.css('button[aria-label="Hide the first steps"]'));
    for (const hide of steps) await hide.click();
    await settlePaint(driver);
    const png = Buffer.from(await driver.takeScreenshot(), "base64");
    expect([png.readUInt32BE(16), png.readUInt32BE(20)]).toEqual([width, height]);
    writeFileSync(join(screenshotDir, `${name}.png`), png);
  });

  it("carries a further field in one click", async () => {
    await openTab(driver, "Fields");
    const carry = await driver.findElement(
      By.css('button[aria-label="Carry over last year\'s L1a"]'),
    );
    await driver.executeScript("arguments[0].scrollIntoView({ block: 'center' })", carry);
    await carry.click();
    await driver.wait(
      async () =>
        (await rawText(driver)).includes("\t20267.70\t{ Wages, salaries, tips (W-2's Box-1). }"),
      settleMs,
      "L1a was not carried",
    );
    const text = await rawText(driver);
    expect(text).toContain("\t28188.53\t{ Spouse's }");
  });
});
