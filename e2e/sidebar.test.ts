// The sidebar in the real window, with real clicks and key presses: the folder box shows the
// folder in use and marks one it refused, "~" in it, a button clicked right after typing a folder,
// a new form opening at its top, where the Save chooser starts, the buttons' tips, and the
// chosen folder's files loading as samples however the folder or the file was named.
import { existsSync, mkdirSync, readFileSync, symlinkSync, writeFileSync } from "node:fs";
import { homedir } from "node:os";
import { join } from "node:path";
import { By, Key, type WebDriver, type WebElement } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { e2eEnvironment, settleMs, startFreshApp, stopApp } from "./harness";
import { makeSampleOtsFolder } from "./sample-ots-folder";
import {
  chooseForm,
  loadFile,
  openTab,
  saveFile,
  sidebarBox,
  sidebarButton,
  typeInto,
  waitForBanner,
} from "./workspace-driver";

const env = e2eEnvironment();
const chooserScript = process.env.QUILLIX_CHOOSER_SCRIPT ?? "";
// In the home folder, so that "~/" can name it.
const folderName = "sidebar-ots";
const folder = join(homedir(), folderName);
const linked = join(env.scratchDir, "sidebar-ots-link");
const FOLDER_BOX = "OpenTaxSolver folder";
const REFUSED = /is not an OpenTaxSolver folder|does not exist/;

let driver: WebDriver;

/** The questions the program's chooser was asked, as "<mode> <suggested>" lines. */
function asked(): string[] {
  const file = `${chooserScript}.asked`;
  return existsSync(file) ? readFileSync(file, "utf8").split("\n").filter(Boolean) : [];
}

/** The line under the banner that names the folder the banner's action used. */
async function folderUsed(): Promise<string> {
  return driver.executeScript<string>(
    'return document.querySelector(".status-folder")?.textContent ?? "";',
  );
}

async function waitForFolderUsed(text: string): Promise<void> {
  await driver.wait(async () => (await folderUsed()) === text, settleMs, `never read ${text}`);
}

async function folderBox(): Promise<WebElement> {
  return sidebarBox(driver, FOLDER_BOX);
}

/** Types a folder into the box with real keys and presses Enter. */
async function enterFolderByKeys(text: string): Promise<void> {
  const box = await folderBox();
  await typeInto(box, text);
  await box.sendKeys(Key.ENTER);
}

async function waitForBoxValue(value: string): Promise<void> {
  await driver.wait(
    async () => (await (await folderBox()).getAttribute("value")) === value,
    settleMs,
    `the folder box never showed ${value}`,
  );
}

/** The page's own tip that is showing, or "". */
async function shownTip(): Promise<string> {
  return driver.executeScript<string>(
    'return document.querySelector("[role=tooltip]")?.textContent ?? "";',
  );
}

