// Nothing a filer typed or saved is lost in the real window: a start that loaded nothing keeps no
// save path, a new folder keeps the open return, examples of the folder are samples, a missing
// folder is made on request, and Ctrl+Z takes back edits.
import { cpSync, existsSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { By, Key, type WebDriver } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { e2eEnvironment, restartApp, settleMs, startFreshApp, stopApp } from "./harness";
import {
  answerQuestion,
  enterFolder,
  loadFile,
  openTab,
  rawText,
  sidebarBox,
  sidebarButton,
  typeInto,
  waitForBanner,
} from "./workspace-driver";

const env = e2eEnvironment();
const chooserScript = process.env.QUILLIX_CHOOSER_SCRIPT ?? "";
const shippedFolder = join(dirname(env.program), "vendor/opentaxsolver/2025");

let driver: WebDriver | null = null;

function app(): WebDriver {
  if (driver === null) throw new Error("the program is not running");
  return driver;
}

async function pressCtrl(key: string, shift = false): Promise<void> {
  const keys = app().actions().keyDown(Key.CONTROL);
  if (shift) keys.keyDown(Key.SHIFT);
  keys.sendKeys(key);
  if (shift) keys.keyUp(Key.SHIFT);
  await keys.keyUp(Key.CONTROL).perform();
}

async function typeInFirstField(text: string): Promise<void> {
  await openTab(app(), "Fields");
  const box = await app().findElement(By.css(".tax-field input[type=text]"));
  await box.click();
  await box.sendKeys(text);
}

/** The chooser's questions so far, one "<mode> <suggested>" line each. */
function chooserQuestions(): string[] {
  const asked = `${chooserScript}.asked`;
  return existsSync(asked) ? readFileSync(asked, "utf8").split("\n").filter(Boolean) : [];
}

describe.runIf(chooserScript !== "")("a filer's files in the real window", () => {
  const federal = join(env.scratchDir, "safety", "federal.txt");

  beforeAll(async () => {
    driver = await startFreshApp(env);
    await waitForBanner(app(), "Loaded US 1040 template.");
  });

  afterAll(async () => {
    if (driver !== null) await stopApp(driver);
  });

  it("makes the missing folder of a save on request, then saves there", async () => {
    await saveFileAsking(federal);
    expect(await answerQuestion(app(), "Create and save")).toBe(
      `Create the folder ${dirname(federal)}?`,
    );
    await waitForBanner(app(), `Saved ${federal}.`);
    expect(readFileSync(federal, "utf8")).toBe(await rawText(app()));
  });

  it("takes back a field edit with Ctrl+Z and brings it again with Ctrl+Shift+Z", async () => {
    const saved = await rawText(app());
    await typeInFirstField("4");
    const edited = await rawText(app());
    expect(edited).not.toBe(saved);
    await pressCtrl("z");
    await app().wait(async () => (await rawText(app())) === saved, settleMs, "undo");
    await pressCtrl("z", true);
    await app().wait(async () => (await rawText(app())) === edited, settleMs, "redo");
    expect(await app().getTitle()).toBe("*federal.txt \u2014 Quillix");
  });

  it("keeps the open return, edits and all, when the folder is typed again", async () => {
    const before = await rawText(app());
    await enterFolder(app(), shippedFolder);
    await waitForBanner(
      app(),
      `Forms and solvers now come from ${shippedFolder}. The open return is kept as it is.`,
    );
    expect(await app().findElements(By.css('[role="alertdialog"]'))).toHaveLength(0);
    expect(await rawText(app())).toBe(before);
    expect(await (await sidebarBox(app(), "Save path")).getAttribute("value")).toBe(federal);
    expect(await app().getTitle()).toBe("*federal.txt \u2014 Quillix");
    // Saved as the filer wants it, for the next steps.
    await (await sidebarButton(app(), "Save file")).click();
    await waitForBanner(app(), `Saved ${federal}.`);
  });

  it("loads a file of the chosen folder's forms as a sample, which the first save never overwrites", async () => {
    const folder = join(env.scratchDir, "safety", "ots copy");
    cpSync(shippedFolder, folder, { recursive: true });
    await enterFolder(app(), folder);
    await waitForBanner(app(), /^Forms and solvers now come from /);
    const example = join(folder, "tax_form_files/US_1040/US_1040_template.txt");
    const exampleBytes = readFileSync(example);
    await loadFile(app(), example, "pasted");
    expect(await (await sidebarBox(app(), "Save path")).getAttribute("value")).toBe("");
    await typeInFirstField("9");
    writeFileSync(chooserScript, "\n");
    const asked = chooserQuestions().length;
    await pressCtrl("s");
    await app().wait(async () => chooserQuestions().length > asked, settleMs, "no chooser");
    expect(chooserQuestions().at(-1)).toMatch(/^save /);
    expect(readFileSync(example)).toEqual(exampleBytes);
  });

  it("after a start that loaded nothing, keeps no save path that would write over the return", async () => {
    const savedBytes = readFileSync(federal);
    await app().executeScript(
      `localStorage.setItem("quillix.preferences.v1", JSON.stringify({
         otsRoot: arguments[0], selectedFormId: "us-1040", savePath: arguments[1], loadPath: arguments[1] }));`,
      join(env.scratchDir, "no such folder"),
      federal,
    );
    // The web view writes its storage to disk a moment after a change.
    await new Promise((resolve) => setTimeout(resolve, 2000));
    driver = await restartApp(app());
    await waitForBanner(app(), /^OpenTaxSolver folder/);
    expect(await (await sidebarBox(app(), "Save path")).getAttribute("value")).toBe("");
    writeFileSync(chooserScript, "\n");
    const asked = chooserQuestions().length;
    await pressCtrl("s");
    await app().wait(async () => chooserQuestions().length > asked, settleMs, "no chooser");
    expect(readFileSync(federal)).toEqual(savedBytes);
  });
});

/** Types a save path and presses Save, leaving the question that follows to the test. */
async function saveFileAsking(path: string): Promise<void> {
  await typeInto(await sidebarBox(app(), "Save path"), path);
  await (await sidebarButton(app(), "Save file")).click();
}
