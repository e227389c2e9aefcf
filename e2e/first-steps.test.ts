// A filer's first hour in the real window: the first steps, the stand-in folder said plainly,
// choosing a folder (and refusing one that is not an OpenTaxSolver folder), Browse to load and to
// save, shortcuts in tooltips, California Form 5805, the federal results offered in the banner,
// and a results text as tall as the window allows.
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { By, Key, type WebDriver } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { e2eEnvironment, restartApp, settleMs, startFreshApp, stopApp } from "./harness";
import { SAMPLE_OTS_FILES, makeSampleOtsFolder } from "./sample-ots-folder";
import {
  answerQuestion,
  chooseForm,
  openTab,
  rawText,
  sidebarBox,
  sidebarButton,
  typeInto,
  waitForBanner,
} from "./workspace-driver";

const env = e2eEnvironment();
const chooserScript = process.env.QUILLIX_CHOOSER_SCRIPT ?? "";

const folder = join(env.scratchDir, "first-steps-ots");

let driver: WebDriver;

/** The next answer of the program's chooser (scripted in test builds). */
function chooserAnswers(path: string): void {
  writeFileSync(chooserScript, `${path}\n`);
}

/** Which chooser was asked for last: "open", "save" or "folder". */
function lastAsked(): string {
  const lines = readFileSync(`${chooserScript}.asked`, "utf8").split("\n").filter(Boolean);
  return lines.at(-1)?.split(" ")[0] ?? "";
}

/** Clicks the button named `label`, found afresh if a render replaced it between find and click. */
async function clickLabelled(label: string): Promise<void> {
  await driver.wait(
    async () => {
      try {
        const button = await driver.findElement(By.css(`[aria-label="${label}"]`));
        // The sidebar's run area sticks to its foot and may cover a button low in the settings;
        // the driver clicks a button in view as it is, so it is brought to the middle first.
        await driver.executeScript("arguments[0].scrollIntoView({ block: 'center' })", button);
        await button.click();
        return true;
      } catch (error) {
        if (error instanceof Error && error.name === "StaleElementReferenceError") return false;
        throw error;
      }
    },
    settleMs,
    `could not click ${label}`,
  );
}

async function firstSteps(): Promise<string> {
  const found = await driver.findElements(By.css('[aria-label="First steps"]'));
  return found.length === 0 ? "" : found[0]!.getText();
}

/** Whether the page shows the first start's steps. */
async function startHereShown(): Promise<boolean> {
  return driver.executeScript<boolean>('return document.body.textContent.includes("Start here");');
}

async function tipOf(css: string): Promise<string | null> {
  return driver.findElement(By.css(css)).getAttribute("data-tip");
}

