// A solver that takes its time in the real window: the window stays live while it runs, "Cancel"
// ends it and everything it started at once, and closing the window ends it too.
import { existsSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { By, until, type WebDriver } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { e2eEnvironment, startFreshApp, stopApp } from "./harness";
import { makeSampleOtsFolder } from "./sample-ots-folder";
import { enterFolder, loadFile, openTab, sidebarButton, waitForBanner } from "./workspace-driver";

const env = e2eEnvironment();
const folder = join(env.scratchDir, "slow-ots");
const pidFile = join(env.scratchDir, "slow-solver.pid");

// The US 1040 solver writes the process id of a child it leaves sleeping, then sleeps itself.
const SLOW_SOLVER = ["#!/bin/sh", `sleep 300 & echo $! > '${pidFile}'`, "sleep 300", ""].join("\n");

/** Whether the process whose id the slow solver wrote is still alive. */
function sleeperAlive(): boolean {
  const pid = Number(readFileSync(pidFile, "utf8").trim());
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}

async function waitUntil(condition: () => boolean, what: string): Promise<void> {
  const until = Date.now() + 30_000;
  while (!condition()) {
    if (Date.now() > until) throw new Error(`never: ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

/** Frames the page draws in `ms`: a window held up by a command draws none. */
async function framesIn(driver: WebDriver, ms: number): Promise<number> {
  return driver.executeAsyncScript<number>(
    `const [ms, done] = arguments; let frames = 0; const end = performance.now() + ms;
     const tick = () => { frames += 1; if (performance.now() < end) requestAnimationFrame(tick); else done(frames); };
     requestAnimationFrame(tick);`,
    ms,
  );
}

let driver: WebDriver;

beforeAll(async () => {
  makeSampleOtsFolder(folder);
  writeFileSync(join(folder, "bin/taxsolve_US_1040_2025"), SLOW_SOLVER, { mode: 0o755 });
  driver = await startFreshApp(env);
  await waitForBanner(driver, "Loaded US 1040 template.");
  // A return of its own, which the folder change keeps.
  const path = join(env.scratchDir, "slow-return.txt");
  writeFileSync(path, "Title:  US Federal 1040 Tax Form - 2025\n\nStatus  Single\nL1a 10 ;\n");
  await loadFile(driver, path, "pasted");
  await enterFolder(driver, folder);
  await waitForBanner(driver, /^Forms and solvers now come from /);
});

afterAll(async () => {
  if (driver) await stopApp(driver);
});

describe("a slow solver", () => {
  it("leaves the window live while it runs, and Cancel ends it with all it started", async () => {
    await (await sidebarButton(driver, "Compute tax")).click();
    await waitUntil(() => existsSync(pidFile), "the solver started");
    // The page draws and answers clicks while the solver sleeps.
    expect(await framesIn(driver, 500)).toBeGreaterThan(5);
    await openTab(driver, "Fields");
    await openTab(driver, "Results");
    const cancel = await driver.wait(
      until.elementLocated(By.xpath('//aside//button[normalize-space()="Cancel"]')),
      30_000,
    );
    await cancel.click();
    await waitForBanner(driver, /^Cancelled the run of solver .*taxsolve_US_1040_2025\.$/);
    await waitUntil(() => !sleeperAlive(), "the solver's child ended");
    expect(await (await sidebarButton(driver, "Compute tax")).isEnabled()).toBe(true);
    expect(
      await driver.findElements(By.xpath('//aside//button[normalize-space()="Cancel"]')),
    ).toHaveLength(0);
  });

  it("ends with the window that is closed while it runs", async () => {
    writeFileSync(pidFile, "");
    await (await sidebarButton(driver, "Compute tax")).click();
    await waitUntil(() => readFileSync(pidFile, "utf8").trim() !== "", "the solver started");
    await stopApp(driver);
    driver = undefined as unknown as WebDriver;
    await waitUntil(() => !sleeperAlive(), "the solver's child ended with the window");
  });
});
