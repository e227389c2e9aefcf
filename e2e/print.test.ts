// Printing in the real window with a real OpenTaxSolver folder: the US 1040 example computed and
// filled out, then "Print…" through GTK's own print dialog, to a file by its "Print to File"
// printer (which test builds preselect), one page of the forms to each sheet of the paper.
import { execFileSync } from "node:child_process";
import { mkdirSync, rmSync } from "node:fs";
import { join } from "node:path";
import { By, type WebDriver } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { e2eEnvironment, startFreshApp, stopApp } from "./harness";
import { pageInk, pageSizes, type PageInk } from "./page-ink";
import { pressPrint, printDialogs, until, waitForPrinted } from "./print-dialog";
import {
  enterFolder,
  loadUs1040Example,
  openTab,
  sidebarButton,
  waitForBanner,
} from "./workspace-driver";

const env = e2eEnvironment();
const otsFolder = process.env.QUILLIX_E2E_OTS ?? "";
const printedPath = process.env.QUILLIX_PRINT_TO_FILE ?? "";
const screenshotDir = process.env.QUILLIX_SCREENSHOT_DIR ?? "";

const POINTS_PER_MM = 72 / 25.4;
// Low, but enough to see a margin of a quarter inch (5 pixels).
const INK_DPI = 20;

let driver: WebDriver | null = null;

function app(): WebDriver {
  if (driver === null) throw new Error("the program is not running");
  return driver;
}

/** The paper GTK takes for a printer with no paper of its own: the locale's, as glibc says. */
function localePaper(): { width: number; height: number } {
  const said = execFileSync("locale", ["-k", "LC_PAPER"], { encoding: "utf8" });
  const mm = (key: string) => Number(said.match(new RegExp(`^${key}=(\\d+)`, "m"))?.[1]);
  return { width: mm("width") * POINTS_PER_MM, height: mm("height") * POINTS_PER_MM };
}

function aspect(box: NonNullable<PageInk["box"]>): number {
  return (box.right - box.left + 1) / (box.bottom - box.top + 1);
}

describe.runIf(otsFolder !== "" && printedPath !== "")("printing in the real window", () => {
  const returns = join(env.scratchDir, "print");
  const filledPath = join(returns, "US_1040_example_out.pdf");

  beforeAll(async () => {
    mkdirSync(returns, { recursive: true });
    driver = await startFreshApp(env);
    await waitForBanner(app(), "Loaded US 1040 template.");
    await enterFolder(app(), otsFolder);
    await waitForBanner(app(), "Loaded US 1040 template.");
    await loadUs1040Example(app(), otsFolder, returns);
    await (await sidebarButton(app(), "Compute tax")).click();
    await waitForBanner(app(), /^Solver completed/);
    await openTab(app(), "Results");
    await (
      await app().findElement(By.xpath('//button[normalize-space()="Fill out forms"]'))
    ).click();
    await waitForBanner(app(), `Filled out the forms: ${filledPath}.`);
  });

  afterAll(async () => {
    if (driver !== null) await stopApp(driver);
  });

  it("prints the filled forms through the dialog, each page whole on one sheet", async () => {
    rmSync(printedPath, { force: true });
    const print = await app().findElement(By.xpath('//button[normalize-space()="Print…"]'));
    expect(await print.isEnabled()).toBe(true);
    await print.click();
    // The page waits in window.print() while the dialog is open: the desktop is driven from
    // outside, and the driver is not asked anything until the dialog has closed.
    await until("the print dialog", () => printDialogs().length > 0);
    const [dialog] = printDialogs();
    if (screenshotDir !== "") {
      await new Promise((resolve) => setTimeout(resolve, 2000));
      // The whole screen: the dialog is a window of its own over the program's.
      const shot = join(screenshotDir, "print-dialog.png");
      execFileSync("import", ["-window", "root", shot]);
      execFileSync("convert", [shot, "-crop", "1280x860+0+0", "+repage", shot]);
    }
    await pressPrint(dialog ?? "");
    await waitForPrinted(printedPath);
    await waitForBanner(app(), "");

    const filled = pageSizes(filledPath);
    const printed = pageSizes(printedPath);
    expect(printed).toHaveLength(filled.length);
    const paper = localePaper();
    for (const size of printed) {
      expect(size.width).toBeCloseTo(paper.width, 0);
      expect(size.height).toBeCloseTo(paper.height, 0);
    }

    const margin = 0.2 * INK_DPI;
    const original = pageInk(filledPath, INK_DPI);
    const sheets = pageInk(printedPath, INK_DPI);
    expect(sheets).toHaveLength(original.length);
    sheets.forEach((sheet, index) => {
      const page = original[index];
      const where = `page ${index + 1}`;
      expect(sheet.box, where).not.toBeNull();
      expect(page?.box, where).not.toBeNull();
      if (sheet.box === null || page === undefined || page.box === null) return;
      // Inside the paper, clear of its edges: nothing ran off a side.
      expect(sheet.box.left, where).toBeGreaterThanOrEqual(margin);
      expect(sheet.box.top, where).toBeGreaterThanOrEqual(margin);
      expect(sheet.width - 1 - sheet.box.right, where).toBeGreaterThanOrEqual(margin);
      expect(sheet.height - 1 - sheet.box.bottom, where).toBeGreaterThanOrEqual(margin);
      // The same drawing, scaled: a cut page would change the shape of its ink.
      expect(aspect(sheet.box) / aspect(page.box), where).toBeGreaterThan(0.95);
      expect(aspect(sheet.box) / aspect(page.box), where).toBeLessThan(1.05);
      const share = (ink: PageInk) => ink.inked / (ink.width * ink.height);
      expect(share(sheet), where).toBeGreaterThan(share(page) * 0.5);
    });
  });
});
