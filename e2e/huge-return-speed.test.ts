// Run by bench/huge-return.sh only: a benchmark, not a test, so it reports figures; it checks only
// that the return opened with all its fields, or the figures would measure nothing.
import { readFileSync, readdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { By, until, type WebDriver } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { e2eEnvironment, startFreshApp, stopApp } from "./harness";
import { hugeReturn } from "./huge-return-text";
import {
  loadedNotice,
  openTab,
  pasteInto,
  sidebarBox,
  sidebarButton,
  waitForBanner,
} from "./workspace-driver";

const env = e2eEnvironment();
const runs = 5;

/** The PSS of this run's web process in MiB: the one whose environment names this run's folder. */
function webProcessPss(): number {
  const mark = process.env.XDG_RUNTIME_DIR ?? "";
  let largest = 0;
  for (const pid of readdirSync("/proc").filter((name) => /^\d+$/.test(name))) {
    try {
      if (!readFileSync(`/proc/${pid}/cmdline`, "utf8").includes("WebKitWebProcess")) continue;
      if (!readFileSync(`/proc/${pid}/environ`, "utf8").includes(mark)) continue;
      const kib = /Pss:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/smaps_rollup`, "utf8"))?.[1];
      // The sandbox's wrappers carry the same name and hold next to nothing.
      if (kib !== undefined) largest = Math.max(largest, Number(kib) / 1024);
    } catch {
      // A process that ended meanwhile, or one of another user's.
    }
  }
  return largest > 0 ? largest : Number.NaN;
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[values.length >> 1] ?? NaN;

let driver: WebDriver;

describe.runIf(process.env.QUILLIX_HUGE_RETURN_BENCH)("opening a huge return", () => {
  beforeAll(async () => {
    driver = await startFreshApp(env);
    await waitForBanner(driver, "Loaded US 1040 template.");
  });

  afterAll(async () => {
    if (driver) await stopApp(driver);
  });

  it("reports milliseconds to the Fields view and the web process's memory", async () => {
    const rows: string[] = [];
    // The large one first, so that its first figure is of a window that opened nothing before.
    for (const keys of [100_000, 3000]) {
      const times: number[] = [];
      // After the first open, as a user opens one return; and after the last, with the returns
      // before it let go.
      const pss: number[] = [];
      for (let run = 0; run < runs; run += 1) {
        // A new text each time: the same text again would be read from the reading before.
        const path = join(env.scratchDir, `generated-${keys}-${run}.txt`);
        writeFileSync(path, hugeReturn(keys, `Huge Return ${run} - 2025`));
        // From the Wizard tab, as a user who has not looked at the fields yet.
        await openTab(driver, "Wizard");
        await pasteInto(driver, await sidebarBox(driver, "Load path"), path);
        const started = Date.now();
        await (await sidebarButton(driver, "Load file")).click();
        await waitForBanner(driver, loadedNotice(path));
        await openTab(driver, "Fields");
        await driver.wait(until.elementLocated(By.css(".fields-view .tax-field")), 120_000);
        await driver.executeAsyncScript("requestAnimationFrame(() => arguments[0]())");
        times.push(Date.now() - started);
        const count = await driver.findElement(By.css(".field-count")).getText();
        expect(count).toBe(`${keys} fields`);
        if (run === 0 || run === runs - 1) {
          await new Promise((resolve) => setTimeout(resolve, 3000));
          pss.push(webProcessPss());
        }
      }
      rows.push(
        `${String(keys).padStart(7)} keys: load to Fields painted median ${median(times)} ms ` +
          `(${Math.min(...times)}-${Math.max(...times)}), web process ${pss.map((mib) => mib.toFixed(0)).join(" MiB after the first, ")} MiB after the last`,
      );
    }
    console.log([`huge returns, ${runs} opens each:`, ...rows].join("\n"));
  }, 900_000);
});
