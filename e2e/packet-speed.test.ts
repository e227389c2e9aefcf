// Run by bench/packet.sh only: a benchmark, not a test. It times, in the real window, "Make the
// packet" on the household's computed return of seven forms, click to the banner that names the
// packets, against "Fill out all forms" on the same return, in alternating runs.
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import type { WebDriver } from "selenium-webdriver";
import { afterAll, beforeAll, describe, it } from "vitest";

import { summaryLine } from "../bench/typing.measure";
import { timeClick } from "./click-timing";
import { e2eEnvironment, stopAfterClearing } from "./harness";
import { writeHousehold } from "./household";
import { openReturnFolderAt, startOnOtsFolder } from "./workspace-driver";

const env = e2eEnvironment();
const otsFolder = process.env.QUILLIX_E2E_OTS ?? "";
const chooserScript = process.env.QUILLIX_CHOOSER_SCRIPT ?? "";
const scratch = process.env.QUILLIX_E2E_SCRATCH ?? "";
const runs = 9;

let driver: WebDriver;

const line = (name: string, times: readonly number[]) => summaryLine(name, times, 44);

describe.runIf(process.env.QUILLIX_PACKET_BENCH && otsFolder !== "")(
  "Make the packet speed",
  () => {
    beforeAll(async () => {
      driver = await startOnOtsFolder(env, otsFolder);
    });

    afterAll(async () => {
      await stopAfterClearing(driver);
    });

    it("makes the household's packets, against filling its forms alone", async () => {
      const folder = join(scratch, "bench household");
      mkdirSync(folder, { recursive: true });
      writeHousehold(otsFolder, folder);
      await openReturnFolderAt(driver, chooserScript, folder, 7);
      await timeClick(driver, "Compute all", "^Computed all 7 forms");
      // The first packet loads the PDF library; the runs time the packets after it.
      await timeClick(driver, "Make the packet", "^Made the packets");
      const fills: number[] = [];
      const packets: number[] = [];
      for (let run = 0; run < runs; run += 1) {
        fills.push(await timeClick(driver, "Fill out all forms", "^Filled out the forms of "));
        packets.push(await timeClick(driver, "Make the packet", "^Made the packets"));
      }
      console.log(
        [
          `Make the packet, ${runs} runs on the household's 7 computed forms (2 packets):`,
          line("Fill out all forms, click to banner", fills),
          line("Make the packet, click to banner", packets),
        ].join("\n"),
      );
    });
  },
);
