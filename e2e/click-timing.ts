// The benchmarks' measure of a click in the real window, taken inside the page: from the click to
// the end of the first frame that shows its outcome, free of the driver's round trips.
import type { WebDriver } from "selenium-webdriver";
import { expect } from "vitest";

/**
 * Page script: clicks the button named arguments[0] once it is enabled and calls back with the
 * milliseconds to the task after the first frame whose banner matches arguments[1] and, unless
 * arguments[2] is "", whose every form of the return stands as arguments[2]; or with an error.
 */
const CLICK_UNTIL_SHOWN = `
  const [name, pattern, standing, done] = arguments;
  const button = [...document.querySelectorAll("button")].find((b) => b.textContent.trim() === name);
  if (!button) { done({ error: "no button " + name }); return; }
  const said = new RegExp(pattern);
  const banner = () => document.querySelector(".status-banner")?.textContent.trim() ?? "";
  const standingsShown = () => {
    if (standing === "") return true;
    const shown = [...document.querySelectorAll(".return-form__standing")];
    return shown.length > 0 && shown.every((line) => line.textContent === standing);
  };
  let start = 0;
  const check = () => {
    if (said.test(banner()) && standingsShown()) {
      setTimeout(() => done({ ms: performance.now() - start }), 0);
    } else if (performance.now() - start > 25000) {
      done({ error: "not shown within 25 s: " + banner() });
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

/**
 * Milliseconds from a click on the button `name` to the first frame whose banner matches
 * `banner` and, where `standing` is given, whose every form of the return stands so.
 */
export async function timeClick(
  driver: WebDriver,
  name: string,
  banner: string,
  standing = "",
): Promise<number> {
  const outcome = await driver.executeAsyncScript<{ ms?: number; error?: string }>(
    CLICK_UNTIL_SHOWN,
    name,
    banner,
    standing,
  );
  expect(outcome.error).toBeUndefined();
  return outcome.ms as number;
}