describe.runIf(chooserScript !== "")("a filer's first hour", () => {
  beforeAll(async () => {
    makeSampleOtsFolder(folder);
    driver = await startFreshApp(env);
    await waitForBanner(driver, "Loaded US 1040 template.");
    // A first start has nothing stored at all: settings an earlier file left as a start writes
    // them still count. Cleared until the page shows its first steps (one clear may not stick).
    for (let attempt = 0; attempt < 4 && !(await startHereShown()); attempt += 1) {
      await driver.executeScript("localStorage.clear()");
      await new Promise((resolve) => setTimeout(resolve, 2000));
      driver = await restartApp(driver);
      await waitForBanner(driver, "Loaded US 1040 template.");
    }
  });

  afterAll(async () => {
    if (driver) await stopApp(driver);
  });

  it("says on the first start what to do first, and that the bundled folder computes no tax", async () => {
    const text = await firstSteps();
    expect(text).toContain("Choose your OpenTaxSolver 2025 folder");
    expect(text).toContain("Pick your form in the Form list.");
    expect(text).toContain("Open Fields, fill in your return, then press Compute tax.");
    expect(text).toContain(
      "The bundled OpenTaxSolver folder is a stand-in: it fills in forms but computes no tax.",
    );
    await driver.findElement(By.xpath('//button[normalize-space()="Open Fields"]')).click();
    expect(
      await (await driver.findElement(By.id("tab-fields"))).getAttribute("aria-selected"),
    ).toBe("true");
  });

  it("names the shortcuts in the tooltips", async () => {
    expect(await (await sidebarButton(driver, "Save file")).getAttribute("data-tip")).toBe(
      "Save file (Ctrl+S)",
    );
    expect(await tipOf('[aria-label="Browse for a file to load"]')).toBe(
      "Choose a file and load it (Ctrl+O)",
    );
    expect(await tipOf("#tab-fields")).toBe("Fields (Ctrl+F searches the fields)");
  });

  it("undoes an edit with the Undo button, whose tooltip names Ctrl+Z", async () => {
    expect(await tipOf('[aria-label="Undo"]')).toBe("Undo (Ctrl+Z)");
    const before = await rawText(driver);
    const raw = await driver.findElement(
      By.css("textarea[aria-label='Raw OpenTaxSolver template']"),
    );
    await raw.click();
    await raw.sendKeys(Key.chord(Key.CONTROL, Key.END));
    await raw.sendKeys("X");
    expect(await rawText(driver)).toBe(`${before}X`);
    await clickLabelled("Undo");
    expect(await rawText(driver)).toBe(before);
  });

  it("refuses a folder that is not an OpenTaxSolver folder with one plain message", async () => {
    const documents = join(env.scratchDir, "Documents");
    mkdirSync(documents, { recursive: true });
    const box = await sidebarBox(driver, "OpenTaxSolver folder");
    await typeInto(box, documents);
    await box.sendKeys(Key.ENTER);
    const role = await waitForBanner(
      driver,
      `${documents} is not an OpenTaxSolver folder: it has no tax_form_files and no bin folder ` +
        "with the forms. Choose the folder that OpenTaxSolver 2025 was unpacked into: it holds " +
        "tax_form_files and bin.",
    );
    expect(role).toBe("alert");
    // The bundled stand-in has every form: none is marked, rather than every one.
    const marked = await driver.findElements(
      By.xpath('//option[contains(., "not in this folder")]'),
    );
    expect(marked).toHaveLength(0);
    // Still the bundled folder, and still said so.
    expect(await firstSteps()).toContain("computes no tax");
  });

  it("chooses the OpenTaxSolver folder with the system's folder chooser", async () => {
    chooserAnswers(folder);
    await clickLabelled("Browse for the OpenTaxSolver folder");
    await waitForBanner(driver, "Loaded US 1040 template.");
    expect(lastAsked()).toBe("folder");
    expect(await (await sidebarBox(driver, "OpenTaxSolver folder")).getAttribute("value")).toBe(
      folder,
    );
    expect(await firstSteps()).not.toContain("computes no tax");
    await clickLabelled("Hide the first steps");
    expect(await firstSteps()).toBe("");
  });

  it("saves where Save path's Browse chose, and loads what Load path's Browse chose", async () => {
    const saved = join(env.scratchDir, "first-steps", "federal.txt");
    mkdirSync(join(saved, ".."), { recursive: true });
    chooserAnswers(saved);
    await clickLabelled("Browse for a place to save");
    await waitForBanner(driver, `Saved ${saved}.`);
    expect(lastAsked()).toBe("save");
    expect(readFileSync(saved, "utf8")).toBe(
      SAMPLE_OTS_FILES["tax_form_files/US_1040/US_1040_template.txt"],
    );

    const other = join(env.scratchDir, "first-steps", "other.txt");
    writeFileSync(
      other,
      "Title:  US Federal 1040 Tax Form - 2025\n\nStatus  Married/Joint\nL1a 5 ;\n",
    );
    chooserAnswers(other);
    await clickLabelled("Browse for a file to load");
    await waitForBanner(driver, `Loaded ${other}.`);
    expect(lastAsked()).toBe("open");
    expect(await (await sidebarBox(driver, "Load path")).getAttribute("value")).toBe(other);
  });

  it("offers the federal results in the banner when the state solver cannot open them", async () => {
    await (await sidebarButton(driver, "Compute tax")).click();
    await waitForBanner(driver, "Solver completed.");
    await chooseForm(driver, "California 540");
    await waitForBanner(driver, "Loaded California 540 template.");
    await (await sidebarButton(driver, "Compute tax")).click();
    await waitForBanner(
      driver,
      /^Solver exited with status 1: Error: Could not open Federal return/,
    );
    const banner = await driver.findElement(By.css(".status-banner"));
    await banner
      .findElement(By.xpath('.//button[normalize-space()="Use the federal results"]'))
      .click();
    await waitForBanner(
      driver,
      /^FileName now names the federal results \/.*\.txt\. Press Compute tax again\.$/,
    );
    await (await sidebarButton(driver, "Compute tax")).click();
    await waitForBanner(driver, "Solver completed.");
  });

  it("gives the results text the height of the window", async () => {
    await openTab(driver, "Results");
    const [panel, line] = await driver.executeScript<[number, number]>(
      `const panel = document.querySelector(".results-grid > .output-panel");
       return [panel.clientHeight, parseFloat(getComputedStyle(panel).lineHeight)];`,
    );
    const [, height] = await driver.executeScript<[number, number]>(
      "return [innerWidth, innerHeight]",
    );
    // About 20 lines at 860 pixels, however short the text.
    expect(panel / line).toBeGreaterThan(((height - 480) / line) * 0.9);
    expect(panel / line).toBeGreaterThan(12);
  });

  it(
    "offers California Form 5805 and loads its template from the folder",
    async () => {
      await chooseForm(driver, "California Form 5805");
      // The California return took the federal results and was not saved.
      await answerQuestion(driver, "Discard");
      await waitForBanner(driver, "Loaded California Form 5805 template.");
      expect(await (await sidebarBox(driver, "Solver input name")).getAttribute("value")).toBe(
        "CA_5805_2025.txt",
      );
      await (await sidebarButton(driver, "Compute tax")).click();
      await waitForBanner(driver, "Solver completed.");
      expect(existsSync(join(folder, "bin/taxsolve_CA_5805_2025"))).toBe(true);
    },
    settleMs * 2,
  );
});
