// Run by bench/compute-all.sh only: a benchmark, not a test. It times, in the real window, a
// "Compute all" click on the household's return of seven forms until every form's standing is
// painted, against the same solver runs made by hand, start to exit, one after another.
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import type { WebDriver } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { summaryLine } from "../bench/typing.measure";
import { e2eEnvironment, stopApp } from "./harness";
import { computeByHand, writeHousehold } from "./household";
import { openReturnFolderAt, startOnOtsFolder } from "./workspace-driver";

const env = e2eEnvironment();
const otsFolder = process.env.QUILLIX_E2E_OTS ?? "";
const chooserScript = process.env.QUILLIX_CHOOSER_SCRIPT ?? "";
const scratch = process.env.QUILLIX_E2E_SCRATCH ?? "";
const runs = 9;

let driver: WebDriver;

/**
 * Page script: clicks "Compute all" and calls back with the milliseconds from the click to the end
 * of the first frame that shows every form computed and the banner that says so, or an error.
 */
const COMPUTE_ALL_IN_PAGE = `
  const done = arguments[0];
  const button = [...document.querySelectorAll("button")].find((b) => b.textContent.trim() === "Compute all");
  if (!button) { done({ error: "no Compute all button" }); return; }
  const shown = () => {
    const banner = document.querySelector(".status-banner");
    const standings = [...document.querySelectorAll(".return-form__standing")];
    return banner !== null && /^Computed all/.test(banner.textContent.trim()) &&
      standings.length > 0 && standings.every((standing) => standing.textContent === "Computed");
  };
  const start = performance.now();
  button.click();
  const check = () => {
    if (shown()) {
      setTimeout(() => done({ ms: performance.now() - start }), 0);
    } else if (performance.now() - start > 20000) {
      done({ error: "not computed within 20 s: " + document.querySelector(".status-banner")?.textContent });
    } else {
      requestAnimationFrame(check);
    }
  };
  requestAnimationFrame(check);
`;

const line = (name: string, times: readonly number[]) => summaryLine(name, times, 44);

describe.runIf(process.env.QUILLIX_COMPUTE_ALL_BENCH && otsFolder !== "")(
  "Compute all speed",
  () => {
    beforeAll(async () => {
      driver = await startOnOtsFolder(env, otsFolder);
    });

    afterAll(async () => {
      if (!driver) return;
      await driver.executeScript("localStorage.clear()");
      await stopApp(driver);
    });

    it("computes the household's return, click to every standing painted", async () => {
      const folder = join(scratch, "bench household");
      mkdirSync(folder, { recursive: true });
      writeHousehold(otsFolder, folder);
      await openReturnFolderAt(driver, chooserScript, folder, 7);
      const clicks: number[] = [];
      const solvers: number[] = [];
      for (let run = 0; run < runs; run += 1) {
        const outcome = await driver.executeAsyncScript<{ ms?: number; error?: string }>(
          COMPUTE_ALL_IN_PAGE,
        );
        expect(outcome.error).toBeUndefined();
        clicks.push(outcome.ms as number);
        let alone = 0;
        computeByHand(
          otsFolder,
          join(scratch, "bench by hand"),
          undefined,
          (each) => (alone += each),
        );
        solvers.push(alone);
      }
      const overhead = clicks.map((click, index) => click - (solvers[index] as number));
      console.log(
        [
          `Compute all, ${runs} runs of the household's 7 forms (8 solver runs each):`,
          line("click to every standing painted", clicks),
          line("the same solver runs by hand, summed", solvers),
          line("the difference", overhead),
        ].join("\n"),
      );
    });
  },
);
