// The official forms filled out in the real window with a real OpenTaxSolver folder: the US 1040
// example saved in a folder of the user's and computed, then "Fill out forms", the PDF beside the
// return and shown in the window's viewer; the Oregon 40 example linked to that federal return.
import { copyFileSync, existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { By, type WebDriver } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { e2eEnvironment, settleMs, startFreshApp, stopApp } from "./harness";
import {
  enterFolder,
  loadFile,
  openTab,
  settlePaint,
  sidebarButton,
  waitForBanner,
} from "./workspace-driver";

const env = e2eEnvironment();
const otsFolder = process.env.QUILLIX_E2E_OTS ?? "";
const screenshotDir = process.env.QUILLIX_SCREENSHOT_DIR ?? "";

let driver: WebDriver | null = null;

function app(): WebDriver {
  if (driver === null) throw new Error("the program is not running");
  return driver;
}

/** How many pages a PDF has: its page objects, not the page tree's /Pages. */
function pageCount(pdf: Buffer): number {
  return (pdf.toString("latin1").match(/\/Type\s*\/Page(?![s\w])/g) ?? []).length;
}

async function computeAndFill(stem: string): Promise<Buffer> {
  await (await sidebarButton(app(), "Compute tax")).click();
  await waitForBanner(app(), /^Solver completed/);
  const button = By.xpath('//button[normalize-space()="Fill out forms"]');
  await app().wait(
    async () => (await app().findElements(button)).length > 0,
    settleMs,
    "no Fill out forms button",
  );
  const fill = await app().findElement(button);
  await fill.click();
  const pdf = join(returns, `${stem}_out.pdf`);
  await waitForBanner(app(), `Filled out the forms: ${pdf}.`);
  expect(existsSync(pdf)).toBe(true);
  return readFileSync(pdf);
}

// No blank in the folder: a solver reads a file name a return gives up to its first blank.
const returns = join(env.scratchDir, "filled-forms");

describe.runIf(otsFolder !== "")("the official forms filled out in the real window", () => {
  beforeAll(async () => {
    mkdirSync(returns, { recursive: true });
    driver = await startFreshApp(env);
    await waitForBanner(app(), "Loaded US 1040 template.");
    await enterFolder(app(), otsFolder);
    await waitForBanner(app(), "Loaded US 1040 template.");
  });

  afterAll(async () => {
    if (driver !== null) await stopApp(driver);
  });

  it("fills the US 1040 example's 17 pages beside the return, rounded, and shows them", async () => {
    const example = join(returns, "US_1040_example.txt");
    copyFileSync(join(otsFolder, "tax_form_files/US_1040/US_1040_example.txt"), example);
    await loadFile(app(), example, "pasted");
    const pdf = await computeAndFill("US_1040_example");
    expect(pdf.subarray(0, 5).toString("latin1")).toBe("%PDF-");
    expect(pageCount(pdf)).toBe(17);
    // The example asks for whole dollars: wages 48,456.23 and AGI 57,985.65 print rounded.
    const text = pdf.toString("latin1");
    expect(text).toContain("48,456");
    expect(text).toContain("57,986");
    expect(text).not.toContain("57,985.65");

    const viewer = await app().findElement(By.css('iframe[title="Filled-out forms"]'));
    expect(await viewer.getAttribute("src")).toBe("quillix://localhost/forms/filled.pdf?fill=1");
    // The window serves the PDF just made at that address.
    const served = await app().executeAsyncScript<{ status: number; type: string; size: number }>(
      `const done = arguments[0];
       fetch("quillix://localhost/forms/filled.pdf").then(async (answer) =>
         done({ status: answer.status, type: answer.headers.get("Content-Type"),
                size: (await answer.arrayBuffer()).byteLength }));`,
    );
    expect(served).toEqual({ status: 200, type: "application/pdf", size: pdf.length });
    if (screenshotDir !== "") {
      await app().executeScript("arguments[0].scrollIntoView()", viewer);
      await new Promise((resolve) => setTimeout(resolve, 3000));
      await settlePaint(app());
      writeFileSync(
        join(screenshotDir, "filled-forms.png"),
        await app().takeScreenshot(),
        "base64",
      );
    }
  });

  it("fills the Oregon 40 example's 13 pages once it names that federal return", async () => {
    const example = join(returns, "OR_40_2025_example.txt");
    copyFileSync(join(otsFolder, "tax_form_files/OR_40/OR_40_2025_example.txt"), example);
    await loadFile(app(), example, "pasted");
    await openTab(app(), "Fields");
    const federal = join(returns, "US_1040_example_out.txt");
    await (
      await app().findElement(
        By.xpath(`//button[normalize-space()="Use the federal results ${federal}"]`),
      )
    ).click();
    await (await sidebarButton(app(), "Save file")).click();
    await waitForBanner(app(), `Saved ${example}.`);
    const pdf = await computeAndFill("OR_40_2025_example");
    expect(pageCount(pdf)).toBe(13);
  });
});
