// Run by bench/commands.sh only: a benchmark, not a test. It times, in the real window, a
// "Compute tax" click on the release's US 1040 example until its results are painted, against
// the solver's own run time, and a 10 MB read_text_file through the bridge, against a plain read
// of the file plus JSON.parse of the same answer in the page.
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { performance } from "node:perf_hooks";
import type { WebDriver } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { summarize, summaryLine } from "../bench/typing.measure";
import { e2eEnvironment, startFreshApp, stopApp } from "./harness";
import { enterFolder, loadUs1040Example, openTab, waitForBanner } from "./workspace-driver";

const env = e2eEnvironment();
const otsFolder = process.env.QUILLIX_E2E_OTS ?? "";
const runs = 9;

let driver: WebDriver;

/**
 * Page script: clicks "Compute tax" and calls back with the milliseconds from the click to the end
 * of the first frame that shows the run's output (the task after that frame's paint), or with an
 * error.
 */
const COMPUTE_IN_PAGE = `
  const done = arguments[0];
  const button = [...document.querySelectorAll("button")].find((b) => b.textContent.trim() === "Compute tax");
  if (!button) { done({ error: "no Compute tax button" }); return; }
  const shown = () => {
    const banner = document.querySelector(".status-banner");
    const results = document.querySelector('pre[aria-label="Results text"]');
    return banner !== null && /Solver completed/.test(banner.textContent) && results !== null &&
      results.textContent.length > 0;
  };
  const start = performance.now();
  button.click();
  const check = () => {
    if (shown()) {
      // Checked before this frame paints: the task after it runs once the frame is on screen.
      setTimeout(() => done({ ms: performance.now() - start }), 0);
    } else if (performance.now() - start > 20000) {
      done({ error: "no results within 20 s: " + document.querySelector(".status-banner")?.textContent });
    } else {
      requestAnimationFrame(check);
    }
  };
  // The banner is cleared as the run starts; look for the new one from the next frame on.
  requestAnimationFrame(check);
`;

/** Page script: reads file `arguments[0]` through the bridge and parses the same answer as JSON. */
const READ_IN_PAGE = `
  const [path, done] = arguments;
  (async () => {
    const start = performance.now();
    const answer = await window.quillix.invoke("read_text_file", { path });
    const bridge = performance.now() - start;
    const json = JSON.stringify(answer);
    const parseStart = performance.now();
    const parsed = JSON.parse(json);
    const parse = performance.now() - parseStart;
    done({ bridge, parse, length: parsed.content.length });
  })().catch((error) => done({ error: String(error) }));
`;

function ms(value: number): string {
  return `${value.toFixed(1)} ms`;
}

const line = (name: string, times: readonly number[]) => summaryLine(name, times, 42);

describe.runIf(process.env.QUILLIX_COMMAND_BENCH && otsFolder !== "")("command speed", () => {
  beforeAll(async () => {
    driver = await startFreshApp(env);
    await waitForBanner(driver, "Loaded US 1040 template.");
  });

  afterAll(async () => {
    if (driver) await stopApp(driver);
  });

  it("times Compute tax on the release's US 1040 example against the solver alone", async () => {
    await enterFolder(driver, otsFolder);
    await waitForBanner(driver, "Loaded US 1040 template.");
    const example = await loadUs1040Example(driver, otsFolder, env.scratchDir);

    // Each run from the Fields view, where a person edits, and then from the Results view.
    const fromView = async (view: "Fields" | "Results"): Promise<number[]> => {
      const clicks: number[] = [];
      for (let run = 0; run < runs; run += 1) {
        await openTab(driver, view);
        const outcome = await driver.executeAsyncScript<{ ms: number } | { error: string }>(
          COMPUTE_IN_PAGE,
        );
        if ("error" in outcome) throw new Error(outcome.error);
        clicks.push(outcome.ms);
      }
      return clicks;
    };
    const clicks = await fromView("Fields");
    const fromResults = await fromView("Results");

    // The solver alone on the same return, started the way the window starts it.
    const solver = join(otsFolder, "bin/taxsolve_US_1040_2025");
    const alone: number[] = [];
    for (let run = 0; run < runs; run += 1) {
      const work = mkdtempSync(join(env.scratchDir, "solver-"));
      const input = join(work, "US_1040_2025.txt");
      copyFileSync(example, input);
      const start = performance.now();
      execFileSync(solver, [input], { cwd: otsFolder, stdio: ["ignore", "pipe", "pipe"] });
      alone.push(performance.now() - start);
      rmSync(work, { recursive: true });
    }
    const overhead = summarize(clicks).median - summarize(alone).median;
    console.log(
      [
        `Compute tax, ${runs} runs:`,
        line("click to results painted, from Fields", clicks),
        line("click to results painted, from Results", fromResults),
        line("the solver alone", alone),
        `difference of the medians: ${ms(overhead)}`,
      ].join("\n"),
    );
    expect(clicks).toHaveLength(runs);
    expect(fromResults).toHaveLength(runs);
  });

  it("times a 10 MB read_text_file against a plain read and JSON.parse", async () => {
    const path = join(env.scratchDir, "ten-megabytes.txt");
    const row = "L1a    20267.70    { Wages, salaries, tips (W-2 box 1) for the first job }\n";
    writeFileSync(path, row.repeat(Math.ceil((10 * 1024 * 1024) / row.length)));
    const bridge: number[] = [];
    const parse: number[] = [];
    const plain: number[] = [];
    for (let run = 0; run < runs; run += 1) {
      const outcome = await driver.executeAsyncScript<
        { bridge: number; parse: number; length: number } | { error: string }
      >(READ_IN_PAGE, path);
      if ("error" in outcome) throw new Error(outcome.error);
      expect(outcome.length).toBeGreaterThanOrEqual(10 * 1024 * 1024);
      bridge.push(outcome.bridge);
      parse.push(outcome.parse);
      const start = performance.now();
      readFileSync(path, "utf8");
      plain.push(performance.now() - start);
    }
    const baseline = summarize(plain).median + summarize(parse).median;
    console.log(
      [
        `read_text_file of ${readFileSync(path).length} bytes, ${runs} runs:`,
        line("through the bridge", bridge),
        line("plain read of the file", plain),
        line("JSON.parse of the answer in the page", parse),
        `bridge / (plain read + JSON.parse): ${(summarize(bridge).median / baseline).toFixed(2)}x`,
      ].join("\n"),
    );
  });
});
