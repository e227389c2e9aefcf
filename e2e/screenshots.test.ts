// Run by scripts/tab-screenshots.sh only: pictures of every tab at the window's default and its
// smallest size, with a real return from the release where one is at hand.
import { copyFileSync, mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { By, Key, until, type WebDriver } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { STAND_IN_NOTICE } from "../ui/results/outcome-banner";

import { e2eEnvironment, settleMs, startFreshApp, stopApp } from "./harness";
import { makeSampleOtsFolder } from "./sample-ots-folder";
import {
  answerQuestion,
  chooseForm,
  loadFile,
  openTab,
  resizeContent,
  settlePaint,
  sidebarBox,
  sidebarButton,
  typeInto,
  waitForBanner,
} from "./workspace-driver";

const env = e2eEnvironment();
const dir = process.env.QUILLIX_SCREENSHOT_DIR ?? "";
const otsFolder = process.env.QUILLIX_E2E_OTS ?? "";

let driver: WebDriver;

async function save(name: string, width: number, height: number): Promise<void> {
  await settlePaint(driver);
  const png = Buffer.from(await driver.takeScreenshot(), "base64");
  // Width and height stand in the PNG header at bytes 16 to 23.
  expect([png.readUInt32BE(16), png.readUInt32BE(20)]).toEqual([width, height]);
  writeFileSync(join(dir, `${name}.png`), png);
}

describe.runIf(dir !== "")("screenshots", () => {
  beforeAll(async () => {
    mkdirSync(dir, { recursive: true });
    driver = await startFreshApp(env);
    await waitForBanner(driver, "Loaded US 1040 template.");
  });

  afterAll(async () => {
    if (driver) await stopApp(driver);
  });

  it.each([
    [1280, 860, ""],
    [960, 680, "-960x680"],
  ])("saves each tab at %i by %i", async (width, height, suffix) => {
    await resizeContent(driver, width, height);
    await openTab(driver, "Wizard");
    await save(`wizard${suffix}`, width, height);
    // The first start's steps show above every view at the default size and above the wizard at
    // the smallest; the smallest's other pictures show the views as they stay once hidden.
    if (suffix !== "") {
      await driver.findElement(By.css('[aria-label="Hide the first steps"]')).click();
    }
    await openTab(driver, "Fields");
    await save(`fields${suffix}`, width, height);
    await openTab(driver, "Raw");
    await save(`raw${suffix}`, width, height);
    await (await sidebarButton(driver, "Compute tax")).click();
    await waitForBanner(driver, STAND_IN_NOTICE);
    await save(`results${suffix}`, width, height);
  });

  it.each([
    [1280, 860, ""],
    [960, 680, "-960x680"],
  ])(
    "saves the results of a folder of our own and the federal results offer at %i by %i",
    async (width, height, suffix) => {
      await resizeContent(driver, width, height);
      const folder = join(env.scratchDir, "sample-ots");
      const box = await sidebarBox(driver, "OpenTaxSolver folder");
      if ((await box.getAttribute("value")) !== folder) {
        makeSampleOtsFolder(folder);
        await typeInto(box, folder);
        await box.sendKeys(Key.ENTER);
      } else {
        await chooseForm(driver, "US 1040");
      }
      await waitForBanner(driver, "Loaded US 1040 template.");
      await (await sidebarButton(driver, "Compute tax")).click();
      await waitForBanner(driver, "Solver completed.");
      await save(`results-folder${suffix}`, width, height);
      await chooseForm(driver, "California 540");
      await waitForBanner(driver, "Loaded California 540 template.");
      await (await sidebarButton(driver, "Compute tax")).click();
      await waitForBanner(driver, /^Solver exited with status 1: /);
      await save(`federal-offer${suffix}`, width, height);
    },
  );

  it.runIf(otsFolder !== "").each([
    [1280, 860, ""],
    [960, 680, "-960x680"],
  ])(
    "saves the lists of the release's US 1040 example at %i by %i",
    async (width, height, suffix) => {
      await resizeContent(driver, width, height);
      await typeInto(await sidebarBox(driver, "OpenTaxSolver folder"), otsFolder);
      await (await sidebarButton(driver, "Blank template")).click();
      await waitForBanner(driver, "Loaded US 1040 template.");
      const example = join(env.scratchDir, "US_1040_example.txt");
      copyFileSync(join(otsFolder, "tax_form_files/US_1040/US_1040_example.txt"), example);
      await loadFile(driver, example, "pasted");
      for (const [name, key] of [
        ["fields-lists", "L1a"],
        ["fields-capital-gains", "CapGains-A/D"],
      ] as const) {
        await driver.executeScript(
          "arguments[0].closest('.tax-field').scrollIntoView({ block: 'start' })",
          await driver.findElement(By.css(`[role="group"][aria-label^="${key} "]`)),
        );
        await save(`${name}${suffix}`, width, height);
      }
      await (await sidebarButton(driver, "Compute tax")).click();
      await waitForBanner(driver, "Solver completed.");
      // The chart is drawn just after the rest of the results.
      await driver.wait(until.elementLocated(By.css(".return-chart svg")), settleMs);
      await save(`results-real${suffix}`, width, height);
    },
  );

  it.runIf(otsFolder !== "").each([
    [1280, 860, ""],
    [960, 680, "-960x680"],
  ])(
    "saves the Fields view of the release's Schedule C, Form 8829 and Oregon 40 at %i by %i",
    async (width, height, suffix) => {
      await resizeContent(driver, width, height);
      await typeInto(await sidebarBox(driver, "OpenTaxSolver folder"), otsFolder);
      for (const [title, name, key] of [
        // From the questions whose keys name no line, down to the first lines.
        ["Schedule C", "fields-schedule-c", "GPartic:"],
        ["Form 8829", "fields-form-8829", "L1"],
        ["Oregon 40", "fields-oregon-40", "L32"],
      ] as const) {
        await chooseForm(driver, title);
        if ((await driver.findElements(By.css('[role="alertdialog"]'))).length > 0) {
          await answerQuestion(driver, "Discard");
        }
        await waitForBanner(driver, `Loaded ${title} template.`);
        await openTab(driver, "Fields");
        // The fields, not the first start's steps, are what these pictures are of.
        for (const hide of await driver.findElements(
          By.css('[aria-label="Hide the first steps"]'),
        )) {
          await hide.click();
        }
        // From the card, or from its section's heading when it is the section's first.
        await driver.executeScript(
          `const card = arguments[0], section = card.closest(".field-section");
           (section.querySelector(".tax-field") === card ? section : card).scrollIntoView({ block: "start" });`,
          await driver.findElement(By.css(`.tax-field[data-field-key="${key}"]`)),
        );
        await save(`${name}${suffix}`, width, height);
      }
    },
  );

  it.runIf(otsFolder !== "").each([
    [1280, 860, ""],
    [960, 680, "-960x680"],
  ])(
    "saves the chart of the US 1040 example computed before and after a raise at %i by %i",
    async (width, height, suffix) => {
      await resizeContent(driver, width, height);
      await typeInto(await sidebarBox(driver, "OpenTaxSolver folder"), otsFolder);
      await (await sidebarButton(driver, "Blank template")).click();
      // The return of the size before holds the raise, which is not kept.
      if ((await driver.findElements(By.css('[role="alertdialog"]'))).length > 0) {
        await answerQuestion(driver, "Discard");
      }
      await waitForBanner(driver, "Loaded US 1040 template.");
      const example = join(env.scratchDir, "US_1040_example.txt");
      copyFileSync(join(otsFolder, "tax_form_files/US_1040/US_1040_example.txt"), example);
      await loadFile(driver, example, "pasted");
      await (await sidebarButton(driver, "Compute tax")).click();
      await waitForBanner(driver, "Solver completed.");
      await openTab(driver, "Fields");
      await typeInto(
        await driver.findElement(By.css('.fields-view [aria-label="L1a value 2"]')),
        "29188.53",
      );
      await (await sidebarButton(driver, "Compute tax")).click();
      await driver.wait(
        until.elementLocated(
          By.css('.return-chart [role="img"][aria-label*="previously 57,985.65"]'),
        ),
        settleMs,
        "the chart of both computations was never drawn",
      );
      for (const hide of await driver.findElements(By.css('[aria-label="Hide the first steps"]'))) {
        await hide.click();
      }
      // The view scrolls inside the window, which scrollIntoView would scroll as well.
      const scrollToTop = (selector: string) =>
        driver.executeScript(
          `const part = document.querySelector(arguments[0]);
           let box = part.parentElement;
           while (box && !(box.scrollHeight > box.clientHeight &&
                           /auto|scroll/.test(getComputedStyle(box).overflowY))) {
             box = box.parentElement;
           }
           if (box) box.scrollTop += part.getBoundingClientRect().top - box.getBoundingClientRect().top;`,
          selector,
        );
      await settlePaint(driver);
      await scrollToTop(".return-chart");
      await save(`results-chart${suffix}`, width, height);
      await scrollToTop('[aria-label="Summary"]');
      await save(`results-changes${suffix}`, width, height);
    },
  );
});
