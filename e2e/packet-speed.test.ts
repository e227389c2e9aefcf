// Run by bench/packet.sh only: a benchmark, not a test. It times, in the real window, "Make the
// packet" on the household's computed return of seven forms, click to the banner that names the
// packets, against "Fill out all forms" on the same return, in alternating runs.
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import type { WebDriver } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { summaryLine } from "../bench/typing.measure";
import { e2eEnvironment, stopApp } from "./harness";
import { writeHousehold } from "./household";
import { openReturnFolderAt, startOnOtsFolder } from "./workspace-driver";

const env = e2eEnvironment();
const otsFolder = process.env.QUILLIX_E2E_OTS ?? "";
const chooserScript = process.env.QUILLIX_CHOOSER_SCRIPT ?? "";
const scratch = process.env.QUILLIX_E2E_SCRATCH ?? "";
const runs = 9;

let driver: WebDriver;

/**
 * Page script: clicks the sidebar button named arguments[0] once it is enabled and calls back with
 * the milliseconds from the click to the first frame whose banner matches arguments[1], or an
 * error.
 */
const CLICK_UNTIL_BANNER = `
  const [name, pattern, done] = arguments;
  const button = [...document.querySelectorAll("button")].find((b) => b.textContent.trim() === name);
  if (!button) { done({ error: "no button " + name }); return; }
  const said = new RegExp(pattern);
  const banner = () => document.querySelector(".status-banner")?.textContent.trim() ?? "";
  let start = 0;
  const check = () => {
    if (said.test(banner())) {
      setTimeout(() => done({ ms: performance.now() - start }), 0);
    } else if (performance.now() - start > 25000) {
      done({ error: "no banner within 25 s: " + banner() });
    } else {
      requestAnimationFrame(check);
    }
  };
  // The button is enabled again a moment after the banner of the action before it.
  const click = () => {
    if (button.disabled) { requestAnimationFrame(click); return; }
    start = performance.now();
    button.click();
    requestAnimationFrame(check);
  };
  click();
`;

async function timeClick(name: string, banner: string): Promise<number> {
  const outcome = await driver.executeAsyncScript<{ ms?: number; error?: string }>(
    CLICK_UNTIL_BANNER,
    name,
    banner,
  );
  expect(outcome.error).toBeUndefined();
  return outcome.ms as number;
}

const line = (name: string, times: readonly number[]) => summaryLine(name, times, 44);

describe.runIf(process.env.QUILLIX_PACKET_BENCH && otsFolder !== "")(
  "Make the packet speed",
  () => {
    beforeAll(async () => {
      driver = await startOnOtsFolder(env, otsFolder);
    });

    afterAll(async () => {
      if (!driver) return;
      await driver.executeScript("localStorage.clear()");
      await stopApp(driver);
    });

    it("makes the household's packets, against filling its forms alone", async () => {
      const folder = join(scratch, "bench household");
      mkdirSync(folder, { recursive: true });
      writeHousehold(otsFolder, folder);
      await openReturnFolderAt(driver, chooserScript, folder, 7);
      await timeClick("Compute all", "^Computed all 7 forms");
      // The first packet loads the PDF library; the runs time the packets after it.
      await timeClick("Make the packet", "^Made the packets");
      const fills: number[] = [];
      const packets: number[] = [];
      for (let run = 0; run < runs; run += 1) {
        fills.push(await timeClick("Fill out all forms", "^Filled out the forms of "));
        packets.push(await timeClick("Make the packet", "^Made the packets"));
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
