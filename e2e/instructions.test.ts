// The form's instructions in the real window, from the release's own src/formdata: Oregon 40's
// Dep1Code opens its codes in its card, and the heading's Instructions button opens the whole;
// Escape closes both. The shipped stand-in folder has none, and shows none.
import { By, Key, until, type WebDriver, type WebElement } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { e2eEnvironment, settleMs, startFreshApp, stopApp } from "./harness";
import { chooseForm, enterFolder, fieldCard, openTab, waitForBanner } from "./workspace-driver";

const env = e2eEnvironment();
const otsFolder = process.env.QUILLIX_E2E_OTS ?? "";
const skipped =
  otsFolder === "" ? " (skipped: QUILLIX_OTS_FOLDER names no ready OpenTaxSolver 2025 folder)" : "";

let driver: WebDriver;

function card(key: string): Promise<WebElement> {
  return fieldCard(driver, key);
}

async function press(key: string): Promise<void> {
  await driver.actions().sendKeys(key).perform();
}

async function focusedText(): Promise<string> {
  return driver.executeScript<string>("return document.activeElement?.textContent ?? ''");
}

async function gone(css: string, what: string): Promise<void> {
  await driver.wait(
    async () => (await driver.findElements(By.css(css))).length === 0,
    settleMs,
    `${what} stayed open`,
  );
}

/** The heading's Instructions button, if the heading has one. */
async function instructionsButtons(): Promise<WebElement[]> {
  return driver.findElements(
    By.xpath('//header[@class="workspace-header"]//button[normalize-space()="Instructions"]'),
  );
}

beforeAll(async () => {
  driver = await startFreshApp(env);
  await waitForBanner(driver, "Loaded US 1040 template.");
});

afterAll(async () => {
  if (driver) await stopApp(driver);
});

describe("the shipped stand-in folder", () => {
  it("has no instructions: the heading and the labels offer none", async () => {
    await chooseForm(driver, "Oregon 40");
    await waitForBanner(driver, "Loaded Oregon 40 template.");
    await openTab(driver, "Fields");
    expect(await instructionsButtons()).toHaveLength(0);
    expect(await driver.findElements(By.css(".tax-field__label-button"))).toHaveLength(0);
  });
});

describe.skipIf(otsFolder === "")(`the release's Oregon 40 instructions${skipped}`, () => {
  beforeAll(async () => {
    await enterFolder(driver, otsFolder);
    await waitForBanner(driver, "Loaded Oregon 40 template.");
    await openTab(driver, "Fields");
  });

  it("open Dep1Code's codes beside the field from its label, and Escape closes them", async () => {
    const label = await (await card("Dep1Code:")).findElement(By.css("button.tax-field__label"));
    expect(await label.getText()).toBe("Dep1Code");
    await label.click();
    const part = await driver.wait(
      until.elementLocated(By.css('[aria-label="Instructions for Dep1Code"]')),
      settleMs,
      "the part never opened",
    );
    const text = await part.getText();
    expect(text).toMatch(/^Dependent codes are:/);
    expect(text).toContain("SD Biological or adopted child.");
    expect(text).toContain("NR Unrelated qualifying individual.");
    expect(await label.getAttribute("aria-expanded")).toBe("true");
    // The part lies in the field's own card.
    expect(
      await (await card("Dep1Code:")).findElements(By.css(".field-instructions")),
    ).toHaveLength(1);

    await press(Key.ESCAPE);
    await gone('[aria-label="Instructions for Dep1Code"]', "the part");
    expect(await label.getAttribute("aria-expanded")).toBe("false");
    expect(await focusedText()).toBe("Dep1Code");
  });

  it("open the form's whole instructions from the heading, and Escape closes them", async () => {
    const [button] = await instructionsButtons();
    expect(button).toBeDefined();
    await button!.click();
    const panel = await driver.wait(
      until.elementLocated(By.css('[role="dialog"][aria-labelledby]')),
      settleMs,
      "the panel never opened",
    );
    expect(await panel.findElement(By.css("h2")).getText()).toBe("Instructions for Oregon 40");
    const headings = await panel.findElements(By.css("h3"));
    const names = await Promise.all(headings.map((heading) => heading.getText()));
    expect(names.slice(0, 3)).toEqual(["FileName1040", "Dep1Code", "Dep2Code"]);
    expect(names).toHaveLength(70);
    expect(await focusedText()).toBe("");
    expect(
      await driver.executeScript<string>(
        "return document.activeElement.getAttribute('aria-label')",
      ),
    ).toBe("Close the instructions");

    await press(Key.ESCAPE);
    await gone('[role="dialog"]', "the panel");
    expect(await focusedText()).toBe("Instructions");
  });

  it("are not offered for a form the folder has none of", async () => {
    await chooseForm(driver, "Schedule C");
    await waitForBanner(driver, "Loaded Schedule C template.");
    expect(await instructionsButtons()).toHaveLength(0);
  });
});
