// The Fields view in the real program: notes beside values, several values on a line, layout kept
// through edits, amounts checked as typed, and a search box that stays in view.
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { By, Key, type WebDriver, type WebElement } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { e2eEnvironment, startFreshApp, stopApp } from "./harness";
import {
  chooseForm,
  loadFile,
  openTab,
  rawText,
  sidebarButton,
  tab,
  typeInto,
  waitForBanner,
} from "./workspace-driver";

const env = e2eEnvironment();

// A US 1040 return: the start form's blank template tells which keys take lists.
const RETURN = [
  "Title:  US Federal 1040 Tax Form - 2025",
  "",
  "{ ---- Income ---- }",
  "",
  "{ -- Wages from W-2 forms Box-1. -- }",
  "L1a     52000   { Acme Corp }",
  "\t7150 6300\t{ Two part-time jobs }",
  "\t\t;",
  "",
  "L1b        10   ; { Household employee wages not reported on Form(s) W-2. }",
  " YourOccupation:   Teacher\t{ As shown where you sign }",
  "",
].join("\n");

let driver: WebDriver;

beforeAll(async () => {
  driver = await startFreshApp(env);
  await waitForBanner(driver, "Loaded US 1040 template.");
});

afterAll(async () => {
  if (driver) await stopApp(driver);
});

/** Loads a fresh copy of the return and opens the Fields tab. */
async function loadReturn(): Promise<void> {
  const path = join(env.scratchDir, `fields-${Date.now()}.txt`);
  writeFileSync(path, RETURN);
  await loadFile(driver, path, "pasted");
  await openTab(driver, "Fields");
}

/** A box of the Fields view by its accessible name from aria-label or its visible label. */
async function box(name: string): Promise<WebElement> {
  const labelled = await driver.findElements(By.css(`.fields-view [aria-label="${name}"]`));
  if (labelled[0] !== undefined) return labelled[0];
  const id = await driver
    .findElement(
      By.xpath(`//label[contains(@class,"tax-field__label")][normalize-space()="${name}"]`),
    )
    .getAttribute("for");
  return driver.findElement(By.id(id ?? ""));
}

/** The card of the field with the key. */
async function card(key: string): Promise<WebElement> {
  return driver.findElement(By.css(`.tax-field[data-field-key="${key}"]`));
}

/** One line of the raw text, from 0, then back to the Fields tab. */
async function rawLine(index: number): Promise<string> {
  const line = (await rawText(driver)).split("\n")[index] ?? "";
  await openTab(driver, "Fields");
  return line;
}

describe("the field search in the real window", () => {
  // The start form's blank template: far more fields than fit.
  it.each([
    ["a full-size window", 1280, 860],
    ["a low window", 1000, 690],
    ["the narrowest window", 960, 690],
  ])("keeps the search box in view while the fields scroll, in %s", async (_, width, height) => {
    await driver.manage().window().setRect({ width, height });
    await openTab(driver, "Fields");
    const search = await driver.findElement(By.css('.fields-view input[type="search"]'));
    const last = (await driver.findElements(By.css(".tax-field input"))).at(-1) as WebElement;
    // Clicking the last box scrolls the list, or the whole work area, down to it.
    await last.click();
    const covered = await driver.executeScript<boolean>(
      `const box = arguments[0].getBoundingClientRect();
       const x = box.left + box.width / 2, y = box.top + box.height / 2;
       return y < 0 || y > window.innerHeight || document.elementFromPoint(x, y) !== arguments[0];`,
      search,
    );
    expect(covered).toBe(false);
    await search.click();
    await search.sendKeys("L1");
    expect(await search.getAttribute("value")).toBe("L1");
    await search.sendKeys(Key.BACK_SPACE);
    await search.sendKeys(Key.BACK_SPACE);
    expect(await search.getAttribute("value")).toBe("");
  });

  // Needs the workspace to pass the selected form to the Fields view as `formId`.
  it("clears the search when another form is chosen", async () => {
    await driver.manage().window().setRect({ width: 1280, height: 860 });
    await openTab(driver, "Fields");
    const search = await driver.findElement(By.css('.fields-view input[type="search"]'));
    await search.click();
    await search.sendKeys("L1a");
    await chooseForm(driver, "Oregon 40");
    await waitForBanner(driver, "Loaded Oregon 40 template.");
    await openTab(driver, "Fields");
    const now = await driver.findElement(By.css('.fields-view input[type="search"]'));
    expect(await now.getAttribute("value")).toBe("");
    const count = await driver.findElement(By.css(".field-count")).getText();
    expect(Number.parseInt(count, 10)).toBeGreaterThan(10);
    await chooseForm(driver, "US 1040");
    await waitForBanner(driver, "Loaded US 1040 template.");
  });
});