describe.runIf(chooserScript !== "")("the sidebar in the real window", () => {
  beforeAll(async () => {
    makeSampleOtsFolder(folder);
    writeFileSync(
      join(folder, "tax_form_files/US_1040/US_1040_example.txt"),
      "Title:  US Federal 1040 Tax Form - 2025\n\nStatus  Married/Joint\nL1a 100 ;\n",
    );
    symlinkSync(folder, linked);
    writeFileSync(chooserScript, "\n");
    driver = await startFreshApp(env);
    await waitForBanner(driver, "Loaded US 1040 template.");
  });

  afterAll(async () => {
    if (driver) await stopApp(driver);
  });

  it("opens a new form at its top, not where the form before was scrolled to", async () => {
    await openTab(driver, "Fields");
    const scrolled = () =>
      driver.executeScript<number[]>(
        `return [".section-list", ".workspace-view"].map((css) => document.querySelector(css)?.scrollTop ?? 0);`,
      );
    // Down the list with the keyboard, as a reader would.
    const last = await driver.findElement(By.css(".section-list .tax-field:last-of-type input"));
    await last.click();
    await driver.wait(async () => (await scrolled()).some((top) => top > 200), settleMs);
    await chooseForm(driver, "California 540");
    await waitForBanner(driver, "Loaded California 540 template.");
    await driver.wait(async () => (await scrolled()).every((top) => top === 0), settleMs);
    expect(await scrolled()).toEqual([0, 0]);
  });

  it("keeps a refused folder in the box, marked, while the actions say which folder they used", async () => {
    await enterFolderByKeys("/nope");
    expect(await waitForBanner(driver, REFUSED)).toBe("alert");
    const box = await folderBox();
    expect(await box.getAttribute("value")).toBe("/nope");
    expect(await box.getAttribute("aria-invalid")).toBe("true");
    const message = await driver.findElement(By.id((await box.getAttribute("aria-errormessage"))!));
    expect(await message.getText()).toBe(
      "Not taken. Forms and solvers still come from the bundled stand-in copy.",
    );
    // Leaving the box for Compute tax: the box shows the folder the run uses, and so does the
    // banner.
    await (await sidebarButton(driver, "Compute tax")).click();
    await waitForBoxValue("__bundled__");
    expect(await (await folderBox()).getAttribute("aria-invalid")).toBeNull();
    await waitForBanner(driver, /^Computed with the bundled stand-in solver/);
    await waitForFolderUsed("OpenTaxSolver folder used: the bundled stand-in copy");
    await (await sidebarButton(driver, "Blank template")).click();
    await waitForBanner(driver, "Loaded California 540 template.");
    expect(await folderUsed()).toBe("OpenTaxSolver folder used: the bundled stand-in copy");
  });

  it("reads ~ in the folder box as the home folder", async () => {
    await enterFolderByKeys(`~/${folderName}`);
    await waitForBoxValue(folder);
    await waitForBanner(driver, "Loaded California 540 template.");
    await waitForFolderUsed(`OpenTaxSolver folder used: ${folder}`);
    await enterFolderByKeys("__bundled__");
    await waitForFolderUsed("OpenTaxSolver folder used: the bundled stand-in copy");
  });

  it("asks for last year's return when that button is clicked right after typing a folder", async () => {
    const before = asked().length;
    await typeInto(await folderBox(), folder);
    await (await sidebarButton(driver, "Start from last year's return")).click();
    await driver.wait(async () => asked().length > before, settleMs, "no chooser was asked");
    expect(asked()[before]).toMatch(/^open /);
    // The folder is taken too; the chooser was cancelled, so the template stands as it was.
    await waitForBoxValue(folder);
    expect(await folderUsed()).toBe("");
  });

  it("runs Compute tax clicked right after typing a folder on that folder", async () => {
    await typeInto(await folderBox(), linked);
    await (await sidebarButton(driver, "Compute tax")).click();
    await waitForFolderUsed(`OpenTaxSolver folder used: ${linked}`);
    await waitForBoxValue(linked);
  });

  it("loads the chosen folder's example as a sample when the folder was chosen through a link", async () => {
    const example = join(folder, "tax_form_files/US_1040/US_1040_example.txt");
    await loadFile(driver, example);
    // A sample has no file of its own: the Save path stays empty, and the title names none.
    expect(await (await sidebarBox(driver, "Save path")).getAttribute("value")).toBe("");
    expect(await driver.getTitle()).toBe("Quillix");
    // The folder by its real path, the example through the link: a sample still.
    await enterFolderByKeys(folder);
    await waitForBoxValue(folder);
    await loadFile(driver, join(linked, "tax_form_files/US_1040/US_1040_example.txt"));
    expect(await (await sidebarBox(driver, "Save path")).getAttribute("value")).toBe("");
    expect(await driver.getTitle()).toBe("Quillix");
  });

  it("suggests the form's file name in the folder of the last return saved", async () => {
    const taxes = join(env.scratchDir, "sidebar-taxes");
    mkdirSync(taxes, { recursive: true });
    // The run area sticks to the sidebar's foot and may cover the Save file button.
    await driver.executeScript(
      "arguments[0].scrollIntoView({ block: 'center' })",
      await sidebarButton(driver, "Save file"),
    );
    await saveFile(driver, join(taxes, "mine.txt"));
    // A new return of the form, with no file of its own yet.
    await (await sidebarButton(driver, "Blank template")).click();
    await waitForBanner(driver, "Loaded US 1040 template.");
    const before = asked().length;
    const browse = await driver.findElement(By.css('[aria-label="Browse for a place to save"]'));
    await driver.executeScript("arguments[0].scrollIntoView({ block: 'center' })", browse);
    await browse.click();
    await driver.wait(async () => asked().length > before, settleMs, "no chooser was asked");
    expect(asked()[before]).toBe(`save ${join(taxes, "US_1040_2025.txt")}`);
  });

  it("shows a button's tip while the pointer rests on it, and takes it away when it leaves", async () => {
    // No desktop tooltip: the window's would stay where the page has moved on.
    expect(
      await driver.executeScript<number>(
        'return document.querySelectorAll("aside button[title], header button[title]").length;',
      ),
    ).toBe(0);
    const save = await sidebarButton(driver, "Save file");
    await driver.executeScript("arguments[0].scrollIntoView({ block: 'center' })", save);
    await driver.actions().move({ origin: save }).perform();
    await driver.wait(async () => (await shownTip()) === "Save file (Ctrl+S)", settleMs);
    await driver
      .actions()
      .move({ origin: await driver.findElement(By.css(".status-banner")) })
      .perform();
    await driver.wait(async () => (await shownTip()) === "", settleMs, "the tip stayed");
    // A button that is disabled by its own click, the pointer still on it, then moved away.
    await openTab(driver, "Raw");
    await (await driver.findElement(By.css("textarea"))).sendKeys("x");
    const undo = await driver.findElement(By.css('[aria-label="Undo"]'));
    await driver.actions().move({ origin: undo }).perform();
    await driver.wait(async () => (await shownTip()) === "Undo (Ctrl+Z)", settleMs);
    await undo.click();
    await driver.wait(async () => (await undo.getAttribute("disabled")) === "true", settleMs);
    await driver
      .actions()
      .move({ origin: await driver.findElement(By.css(".status-banner")) })
      .perform();
    await driver.wait(async () => (await shownTip()) === "", settleMs, "the tip stayed");
  });
});
