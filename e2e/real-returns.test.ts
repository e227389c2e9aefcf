// Returns of the real OpenTaxSolver 2025 release in the real window: every value of a list shown
// and editable, none counted twice, and files that load and save back byte for byte.
import { copyFileSync, readFileSync, readdirSync } from "node:fs";
import { basename, join } from "node:path";
import { By, Key, type WebDriver, type WebElement } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { e2eEnvironment, settleMs, startApp, stopAfterClearing } from "./harness";
import {
  answerQuestion,
  chooseForm,
  loadFile,
  openTab,
  rawText,
  saveFile,
  sidebarBox,
  sidebarButton,
  typeInto,
  waitForBanner,
} from "./workspace-driver";

const env = e2eEnvironment();
const otsFolder = process.env.QUILLIX_E2E_OTS ?? "";
const forms = join(otsFolder, "tax_form_files");

let driver: WebDriver;

/** Copies an example of the release into the scratch folder, so saves never touch the release. */
function scratchCopy(relative: string): string {
  const target = join(env.scratchDir, basename(relative));
  copyFileSync(join(forms, relative), target);
  return target;
}

async function box(name: string): Promise<WebElement> {
  return driver.findElement(By.css(`[aria-label="${name}"]`));
}

async function values(listName: string): Promise<string[]> {
  const group = await driver.findElement(By.css(`[role="group"][aria-label="${listName}"]`));
  const boxes = await group.findElements(By.css(".value-row__value"));
  return Promise.all(boxes.map(async (element) => (await element.getAttribute("value")) ?? ""));
}

async function fieldCount(): Promise<number> {
  return Number.parseInt(await driver.findElement(By.css(".field-count")).getText(), 10);
}

async function fieldLabels(): Promise<string[]> {
  return driver.executeScript<string[]>(
    'return [...document.querySelectorAll(".tax-field__label")].map((label) => label.textContent)',
  );
}

/** Chooses a form and reads its blank template from the release's folder. */
async function openBlankForm(title: string): Promise<void> {
  await chooseForm(driver, title);
  await waitForBanner(driver, `Loaded ${title} template.`);
  await openTab(driver, "Fields");
}

/** Computes and gives the results file's text as the Results tab shows it. */
async function compute(): Promise<string> {
  await (await sidebarButton(driver, "Compute tax")).click();
  await waitForBanner(driver, "Solver completed.");
  return driver.executeScript<string>(
    'return document.querySelector(".results-grid > .output-panel").textContent',
  );
}

function changedLines(before: string, after: string): number[] {
  const a = before.split("\n");
  const b = after.split("\n");
  expect(b).toHaveLength(a.length);
  return a.flatMap((line, index) => (line === b[index] ? [] : [index]));
}

