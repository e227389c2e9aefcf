// Run by bench/compute-all.sh only: a benchmark, not a test. It times, in the real window, a
// "Compute all" click on the household's return of seven forms until every form's standing is
// painted, against the same solver runs made by hand, start to exit, one after another.
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import type { WebDriver } from "selenium-webdriver";
import { afterAll, beforeAll, describe, it } from "vitest";

import { summaryLine } from "../bench/typing.measure";
import { timeClick } from "./click-timing";
import { e2eEnvironment, stopAfterClearing } from "./harness";
import { computeByHand, writeHousehold } from "./household";
import { openReturnFolderAt, startOnOtsFolder } from "./workspace-driver";

const env = e2eEnvironment();
const otsFolder = process.env.QUILLIX_E2E_OTS ?? "";
const chooserScript = process.env.QUILLIX_CHOOSER_SCRIPT ?? "";
const scratch = process.env.QUILLIX_E2E_SCRATCH ?? "";
const runs = 9;

let driver: WebDriver;

const line = (name: string, times: readonly number[]) => summaryLine(name, times, 44);

describe.runIf(process.env.QUILLIX_COMPUTE_ALL_BENCH && otsFolder !== "")(
  "Compute all speed",
  () => {
    beforeAll(async () => {
      driver = await startOnOtsFolder(env, otsFolder);
    });

    afterAll(async () => {
      await stopAfterClearing(driver);
    });

    it("computes the household's return, click to every standing painted", async () => {
      const folder = join(scratch, "bench household");
      mkdirSync(folder, { recursive: true });
      writeHousehold(otsFolder, folder);
      await openReturnFolderAt(driver, chooserScript, folder, 7);
      const clicks: number[] = [];
      const solvers: number[] = [];
      for (let run = 0; run < runs; run += 1) {
        clicks.push(await timeClick(driver, "Compute all", "^Computed all", "Computed"));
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
