// Automated accessibility check of the four views in the real web view.
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { By, until, type WebDriver } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { e2eEnvironment, settleMs, startFreshApp, stopApp } from "./harness";

const axeSource = readFileSync(
  createRequire(import.meta.url).resolve("axe-core/axe.min.js"),
  "utf8",
);

interface Finding {
  id: string;
  impact: string | null;
  help: string;
  targets: string[];
}

let driver: WebDriver;

beforeAll(async () => {
  driver = await startFreshApp(e2eEnvironment());
  await driver.wait(until.elementLocated(By.css(".status-banner")), settleMs);
  await driver.executeScript(axeSource);
});

afterAll(async () => {
  if (driver) await stopApp(driver);
});

/**
 * Serious and critical findings of axe on the page once it has settled: a view just left behind
 * stays in the tab order for a moment (beneath the shown one, and already hidden from assistive
 * technology), which axe would report.
 */
async function seriousFindings(): Promise<Finding[]> {
  await driver.wait(
    async () =>
      (await driver.findElements(By.css('.kept-view[aria-hidden="true"]:not([inert])'))).length ===
      0,
    settleMs,
  );
  const findings = await driver.executeAsyncScript<Finding[] | { error: string }>(
    `const done = arguments[arguments.length - 1];
     axe.run(document, { resultTypes: ["violations"] }).then(
       (result) => done(result.violations.map((v) => ({
         id: v.id, impact: v.impact, help: v.help,
         targets: v.nodes.map((node) => node.target.join(" ")),
       }))),
       (error) => done({ error: String(error) }),
     );`,
  );
  if (!Array.isArray(findings)) throw new Error(`axe failed: ${findings.error}`);
  return findings.filter(
    (finding) => finding.impact === "serious" || finding.impact === "critical",
  );
}

describe("accessibility", () => {
  it.each(["Wizard", "Fields", "Raw", "Results"])(
    "finds nothing serious on the %s tab",
    async (name) => {
      if (name === "Results") {
        // Check the view with a real result in it, not just its empty state.
        await driver
          .findElement(By.xpath('//aside//button[normalize-space()="Compute tax"]'))
          .click();
        await driver.wait(until.elementLocated(By.css(".result-meta")), settleMs);
      } else {
        await driver
          .findElement(By.xpath(`//*[@role="tablist"]//button[normalize-space()="${name}"]`))
          .click();
      }
      expect(await seriousFindings()).toEqual([]);
    },
  );
});
