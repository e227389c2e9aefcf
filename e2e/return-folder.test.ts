// A household's whole return in the real window, with a real OpenTaxSolver folder: the release's
// Schedule C, Schedule SE, Form 8889, Form 8995, Form 8812, US 1040 and Oregon 40 examples in one
// return folder, the values that flow between them left blank. "Compute all" must give every form
// the results the solvers give when run by hand in order with those values typed in.
import { existsSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { By, type WebDriver, type WebElement } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { e2eEnvironment, restartApp, settleMs, startApp, startFreshApp, stopApp } from "./harness";
import {
  enterFolder,
  openTab,
  sidebarButton,
  typeInto,
  waitForBanner,
  clickInView,
  pictureBothSizes,
} from "./workspace-driver";
import {
  HOUSEHOLD,
  amounts,
  computeByHand,
  escaped,
  result,
  setValue,
  writeHousehold,
} from "./household";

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

/** Clicks an element once it is in the middle of its scrolling box, clear of the sidebar's foot. */
const click = (element: WebElement) => clickInView(driver, element);

async function openForm(title: string, file: string): Promise<void> {
  await click(await formLine(title));
  // Another form's file also says that its form is chosen now.
  await waitForBanner(driver, new RegExp(`^Loaded .*${escaped(file)}\\.( .*)?$`));
}

async function computeAll(): Promise<void> {
  await click(await sidebarButton(driver, "Compute all"));
  await waitForBanner(driver, /^Computed all 7 forms of the return in \d+ runs\.$/);
}

/** Every form's kept results agree, amount by amount, with those computed by hand. */
function expectSameAsByHand(byHand: Map<string, string>): void {
  for (const form of HOUSEHOLD) {
    const kept = readFileSync(join(folder, form.file.replace(/\.txt$/, "_out.txt")), "utf8");
    expect(amounts(kept), form.title).toEqual(amounts(byHand.get(form.title) ?? ""));
  }
}

const picture = (name: string, shown: WebElement | null = null) =>
  pictureBothSizes(driver, screenshotDir, name, shown);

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
    const byHand = computeByHand(otsFolder, join(scratch, "by hand"));
    writeHousehold(otsFolder, folder);
    writeFileSync(chooserScript, `${folder}\n`);
    await click(await sidebarButton(driver, "Open return folder…"));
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
    await picture("return-carried-field", carried);
  });

  it("checks the whole return, each finding one click from its field", async () => {
    await openTab(driver, "Results");
    const findings = await driver.executeScript<string[]>(
      `return [...document.querySelectorAll(".review-list .review-finding__text")].map((text) =>
         text.lastChild?.textContent ?? "");`,
    );
    // Most serious first: the example's routing number fails its check digit.
    expect(findings[0]).toBe(
      "US 1040 gives the routing number as 123456789, whose check digit fails: copy it again from a check.",
    );
    // The examples were made for other filers than the 1040's: their names are flagged, kept.
    expect(findings).toContain(
      "HSA Form 8889, YourSocSec#: holds 123-45-6789 where US 1040 gives 409-31-7804.",
    );
    await picture("check-the-return", await driver.findElement(By.css(".review-list")));
    const first = await driver.findElement(By.css(".review-list li button"));
    await click(first);
    await driver.wait(
      async () =>
        driver.executeScript<boolean>(
          'return document.activeElement?.closest(".tax-field")?.dataset.fieldKey === "L35b:";',
        ),
      settleMs,
      "the routing number's field did not take the focus",
    );
  });

  it("fills out every computed form's pages beside its file in one click", async () => {
    await click(await sidebarButton(driver, "Fill out all forms"));
    await waitForBanner(
      driver,
      "Filled out the forms of US 1040, Schedule C, Schedule SE, Form 8812, Form 8995, HSA Form 8889 and Oregon 40, each beside its file.",
    );
    for (const form of HOUSEHOLD) {
      // A whole PDF: its header first and its end-of-file mark last.
      const pdf = readFileSync(join(folder, form.file.replace(/\.txt$/, "_out.pdf")));
      expect(pdf.subarray(0, 5).toString("latin1"), form.title).toBe("%PDF-");
      expect(pdf.subarray(-32).toString("latin1"), form.title).toContain("%%EOF");
    }
    expect(Object.values(await standings())).toEqual(Array(7).fill("Computed"));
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
    await picture("return-out-of-date", box);
    const byHand = computeByHand(otsFolder, join(scratch, "by hand, changed"), (text) =>
      setValue(text, "L8", "950"),
    );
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
  if (ready && existsSync(join(scratch, "by hand")))
    rmSync(join(scratch, "by hand"), { recursive: true });
});
