// Run by bench/huge-return.sh only: a benchmark, not a test, so it reports figures; it checks only
// that the return opened with all its fields, or the figures would measure nothing. The open is
// timed inside the page, from the click to the frame after the Fields view shows the return's
// cards, as the typing benchmark times keystrokes: the driver's round trips (a few tens of ms
// each under WebKit's driver) would otherwise make up most of a small return's figure. The time
// from sending that script to its answer is reported beside it.
import { readFileSync, readdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { By, type WebDriver } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { e2eEnvironment, startFreshApp, stopApp } from "./harness";
import { hugeReturn } from "./huge-return-text";
import { fieldCountText, fileLoadedNotice } from "../ui/workspace/workspace-text";
import { openTab, pasteInto, sidebarBox, waitForBanner } from "./workspace-driver";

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

/**
 * Page script: clicks "Load file" and calls the driver's callback with the milliseconds until the
 * frame after the banner starts with `arguments[0]` and the shown Fields view counts `arguments[1]`
 * and has drawn a card.
 */
const OPEN_IN_PAGE = `
  const [notice, count, done] = arguments;
  const button = [...document.querySelectorAll("aside button")]
    .find((candidate) => candidate.textContent.trim().startsWith("Load file"));
  if (!button) { done({ error: "no Load file button" }); return; }
  const start = performance.now();
  const opened = () => {
    const banner = document.querySelector(".status-banner")?.innerText.trim() ?? "";
    const view = document.querySelector(".fields-view");
    return banner.startsWith(notice) && view !== null && view.offsetParent !== null &&
      view.querySelector(".field-count")?.textContent === count &&
      view.querySelector(".tax-field") !== null;
  };
  const look = () => {
    if (!opened()) { requestAnimationFrame(look); return; }
    requestAnimationFrame(() => done({ ms: performance.now() - start }));
  };
  button.click();
  look();
`;

/** A row of figures: median and range. */
const figures = (values: number[]) =>
  `median ${median(values).toFixed(0)} ms (${Math.min(...values).toFixed(0)}-${Math.max(...values).toFixed(0)})`;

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
      const driverTimes: number[] = [];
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
        const sent = Date.now();
        const opened = await driver.executeAsyncScript<{ ms?: number; error?: string }>(
          OPEN_IN_PAGE,
          fileLoadedNotice(path),
          fieldCountText(keys),
        );
        driverTimes.push(Date.now() - sent);
        expect(opened.error).toBeUndefined();
        times.push(opened.ms as number);
        const count = await driver.findElement(By.css(".field-count")).getText();
        expect(count).toBe(fieldCountText(keys));
        if (run === 0 || run === runs - 1) {
          await new Promise((resolve) => setTimeout(resolve, 3000));
          pss.push(webProcessPss());
        }
      }
      rows.push(
        `${String(keys).padStart(7)} keys: click on Load file to Fields painted ${figures(times)}, ` +
          `through the driver ${figures(driverTimes)}; web process ${pss.map((mib) => mib.toFixed(0)).join(" MiB after the first, ")} MiB after the last`,
      );
    }
    console.log([`huge returns, ${runs} opens each:`, ...rows].join("\n"));
  }, 900_000);
});
