// The filing checklist plans the return in the real window: a new return folder, the household's
// answers (married filing jointly, two names, one dependent, self-employment income, an HSA,
// Oregon), the forms they point to added in one click, and the answers put into the 1040.
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { By, type WebDriver, type WebElement } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { e2eEnvironment, settleMs, stopAfterClearing } from "./harness";
import {
  openTab,
  rawText,
  sidebarButton,
  typeInto,
  waitForBanner,
  clickInView,
  pictureBothSizes,
  startOnOtsFolder,
} from "./workspace-driver";

const env = e2eEnvironment();
const otsFolder = process.env.QUILLIX_E2E_OTS ?? "";
const chooserScript = process.env.QUILLIX_CHOOSER_SCRIPT ?? "";
const scratch = process.env.QUILLIX_E2E_SCRATCH ?? "";
const screenshotDir = process.env.QUILLIX_SCREENSHOT_DIR ?? "";
const ready = otsFolder !== "" && chooserScript !== "" && scratch !== "";
if (!ready) {
  console.warn(
    "QUILLIX_OTS_FOLDER names no OpenTaxSolver 2025 folder: the checklist's plan in the real window is skipped",
  );
}

const PLANNED = [
  "Schedule C",
  "Schedule SE",
  "Form 8812",
  "Form 8995",
  "HSA Form 8889",
  "Oregon 40",
];

let driver: WebDriver;
let folder: string;

const click = (element: WebElement) => clickInView(driver, element);

/** The control of the checklist question with the label `label`. */
async function question(label: string): Promise<WebElement> {
  await driver.wait(
    async () => (await questionControl(label)) !== null,
    settleMs,
    `no question ${label}`,
  );
  return (await questionControl(label)) as WebElement;
}

async function questionControl(label: string): Promise<WebElement | null> {
  return driver.executeScript<WebElement | null>(
    `const caption = [...document.querySelectorAll(".wizard-question__label")]
       .find((span) => span.textContent.trim() === arguments[0]);
     return caption?.closest(".wizard-question")?.querySelector("select, input, textarea") ?? null;`,
    label,
  );
}

async function step(title: string): Promise<void> {
  await click(
    await driver.findElement(
      By.xpath(
        `//nav[@aria-label="Tax filing steps"]//button[contains(normalize-space(), "${title}")]`,
      ),
    ),
  );
}

async function choose(label: string, option: string): Promise<void> {
  const select = await question(label);
  // The option is clicked as the Form list's are: a click on the list itself would open its
  // popup, which may take the next click.
  await driver.executeScript("arguments[0].scrollIntoView({ block: 'center' })", select);
  await select.findElement(By.xpath(`.//option[normalize-space()="${option}"]`)).click();
  await driver.wait(
    async () => (await select.getAttribute("value")) === option,
    settleMs,
    `${label} did not take ${option}`,
  );
}

async function tick(option: string): Promise<void> {
  await click(
    await driver.findElement(
      By.xpath(`//label[contains(@class,"choice-row")][normalize-space()="${option}"]`),
    ),
  );
}

async function panelText(): Promise<string> {
  return driver.executeScript<string>(
    'return document.querySelector(".return-panel")?.innerText ?? "";',
  );
}

const picture = (name: string, shown: WebElement | null = null) =>
  pictureBothSizes(driver, screenshotDir, name, shown);

describe.runIf(ready)("the checklist's plan in the real window", () => {
  beforeAll(async () => {
    folder = join(scratch, "new return 2025");
    rmSync(folder, { recursive: true, force: true });
    mkdirSync(folder, { recursive: true });
    driver = await startOnOtsFolder(env, otsFolder);
  });

  afterAll(async () => {
    await stopAfterClearing(driver);
  });

  it("plans the household's forms from its answers and adds them in one click", async () => {
    writeFileSync(chooserScript, `${folder}\n`);
    await click(await sidebarButton(driver, "New return folder…"));
    // A new, empty return folder starts with the Form 1040.
    await waitForBanner(driver, "Added US 1040 to the return as US_1040_2025.txt.");
    await openTab(driver, "Wizard");
    await step("Confirm people on the return");
    await choose("Filing status", "Married filing jointly");
    await typeInto(await question("Primary taxpayer name"), "Ann Lee");
    await typeInto(await question("Spouse name, if filing jointly or separately"), "Bo Lee");
    await typeInto(await question("Number of dependents you plan to claim"), "1");
    await choose("State you lived in at the end of 2025", "Oregon");
    await step("Enter income categories");
    await tick("Self-employment or side income");
    await step("Review credits and deductions");
    await tick("HSA deduction");
    const plan = `Your answers point to ${PLANNED.slice(0, -1).join(", ")} and Oregon 40.`;
    await driver.wait(async () => (await panelText()).includes(plan), settleMs, "no plan shown");
    await picture("checklist-plan");
    await click(await sidebarButton(driver, "Add all 6"));
    await waitForBanner(
      driver,
      `Added ${PLANNED.slice(0, -1).join(", ")} and Oregon 40 to the return.`,
    );
    for (const file of [
      "US_1040Sched_C_2025.txt",
      "US_1040_Sched_SE_2025.txt",
      "Form_8812_2025.txt",
      "Form_8995_2025.txt",
      "HSA_Form_8889_2025.txt",
      "OR_40_2025.txt",
    ]) {
      expect(existsSync(join(folder, file)), file).toBe(true);
    }
    expect(await panelText()).not.toContain("Your answers point to");
  });

  it("puts the filing status, the names and the dependents into the 1040 when accepted", async () => {
    await driver.wait(
      async () =>
        (await panelText()).includes("The checklist's answers fill 6 fields of this return."),
      settleMs,
      "the checklist's values were not offered",
    );
    await click(await sidebarButton(driver, "Fill them in"));
    await waitForBanner(driver, "Filled in 6 fields from the filing checklist.");
    const text = await rawText(driver);
    expect(text).toMatch(/^Status\s+Married\/Joint\s/m);
    expect(text).toMatch(/^\s*Your1stName:\s+Ann\s*$/m);
    expect(text).toMatch(/^\s*YourLastName:\s+Lee\s*$/m);
    expect(text).toMatch(/^\s*Spouse1stName:\s+Bo\s/m);
    expect(text).toMatch(/^Dependents\s+1\s/m);
    await openTab(driver, "Fields");
    const status = await driver.findElement(
      By.css('.tax-field[data-field-key="Status"] .tax-field__carried-text'),
    );
    expect(await status.getText()).toBe("From the filing checklist: Married/Joint");
    // Oregon 40 has no status of its own: it reads the 1040's from the 1040's results, which
    // Compute all points it at.
    await click(await sidebarButton(driver, "Compute all"));
    await waitForBanner(
      driver,
      /^(Computed all 7 forms of the return in \d+ runs\.|Compute all stopped at .*)$/,
    );
    const oregon = readFileSync(join(folder, "OR_40_2025.txt"), "utf8");
    expect(oregon).toContain(join(folder, "US_1040_2025_out.txt"));
    const federalResults = readFileSync(join(folder, "US_1040_2025_out.txt"), "utf8");
    expect(federalResults).toMatch(
      /Status\s*=?\s*Married\/Joint|Married filing jointly|Married\/Joint/,
    );
    await openTab(driver, "Wizard");
    await picture("checklist-progress");
  });
});
