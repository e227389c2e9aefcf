// Run by bench/typing.sh only: a benchmark, not a test, so it reports figures; it checks only that
// every keystroke reached the text, or the figures would measure nothing.
import { copyFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { By, type WebDriver } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { TYPE_IN_PAGE, generatedTemplate, summarize } from "../bench/typing.measure";
import { e2eEnvironment, startFreshApp, stopApp } from "./harness";
import {
  answerQuestion,
  enterFolder,
  loadedNotice,
  openTab,
  pasteInto,
  sidebarBox,
  sidebarButton,
  waitForBanner,
} from "./workspace-driver";

const env = e2eEnvironment();
const otsFolder = process.env.QUILLIX_E2E_OTS ?? "";
const keystrokes = 60;

let driver: WebDriver;

async function typeAndTime(target: string | null) {
  const run = await driver.executeAsyncScript<
    { times: number[]; work: number[]; value: string } | { error: string }
  >(TYPE_IN_PAGE, target, keystrokes);
  if ("error" in run) throw new Error(run.error);
  expect(run.value.endsWith("6789")).toBe(true);
  const fields = await driver.findElement(By.css(".field-count")).getText();
  return { fields, frame: summarize(run.times.slice(10)), work: summarize(run.work.slice(10)) };
}

/** Loads a file in place of the typed-in text, whose changes are dropped when the page asks. */
async function loadOverEdits(path: string): Promise<void> {
  await pasteInto(driver, await sidebarBox(driver, "Load path"), path);
  await (await sidebarButton(driver, "Load file")).click();
  await answerQuestion(driver, "Discard");
  await waitForBanner(driver, loadedNotice(path));
}

type Figures = Awaited<ReturnType<typeof typeAndTime>>;

function row(name: string, r: Figures): string {
  const ms = (value: number) => `${value.toFixed(1)} ms`;
  return (
    `${name.padEnd(28)} ${r.fields.padStart(12)}  to next frame: median ${ms(r.frame.median)}, ` +
    `p95 ${ms(r.frame.p95)}, max ${ms(r.frame.max)};  page work: median ${ms(r.work.median)}, ` +
    `p95 ${ms(r.work.p95)}, max ${ms(r.work.max)}`
  );
}

describe.runIf(process.env.QUILLIX_TYPING_BENCH)("typing speed", () => {
  beforeAll(async () => {
    driver = await startFreshApp(env);
    await waitForBanner(driver, "Loaded US 1040 template.");
  });

  afterAll(async () => {
    if (driver) await stopApp(driver);
  });

  it("reports milliseconds per keystroke from input to the next frame", async () => {
    const rows: string[] = [];
    await openTab(driver, "Fields");
    rows.push(row("our US 1040 template", await typeAndTime(null)));

    if (otsFolder !== "") {
      // The typed-in template stays open across the folder change; the example replaces it.
      await enterFolder(driver, otsFolder);
      await waitForBanner(driver, /^Forms and solvers now come from /);
      const example = join(env.scratchDir, "US_1040_example.txt");
      copyFileSync(join(otsFolder, "tax_form_files/US_1040/US_1040_example.txt"), example);
      await loadOverEdits(example);
      rows.push(row("release US 1040, list row", await typeAndTime('[aria-label="L1a value 2"]')));
      rows.push(row("release US 1040, one value", await typeAndTime("label=Your1stName")));
    }

    const path = join(env.scratchDir, "generated-3000.txt");
    writeFileSync(path, generatedTemplate(3000));
    await loadOverEdits(path);
    rows.push(row("generated template", await typeAndTime("label=Amount 1500")));
    console.log([`typing, ${keystrokes - 10} timed keystrokes each:`, ...rows].join("\n"));
  });
});
