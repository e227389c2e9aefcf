// A return of a hundred thousand keys in the real window: it opens, its fields can be searched,
// scrolled and edited, and the window draws only the cards in view.
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { By, until, type WebDriver } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { e2eEnvironment, startFreshApp, stopApp } from "./harness";
import { hugeReturn } from "./huge-return-text";
import { loadFile, openTab, rawText, typeInto, waitForBanner } from "./workspace-driver";

const env = e2eEnvironment();
const KEYS = 100_000;

let driver: WebDriver;

beforeAll(async () => {
  driver = await startFreshApp(env);
  await waitForBanner(driver, "Loaded US 1040 template.");
});

afterAll(async () => {
  if (driver) await stopApp(driver);
});

/** How many field cards the page has drawn. */
async function drawnCards(): Promise<number> {
  return (await driver.findElements(By.css(".fields-view .tax-field"))).length;
}

describe("a huge return", () => {
  it("opens with only the cards in view drawn, and is searched, scrolled and edited", async () => {
    const path = join(env.scratchDir, "huge.txt");
    writeFileSync(path, hugeReturn(KEYS));
    await loadFile(driver, path, "pasted");
    await openTab(driver, "Fields");
    const count = await driver.findElement(By.css(".field-count"));
    await driver.wait(until.elementTextIs(count, `${KEYS} fields`), 60_000);
    const drawn = await drawnCards();
    expect(drawn).toBeGreaterThan(0);
    expect(drawn).toBeLessThan(200);

    // Scrolling to the end brings the last fields in, still only a screenful of them.
    await driver.executeScript(
      "const list = document.querySelector('.section-list--virtual'); list.scrollTop = list.scrollHeight;",
    );
    const last = By.css(`.tax-field[data-field-key="A${KEYS - 1}"]`);
    await driver.wait(until.elementLocated(last), 30_000);
    expect(await drawnCards()).toBeLessThan(200);

    // A field far down is found by the search and edited by typing.
    const search = await driver.findElement(By.css(".fields-view input[type=search]"));
    await search.sendKeys("A77777");
    await driver.wait(until.elementTextIs(count, "1 fields"), 30_000);
    const box = await driver.findElement(By.css('.tax-field[data-field-key="A77777"] input'));
    await typeInto(box, "12.5");
    await driver.wait(async () => (await box.getAttribute("value")) === "12.5", 10_000);
    const lines = (await rawText(driver)).split("\n");
    const edited = lines.findIndex((line) => line.startsWith("A77777 "));
    expect(lines[edited]).toMatch(/^A77777 +12\.5 *; \{ Amount 77777 \}$/);
    expect(lines).toHaveLength(hugeReturn(KEYS).split("\n").length);
  });
});
