// The return as a document in the real window: its name in the title bar, questions before
// unsaved changes or another file would be lost, the chooser, Ctrl+S, and closing the window.
import { execFileSync, spawn, type ChildProcess } from "node:child_process";
import { readFileSync, renameSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { By, Key, until, type WebDriver } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { STAND_IN_NOTICE } from "../ui/results/outcome-banner";

import { closeByKey, titleBars } from "./desktop";
import { e2eEnvironment, restartApp, settleMs, startApp, startFreshApp, stopApp } from "./harness";
import {
  answerQuestion,
  chooseForm,
  loadedNotice,
  openTab,
  rawText,
  sidebarBox,
  sidebarButton,
  typeInto,
  waitForBanner,
} from "./workspace-driver";

const env = e2eEnvironment();
const chooserScript = process.env.QUILLIX_CHOOSER_SCRIPT ?? "";
const otsFolder = process.env.QUILLIX_E2E_OTS ?? "";

let driver: WebDriver | null = null;

function app(): WebDriver {
  if (driver === null) throw new Error("the program is not running");
  return driver;
}

/** Waits until the page and the title bar both carry `title`. */
async function expectTitle(title: string): Promise<void> {
  await app().wait(async () => (await app().getTitle()) === title, settleMs, `title ${title}`);
  await app().wait(async () => titleBars().includes(title), settleMs, `title bar ${title}`);
}

async function editField(): Promise<void> {
  await openTab(app(), "Fields");
  const box = await app().findElement(By.css(".tax-field input[type=text]"));
  await box.click();
  await box.sendKeys("7");
}

/** Answers the question the workspace asks, if it asks one within a moment. */
async function answerQuestionIfAsked(answer: string): Promise<void> {
  const asked = await app()
    .wait(until.elementLocated(By.css('[role="alertdialog"]')), 2000)
    .then(
      () => true,
      () => false,
    );
  if (asked) await answerQuestion(app(), answer);
}

async function pressCtrl(key: string): Promise<void> {
  await app().actions().keyDown(Key.CONTROL).sendKeys(key).keyUp(Key.CONTROL).perform();
}

async function save(path: string): Promise<void> {
  await typeInto(await sidebarBox(app(), "Save path"), path);
  await (await sidebarButton(app(), "Save file")).click();
}

describe("the return as a document", () => {
  const document = join(env.scratchDir, "my return.txt");
  let savedBytes = Buffer.alloc(0);

  beforeAll(async () => {
    driver = await startFreshApp(env);
    await waitForBanner(app(), "Loaded US 1040 template.");
  });

  afterAll(async () => {
    if (driver !== null) await stopApp(driver).catch(() => undefined);
  });

  it("names the document and its unsaved changes in the title bar", async () => {
    await expectTitle("Quillix");
    await editField();
    await expectTitle("*Quillix");
    await save(document);
    await waitForBanner(app(), `Saved ${document}.`);
    await expectTitle("my return.txt \u2014 Quillix");
    await editField();
    await expectTitle("*my return.txt \u2014 Quillix");
    await pressCtrl("s");
    await waitForBanner(app(), `Saved ${document}.`);
    await expectTitle("my return.txt \u2014 Quillix");
    savedBytes = readFileSync(document);
    expect(savedBytes.toString("utf8")).toBe(await rawText(app()));
  });

  it("asks before a save would replace a return that is not open, and Cancel keeps it", async () => {
    await chooseForm(app(), "Oregon 40");
    await waitForBanner(app(), "Loaded Oregon 40 template.");
    expect(await (await sidebarBox(app(), "Save path")).getAttribute("value")).toBe("");
    await save(document);
    expect(await answerQuestion(app(), "Cancel")).toBe("Replace my return.txt?");

    await (await sidebarButton(app(), "Blank template")).click();
    await waitForBanner(app(), "Loaded Oregon 40 template.");
    await save(document);
    expect(await answerQuestion(app(), "Cancel")).toBe("Replace my return.txt?");

    driver = await restartApp(app());
    await waitForBanner(app(), "Loaded Oregon 40 template.");
    expect(await (await sidebarBox(app(), "Save path")).getAttribute("value")).toBe("");
    await save(document);
    expect(await answerQuestion(app(), "Cancel")).toBe("Replace my return.txt?");
    expect(readFileSync(document)).toEqual(savedBytes);
  });

  it("chooses the form a loaded return's title names, and computes with its solver", async () => {
    await typeInto(await sidebarBox(app(), "Load path"), document);
    await (await sidebarButton(app(), "Load file")).click();
    await waitForBanner(
      app(),
      `Loaded ${document}. Its title names US 1040, so that form is chosen now.`,
    );
    expect(await (await sidebarBox(app(), "Form")).getAttribute("value")).toBe("us-1040");
    const oregon = join(env.scratchDir, "oregon.txt");
    writeFileSync(oregon, "Title:  Oregon Form OR-40 Full-Year Resident - 2025\n");
    await typeInto(await sidebarBox(app(), "Load path"), oregon);
    await (await sidebarButton(app(), "Load file")).click();
    await waitForBanner(
      app(),
      `Loaded ${oregon}. Its title names Oregon 40, so that form is chosen now.`,
    );
    expect(await (await sidebarBox(app(), "Form")).getAttribute("value")).toBe("or-40");
    await (await sidebarButton(app(), "Compute tax")).click();
    await waitForBanner(app(), STAND_IN_NOTICE);
    const values = await app().findElements(By.css(".result-meta dd"));
    expect(await values[1]!.getText()).toMatch(/OR_40_2025_out\.txt$/);
  });

  it.runIf(chooserScript !== "")("fills a path box from the chooser", async () => {
    writeFileSync(chooserScript, `${document}\n`);
    await (await app().findElement(By.css('[aria-label="Browse for a file to load"]'))).click();
    await app().wait(
      async () => (await (await sidebarBox(app(), "Load path")).getAttribute("value")) === document,
      settleMs,
    );
    expect(readFileSync(`${chooserScript}.asked`, "utf8")).toContain("open ");
  });

  it.runIf(otsFolder !== "")(
    "keeps the workspace whole when a form's template cannot be read",
    async () => {
      await typeInto(await sidebarBox(app(), "OpenTaxSolver folder"), otsFolder);
      await (await sidebarBox(app(), "OpenTaxSolver folder")).sendKeys(Key.ENTER);
      // The open return stays; only a blank template nobody touched is the new folder's own.
      await waitForBanner(
        app(),
        /^(Loaded .* template\.|Forms and solvers now come from .* The open return is kept as it is\.)$/,
      );
      // Oregon 40's blank template from the folder, whatever the earlier steps left open.
      if ((await (await sidebarBox(app(), "Form")).getAttribute("value")) === "or-40") {
        await (await sidebarButton(app(), "Blank template")).click();
      } else {
        await chooseForm(app(), "Oregon 40");
      }
      await answerQuestionIfAsked("Discard");
      await waitForBanner(app(), "Loaded Oregon 40 template.");
      await openTab(app(), "Fields");
      const before = await rawText(app());
      // The folder loses a template after the Form list was told what it holds.
      const template = join(otsFolder, "tax_form_files/NJ_1040/NJ_1040_2025_template.txt");
      renameSync(template, `${template}.away`);
      try {
        await chooseForm(app(), "New Jersey 1040");
        await app().wait(
          async () => (await app().findElements(By.css(".status-banner--error"))).length > 0,
          settleMs,
        );
      } finally {
        renameSync(`${template}.away`, template);
      }
      expect(await (await sidebarBox(app(), "Form")).getAttribute("value")).toBe("or-40");
      expect(await (await sidebarBox(app(), "Solver input name")).getAttribute("value")).toBe(
        "OR_40_2025.txt",
      );
      await openTab(app(), "Fields");
      expect(await app().findElement(By.css(".workspace-header h2")).getText()).toBe("Oregon 40");
      expect(await rawText(app())).toBe(before);
    },
  );
});

describe("a return named on the command line", () => {
  afterAll(async () => {
    if (driver !== null) await stopApp(driver).catch(() => undefined);
    driver = null;
  });

  it("opens as the document: quillix PATH", async () => {
    const path = join(env.scratchDir, "given.txt");
    writeFileSync(path, "Title:  Oregon Form OR-40 Full-Year Resident - 2025\nL1 5 ;\n");
    driver = await startApp(env, [path]);
    await waitForBanner(app(), loadedNotice(path));
    await expectTitle("given.txt \u2014 Quillix");
    expect(await (await sidebarBox(app(), "Form")).getAttribute("value")).toBe("or-40");
    expect(await (await sidebarBox(app(), "Save path")).getAttribute("value")).toBe(path);
    expect(await rawText(app())).toBe(readFileSync(path, "utf8"));
  });
});

describe("closing the window", () => {
  let windowManager: ChildProcess | null = null;

  beforeAll(async () => {
    // A window manager turns Alt+F4 into the close request a desktop sends.
    windowManager = spawn("openbox", [], { stdio: "ignore" });
    driver = await startFreshApp(env);
    await waitForBanner(app(), "Loaded US 1040 template.");
    // The window may be up before the window manager: wait until it can activate windows.
    await app().wait(
      async () => {
        try {
          return execFileSync("xprop", ["-root", "_NET_SUPPORTED"], { encoding: "utf8" }).includes(
            "_NET_ACTIVE_WINDOW",
          );
        } catch {
          return false;
        }
      },
      settleMs,
      "the window manager never started",
    );
  });

  afterAll(async () => {
    if (driver !== null) await stopApp(driver).catch(() => undefined);
    windowManager?.kill();
  });

  it("asks first while changes are unsaved: Cancel keeps the window and its text, Discard closes", async () => {
    await editField();
    const text = await rawText(app());
    closeByKey();
    expect(await answerQuestion(app(), "Cancel")).toBe("Save changes to this return?");
    expect(await rawText(app())).toBe(text);
    expect(titleBars()).toContain("*Quillix");

    closeByKey();
    await answerQuestion(app(), "Discard").catch(() => "closed before the dialog went away");
    await app().wait(async () => titleBars().length === 0, settleMs, "the window stayed");
    // The session outlives its window: ending it below frees the driver for the next file.
  });
});