describe.runIf(otsFolder !== "")("real returns of the OpenTaxSolver 2025 release", () => {
  const example = "US_1040/US_1040_example.txt";
  let original = "";

  beforeAll(async () => {
    driver = await startApp(env);
    // Other files of the run may have left a stored form and folder: choose both here.
    await driver.wait(
      async () => {
        const banners = await driver.findElements(By.css(".status-banner"));
        return banners.length > 0 && /^Loaded .* template\.$/.test(await banners[0]!.getText());
      },
      settleMs,
      "the first template never loaded",
    );
    await typeInto(await sidebarBox(driver, "OpenTaxSolver folder"), otsFolder);
    if ((await (await sidebarBox(driver, "Form")).getAttribute("value")) === "us-1040") {
      await (await sidebarButton(driver, "Blank template")).click();
    } else {
      await chooseForm(driver, "US 1040");
    }
    await waitForBanner(driver, "Loaded US 1040 template.");
    original = readFileSync(join(forms, example), "utf8");
  });

  afterAll(async () => {
    // Leave the next file of the run a first start, as this one found none.
    await stopAfterClearing(driver);
  });

  it("shows the US 1040 example's 302 fields with every value of its lists", async () => {
    await loadFile(driver, scratchCopy(example));
    expect(await fieldCount()).toBe(302);
    expect(await fieldLabels()).not.toContain("B");
    expect(await values("L1a values")).toEqual(["20267.70", "28188.53"]);
    expect(await values("L2b values")).toEqual(["37.71", "12.65", "16.85"]);
    expect(await values("L3a values")).toEqual(["70.90", "14.36", "0.0", "61.25"]);
    expect(await values("L3b values")).toEqual(["70.90", "44.36", "64.13", "74.52"]);
    expect(await values("L25a values")).toEqual(["1765.50", "1688.09"]);
    expect(await values("L26 values")).toEqual(["100", "110", "120", "130"]);
    expect(await values("A5a values")).toEqual(["39.88", "1479.21", "1928.35"]);
    const gains = await driver.findElement(By.css('[aria-label="CapGains-A/D entries"]'));
    expect(await gains.findElements(By.css(".gain-entry"))).toHaveLength(5);
    expect(await (await box("CapGains-A/D entry 3 Adjustment code")).getAttribute("value")).toBe(
      "B",
    );
    expect(await (await box("CapGains-A/D entry 3 Adjustment")).getAttribute("value")).toBe(
      "12.34",
    );
    expect(await (await box("CapGains-A/D entry 3 holding")).getAttribute("value")).toBe(
      "100 Shares XOM",
    );
    for (const key of ["CapGains-B/E", "CapGains-C/F"]) {
      const entries = await driver.findElement(By.css(`[aria-label="${key} entries"]`));
      expect(await entries.findElements(By.css(".gain-entry"))).toHaveLength(2);
    }
  });

  it("changes exactly the spouse's wages line, and the solver counts the new wages", async () => {
    await openTab(driver, "Fields");
    await typeInto(await box("L1a value 2"), "30000.00");
    const after = await rawText(driver);
    const changed = changedLines(original, after);
    expect(changed).toHaveLength(1);
    expect(after.split("\n")[changed[0]!]).toBe("\t30000.00\t { Spouse's }        ");
    expect(await compute()).toContain("L1a = 50267.70");
  });

  it("adds a third wage and removes it again, restoring the file byte for byte", async () => {
    await openTab(driver, "Fields");
    const group = await driver.findElement(By.css('[role="group"][aria-label="L1a values"]'));
    await group.findElement(By.xpath('.//button[normalize-space()="Add value"]')).click();
    const third = await box("L1a value 3");
    await driver.wait(
      async () =>
        (await driver.switchTo().activeElement().getAttribute("aria-label")) === "L1a value 3",
      settleMs,
      "the new row did not take focus",
    );
    await third.sendKeys("500");
    await third.sendKeys(Key.TAB);
    expect(await values("L1a values")).toEqual(["20267.70", "30000.00", "500"]);
    expect(await compute()).toContain("L1a = 50767.70");

    await openTab(driver, "Fields");
    await (await box("Remove value 3 of L1a")).click();
    await typeInto(await box("L1a value 2"), "28188.53");
    expect(await values("L1a values")).toEqual(["20267.70", "28188.53"]);
    expect(await compute()).toContain("L1a = 48456.23");
    const saved = join(env.scratchDir, "restored.txt");
    await saveFile(driver, saved);
    expect(readFileSync(saved)).toEqual(readFileSync(join(forms, example)));
  });

  it("keeps a blank typed into a name", async () => {
    await openTab(driver, "Fields");
    await typeInto(
      await driver.findElement(
        By.xpath('//label[normalize-space()="Your1stName"]/following::input[1]'),
      ),
      "Mary Ann",
    );
    const lines = (await rawText(driver)).split("\n");
    expect(lines.filter((line) => line.startsWith(" Your1stName:"))).toEqual([
      " Your1stName:\tMary Ann",
    ]);
  });

  it("shows every list value of the state and smaller federal examples", async () => {
    const cases = [
      ["Pennsylvania 40", "PA_40/PA_40_2025_example.txt", "L1a values", ["29812.34", "21609.09"]],
      [
        "Schedule C",
        "US_1040_Sched_C/US_1040Sched_C_2025_example.txt",
        "L1 values",
        ["45,672.34", "12,894.00", "5,951.67"],
      ],
      [
        "New Jersey 1040",
        "NJ_1040/NJ_1040_2025_example.txt",
        "L19 values",
        ["-1658.22", "2209.95", "-967.33", "1245.25"],
      ],
      [
        "Form 6781",
        "Form_6781/Form_6781_example.txt",
        "L1 values",
        ["-300.99\t\t0.0", "0.00\t\t10.99", "0.00\t\t2000.99"],
      ],
      [
        "California 540",
        "CA_540/CA_540_2025_example.txt",
        "L12 values",
        ["29,812.34", "21,609.09"],
      ],
      ["HSA Form 8889", "HSA_Form_8889/HSA_Form_8889_example.txt", "L2 values", ["5,400", "1,200"]],
    ] as const;
    // The name typed into the saved return is not saved: the first form change asks, and it goes.
    await chooseForm(driver, cases[0][0]);
    expect(await answerQuestion(driver, "Discard")).toBe("Save changes to restored.txt?");
    await waitForBanner(driver, `Loaded ${cases[0][0]} template.`);
    await openTab(driver, "Fields");
    for (const [title, file, list, expected] of cases) {
      if (title !== cases[0][0]) await openBlankForm(title);
      const template = await fieldCount();
      await loadFile(driver, scratchCopy(file));
      expect(await fieldCount(), title).toBe(template);
      expect(await values(list), title).toEqual(expected);
    }
  });

  it("loads every example of the release and saves it back unchanged", async () => {
    const examples = readdirSync(forms, { recursive: true, encoding: "utf8" }).filter((file) =>
      /example.*\.txt$/.test(file),
    );
    expect(examples.length).toBeGreaterThan(30);
    for (const file of examples) {
      // Paths are pasted: this is about the text's way there and back, not about typing.
      await loadFile(driver, scratchCopy(file), "pasted");
      const saved = join(env.scratchDir, `saved-${basename(file)}`);
      await saveFile(driver, saved, "pasted");
      expect(readFileSync(saved), file).toEqual(readFileSync(join(forms, file)));
    }
  }, 300_000);
});