describe("fields in the real window", () => {
  it("shows the note of every value beside the field's description", async () => {
    await loadReturn();
    expect(await (await box("L1a note 1")).getAttribute("value")).toBe("Acme Corp");
    expect(await (await box("L1a note 2")).getAttribute("value")).toBe("Two part-time jobs");
    expect(await (await box("L1b note")).getAttribute("value")).toBe(
      "Household employee wages not reported on Form(s) W-2.",
    );
    const hint = await (await card("L1a")).findElement(By.css(".tax-field__hint")).getText();
    // What the form's blank template says, over two lines of its comment.
    expect(hint).toBe(
      "Wages, salaries and tips from box 1 of each W-2 (one W-2 per line, the employer's name in braces)",
    );
  });

  it("writes a note typed after a single value into its line, and keeps its description", async () => {
    await typeInto(await box("YourOccupation note"), "Lincoln High");
    await (await box("YourOccupation note")).sendKeys(Key.TAB);
    expect(await rawLine(10)).toBe(" YourOccupation:   Teacher\t{ Lincoln High }");
    const hint = await (await card("YourOccupation:")).findElement(By.css(".tax-field__hint"));
    expect(await hint.getText()).toBe("Occupation, as shown where you sign");
  });

  it("keeps a note typed into a new row before its value", async () => {
    await (
      await card("L1a")
    )
      .findElement(By.xpath(`.//button[normalize-space()="Add value"]`))
      .click();
    const note = await box("L1a note 3");
    await note.click();
    await note.sendKeys("Spouse's");
    await note.sendKeys(Key.TAB);
    expect(await rawLine(7)).toBe("\t{ Spouse's }");
    expect(await (await box("L1a note 3")).getAttribute("value")).toBe("Spouse's");
    const value = await box("L1a value 3");
    await value.click();
    await value.sendKeys("1200");
    await value.sendKeys(Key.TAB);
    expect(await rawLine(7)).toBe("\t1200 { Spouse's }");
  });

  it("shows each of several values on a line, and the total the solver counts", async () => {
    const parts = await (await card("L1a")).findElements(By.css(".value-row__parts li"));
    expect(await Promise.all(parts.map((part) => part.getText()))).toEqual(["7150", "6300"]);
    const total = await (await card("L1a")).findElement(By.css(".value-list__total span"));
    // 52000, 7150 and 6300, and the 1200 added above.
    expect(await total.getText()).toBe("66650.00");
  });

  it("keeps the blanks before a value's comment when it is retyped", async () => {
    await typeInto(await box("L1a value 1"), "61000");
    expect(await rawLine(5)).toBe("L1a     61000   { Acme Corp }");
    await typeInto(await box("Line 1b"), "9");
    // Line 10 now: the new value above took a line of its own.
    expect(await rawLine(10)).toBe(
      "L1b        9    ; { Household employee wages not reported on Form(s) W-2. }",
    );
  });

  it("says at the field that 12,3OO is not a number the solver reads", async () => {
    await typeInto(await box("Line 1b"), "12,3OO");
    const message = await (await card("L1b")).findElement(By.css(".value-row__refusal"));
    expect(await message.getText()).toBe("not a number the solver reads");
    expect(await (await box("Line 1b")).getAttribute("aria-invalid")).toBe("true");
    await typeInto(await box("Line 1b"), "12,300");
    expect(await (await card("L1b")).findElements(By.css(".value-row__refusal"))).toHaveLength(0);
  });

  // Needs the workspace to pass `fieldKeys`/`onShowField` to the results view and the request on
  // to the Fields view as `focusRequest`.
  it("links a solver error that names L1b to that field", async () => {
    await typeInto(await box("Line 1b"), "12,3OO");
    await (await sidebarButton(driver, "Compute tax")).click();
    await waitForBanner(driver, /^Solver exited with status/);
    await openTab(driver, "Results");
    await driver.findElement(By.xpath('//button[normalize-space()="Go to field L1b"]')).click();
    expect(await (await tab(driver, "Fields")).getAttribute("aria-selected")).toBe("true");
    const focused = await driver.switchTo().activeElement();
    expect(await focused.getAttribute("id")).toBe(await (await box("Line 1b")).getAttribute("id"));
  });
});
