// The release's own templates in the real window: each field named as its form names the line,
// with the key beside it; descriptions that run over several lines; a yes/no value written in
// lower case shown as the choice it is.
import { By, Key, type WebDriver, type WebElement } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { e2eEnvironment, settleMs, startFreshApp, stopApp } from "./harness";
import {
  answerQuestion,
  chooseForm,
  enterFolder,
  openTab,
  rawText,
  typeInto,
  waitForBanner,
} from "./workspace-driver";

const env = e2eEnvironment();
const otsFolder = process.env.QUILLIX_E2E_OTS ?? "";

let driver: WebDriver;

/** The card of the field with the key. */
async function card(key: string): Promise<WebElement> {
  return driver.findElement(By.css(`.tax-field[data-field-key="${key}"]`));
}

/** What a card's head shows: the field's name, then the key beside it when there is one. */
async function head(key: string): Promise<string[]> {
  const parts = await (await card(key)).findElements(By.css(".tax-field__head > *"));
  return Promise.all(parts.map((part) => part.getText()));
}

async function hint(key: string): Promise<string> {
  return (await card(key)).findElement(By.css(".tax-field__hint")).getText();
}

/** The keys of the cards the Fields view shows. */
async function shownKeys(): Promise<string[]> {
  return driver.executeScript<string[]>(
    'return [...document.querySelectorAll(".tax-field")].map((card) => card.dataset.fieldKey)',
  );
}

/** Opens a blank template of the release in the Fields view, dropping any changes made before. */
async function openForm(title: string): Promise<void> {
  await chooseForm(driver, title);
  if ((await driver.findElements(By.css('[role="alertdialog"]'))).length > 0) {
    await answerQuestion(driver, "Discard");
  }
  await waitForBanner(driver, `Loaded ${title} template.`);
  await openTab(driver, "Fields");
}

/** Types a search, or clears it with Backspace when the query is empty. */
async function search(query: string): Promise<void> {
  const box = await driver.findElement(By.css('.fields-view input[type="search"]'));
  if (query !== "") return typeInto(box, query);
  await box.click();
  await box.sendKeys(Key.chord(Key.CONTROL, "a"));
  await box.sendKeys(Key.BACK_SPACE);
}

