// The workspace driven by the keyboard alone, in the real window: Tab moves focus, Enter and
// Space press buttons, typing edits fields.
import { By, Key, type WebDriver } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { STAND_IN_NOTICE } from "../ui/results/outcome-banner";

import { settleMs, startFreshApp, stopApp } from "./harness";

const maxTabPresses = 60;
/** Stands for Shift+Tab in `press` and `tabTo`. */
const BACK_TAB = "shift+tab";

let driver: WebDriver;

beforeAll(async () => {
  driver = await startFreshApp();
  await driver.wait(
    async () =>
      (await driver.findElements(By.css(".status-banner"))).length > 0 &&
      (await driver.findElement(By.css(".status-banner")).getText()) !== "",
    settleMs,
    "the first template never loaded",
  );
});

afterAll(async () => {
  if (driver) await stopApp(driver);
});

/** Presses one key as a real key press (one press per action: the driver drops chained keys). */
async function press(key: string): Promise<void> {
  if (key === BACK_TAB) {
    await driver.actions().keyDown(Key.SHIFT).sendKeys(Key.TAB).keyUp(Key.SHIFT).perform();
    return;
  }
  await driver.actions().sendKeys(key).perform();
}

/** Describes the focused element as "tag|text-or-label|class" for the focus walks below. */
async function focused(): Promise<string> {
  return driver.executeScript<string>(`
    const el = document.activeElement;
    if (!el) return "";
    const label = el.labels && el.labels[0] ? el.labels[0].textContent : "";
    const text = el.tagName === "BUTTON" ? el.textContent : label;
    return [el.tagName.toLowerCase(), (text || "").trim(), el.className || ""].join("|");
  `);
}

/** Presses `key` until the focused element matches; fails when it never does. */
async function tabTo(matches: (focus: string) => boolean, key: string = Key.TAB): Promise<string> {
  const seen: string[] = [];
  for (let presses = 0; presses < maxTabPresses; presses += 1) {
    const focus = await focused();
    if (matches(focus)) return focus;
    seen.push(focus);
    await press(key);
  }
  throw new Error(`focus never reached the target; it visited: ${seen.join(" > ")}`);
}

const button = (name: string) => (focus: string) => focus.startsWith(`button|${name}|`);

async function activeTabName(): Promise<string> {
  return driver.findElement(By.css('[role="tab"][aria-selected="true"]')).getText();
}

describe("keyboard only", () => {
  it("switches tabs with Enter and Space", async () => {
    await tabTo(button("Fields"));
    await press(Key.ENTER);
    await driver.wait(async () => (await activeTabName()) === "Fields", settleMs);

    await tabTo(button("Raw"));
    await press(Key.SPACE);
    await driver.wait(async () => (await activeTabName()) === "Raw", settleMs);
  });

  it("edits a field by typing after tabbing into it", async () => {
    await tabTo(button("Fields"), BACK_TAB);
    await press(Key.ENTER);
    await driver.wait(async () => (await activeTabName()) === "Fields", settleMs);

    // Past the search box to the first text box of a field card.
    const field = await tabTo((focus) => focus.startsWith("input|") && !focus.includes("Search"));
    const label = field.split("|")[1] ?? "";
    for (const key of "4321") await press(key);
    const value = await driver.executeScript<string>("return document.activeElement.value");
    expect(value).toBe("4321");

    await tabTo(button("Raw"), BACK_TAB);
    await press(Key.ENTER);
    const text = await driver
      .findElement(By.css("textarea[aria-label='Raw OpenTaxSolver template']"))
      .getAttribute("value");
    const key = label.replace(/ /g, "_");
    expect(
      (text ?? "").split("\n").some((line) => line.includes(key) && line.includes("4321")),
    ).toBe(true);
  });

  it("moves through the wizard's steps with Next and Back", async () => {
    await tabTo(button("Wizard"), BACK_TAB);
    await press(Key.ENTER);
    await driver.wait(async () => (await activeTabName()) === "Wizard", settleMs);

    await tabTo(button("Next"));
    await press(Key.ENTER);
    const heading = () => driver.findElement(By.css(".wizard-panel h3")).getText();
    await driver.wait(async () => (await heading()) === "Gather your documents", settleMs);

    await tabTo(button("Back"), BACK_TAB);
    await press(Key.SPACE);
    await driver.wait(async () => (await heading()) === "Check your filing situation", settleMs);
  });

  it("ticks a wizard choice with Space", async () => {
    const box = await tabTo((focus) => focus.startsWith("input|Retired|"));
    expect(box).toContain("Retired");
    await press(Key.SPACE);
    const ticked = await driver.executeScript<boolean>("return document.activeElement.checked");
    expect(ticked).toBe(true);
  });

  it("computes the tax from the sidebar", async () => {
    await tabTo(button("Compute tax"), BACK_TAB);
    await press(Key.ENTER);
    await driver.wait(async () => (await activeTabName()) === "Results", settleMs);
    await driver.wait(
      async () =>
        (await driver.findElement(By.css(".status-banner")).getText()) === STAND_IN_NOTICE,
      settleMs,
      "the solver run never completed",
    );
  });
});