describe.runIf(otsFolder !== "")("the release's fields in the real window", () => {
  beforeAll(async () => {
    driver = await startFreshApp(env);
    await waitForBanner(driver, "Loaded US 1040 template.");
    await enterFolder(driver, otsFolder);
    await waitForBanner(driver, "Loaded US 1040 template.");
    await openTab(driver, "Fields");
  });

  afterAll(async () => {
    if (driver) await stopApp(driver);
  });

  it("names the US 1040's fields by their lines, with the keys beside them", async () => {
    expect(await head("L1a")).toEqual(["Line 1a", "L1a"]);
    expect(await head("S1_13")).toEqual(["Schedule 1, line 13", "S1_13"]);
    expect(await head("S2_4")).toEqual(["Schedule 2, line 4", "S2_4"]);
    expect(await head("D4")).toEqual(["Schedule D, line 4", "D4"]);
    expect(await head("A5a")).toEqual(["Schedule A, line 5a", "A5a"]);
    // A key that names no line is the name itself, with no key beside it.
    expect(await head("Your1stName:")).toEqual(["Your1stName"]);
    // The box takes the line's name as its own.
    const label = await (await card("S1_13")).findElement(By.css("label.tax-field__label"));
    const box = await driver.findElement(By.id((await label.getAttribute("for")) ?? ""));
    await box.click();
    const focused = await driver.switchTo().activeElement();
    expect(await focused.getAttribute("id")).toBe(await box.getAttribute("id"));
  });

  it("finds a field by its name, its key or its description", async () => {
    await search("schedule 2, line 4");
    expect(await shownKeys()).toEqual(["S2_4"]);
    await search("S1_13");
    expect(await shownKeys()).toEqual(["S1_13"]);
    await search("Health savings account deduction");
    expect(await shownKeys()).toContain("S1_13");
    await search("");
    expect((await shownKeys()).length).toBeGreaterThan(200);
  });

  it("names Schedule C's lines and keeps GPartic's key as its name, its description beneath", async () => {
    await openForm("Schedule C");
    expect(await head("L1")).toEqual(["Line 1", "L1"]);
    expect(await head("L48a_descr:")).toEqual(["Line 48a, description", "L48a_descr:"]);
    expect(await head("GPartic:")).toEqual(["GPartic"]);
    expect(await hint("GPartic:")).toBe("Did you materially participate ? (answer: Yes, No)");
  });

  it("describes Form 8829's fields by comments that run over several lines", async () => {
    await openForm("Form 8829");
    expect(await hint("L1")).toBe(
      "Area used regularly and exclusively for business, regularly for daycare, or for storage of inventory or product samples",
    );
    expect(await hint("L4")).toMatch(
      /^Multiply days used for daycare .* used exclusively for business$/,
    );
    expect(await hint("L5")).toBe(
      "If you started or stopped using your home for daycare during the year see instructions; otherwise, enter 8,760",
    );
    expect(await hint("L8")).toMatch(/Enter 0 and provide a Schedule C filename for autofill$/);
  });

  it("writes a note on such a line before its comment, and keeps the description", async () => {
    const note = await (await card("L5")).findElement(By.css(".tax-field__note"));
    await note.click();
    await note.sendKeys("Home office");
    await note.sendKeys(Key.TAB);
    const line = (await rawText(driver)).split("\n").find((text) => text.startsWith("L5"));
    expect(line).toBe(
      "L5    8,760\t; { Home office } { If you started or stopped using your home for daycare during the year",
    );
    await openTab(driver, "Fields");
    expect(await hint("L5")).toMatch(/^If you started or stopped/);
    expect(
      await (await card("L5")).findElement(By.css(".tax-field__note")).getAttribute("value"),
    ).toBe("Home office");
  });

  it("shows Round_PDF_to_Whole_Dollars n as the choice N, and writes only a choice picked", async () => {
    const list = await (await card("Round_PDF_to_Whole_Dollars")).findElement(By.css("select"));
    const shown = () =>
      driver.executeScript<string>("return arguments[0].selectedOptions[0].textContent", list);
    expect(await shown()).toBe("N");
    const lineOf = async () =>
      (await rawText(driver)).split("\n").find((text) => text.startsWith("Round_PDF")) ?? "";
    expect(await lineOf()).toBe(
      "Round_PDF_to_Whole_Dollars  n\t{ Controls format of PDF form. (answer: Yes, No) }",
    );
    await openTab(driver, "Fields");
    await list.click();
    await list.findElement(By.xpath('.//option[normalize-space()="Yes"]')).click();
    await driver.wait(
      async () => (await lineOf()).includes(" Yes"),
      settleMs,
      "Yes was not written",
    );
    expect(await lineOf()).toMatch(/^Round_PDF_to_Whole_Dollars +Yes\t\{ Controls format/);
  });

  it("describes Form 8812's L6 by its comment over two lines", async () => {
    await openForm("Form 8812");
    expect(await hint("L6")).toBe(
      "Number of other dependents, including any qualifying children who are not under age 17 or who do not have the required social security number",
    );
  });

  it("describes Oregon 40's L32, L35, L48 and L55b, and keeps CkL6bRegular's key as its name", async () => {
    await openForm("Oregon 40");
    expect(await hint("L32")).toBe(
      "Oregon surplus (kicker). If you elect to donate your kicker to the State School Fund, enter 0 and see line 55",
    );
    expect(await hint("L35")).toMatch(/^Estimated tax payments for 2025\. .* by April 15, 2026$/);
    expect(await hint("L48")).toBe(
      "Amount from line 47 you want to apply as a payment of your 2026 estimated tax",
    );
    expect(await hint("L55b")).toMatch(/^Complete the kicker worksheet .* irrevocable\.$/);
    expect(await head("CkL6bRegular")).toEqual(["CkL6bRegular"]);
    expect(await head("SchA_L1")).toEqual(["Schedule OR-A, line 1", "SchA_L1"]);
  });

  it("names California Form 5805's Schedule AI lines", async () => {
    await openForm("California Form 5805");
    expect(await head("SchdAI_11a")).toEqual(["Schedule AI, line 11a", "SchdAI_11a"]);
  });
});
