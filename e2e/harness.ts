// Session helpers for the real-window tests: each session starts the real program through
// WebKitWebDriver (see scripts/e2e.sh for the environment it sets up).
import { execFileSync } from "node:child_process";
import { existsSync, readFileSync, rmSync } from "node:fs";
import { join } from "node:path";

import { Builder, Capabilities, type WebDriver } from "selenium-webdriver";

/** Where the program and the driver are, as scripts/e2e.sh exports them. */
export interface E2eEnvironment {
  program: string;
  driverUrl: string;
  /** The per-run data folder the program stores its web data under. */
  dataHome: string;
  /** A per-run scratch folder for test files. */
  scratchDir: string;
}

/** Reads the environment that scripts/e2e.sh exports; throws when a test runs outside it. */
export function e2eEnvironment(): E2eEnvironment {
  const read = (name: string): string => {
    const value = process.env[name];
    if (!value)
      throw new Error(`${name} is not set: run the real-window tests with scripts/e2e.sh`);
    return value;
  };
  return {
    program: read("QUILLIX_E2E_PROGRAM"),
    driverUrl: read("QUILLIX_E2E_DRIVER_URL"),
    dataHome: read("XDG_DATA_HOME"),
    scratchDir: read("QUILLIX_E2E_SCRATCH"),
  };
}

/** The origin the program serves its page from. */
export const appOrigin = "quillix://localhost/";

// Waits end as soon as their condition holds, so they are sized for the worst case: on a loaded
// two-core machine, starting the program and its web view has taken over 15 seconds.
const sessionTimeoutMs = 60_000;
const pageLoadTimeoutMs = 60_000;
const scriptTimeoutMs = 30_000;

/** How long a test waits for the window to show something before it fails. */
export const settleMs = 45_000;

/** Rejects with a clear message when `promise` does not settle within `ms`. */
export async function withTimeout<T>(promise: Promise<T>, ms: number, what: string): Promise<T> {
  let timer: NodeJS.Timeout | undefined;
  const timeout = new Promise<never>((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what} did not finish within ${ms} ms`)), ms);
  });
  try {
    return await Promise.race([promise, timeout]);
  } finally {
    clearTimeout(timer);
  }
}

/** Where the program keeps its recovery drafts of unsaved returns. */
export function recoveryFolder(env: E2eEnvironment = e2eEnvironment()): string {
  return join(env.dataHome, "quillix", "recovery");
}

/**
 * Starts the program in a new session and waits until its page has loaded. A session ended with
 * unsaved changes leaves a recovery draft, which the next start would offer: it is removed first,
 * unless `keepDrafts` asks for the start that offers it. A start `alongside` a running copy (a
 * second window, through a driver of its own) does not wait for that copy to end.
 */
export async function startApp(
  env: E2eEnvironment = e2eEnvironment(),
  programArgs: readonly string[] = [],
  { keepDrafts = false, alongside = false }: { keepDrafts?: boolean; alongside?: boolean } = {},
): Promise<WebDriver> {
  if (!keepDrafts) {
    await waitUntilGone(env.program);
    rmSync(recoveryFolder(env), { recursive: true, force: true });
  }
  const capabilities = new Capabilities({
    browserName: "Quillix",
    "webkitgtk:browserOptions": { binary: env.program, args: ["--automation", ...programArgs] },
  });
  const driver = await newSession(env, capabilities, alongside).catch((error: unknown) => {
    // The driver never answers when the program it started ends before it connects; one more
    // start tells such a one-off from a program that cannot start, and the log keeps the first.
    console.warn(`${String(error)}, starting once more\n${startDiagnostics(env.program)}`);
    return newSession(env, capabilities, alongside).catch((again: unknown) => {
      throw new Error(`${String(again)}\n${startDiagnostics(env.program)}`);
    });
  });
  await driver.manage().setTimeouts({ pageLoad: pageLoadTimeoutMs, script: scriptTimeoutMs });
  await waitForPage(driver);
  return driver;
}

/** Starts one session, once the copies of the program from earlier sessions have ended. */
async function newSession(
  env: E2eEnvironment,
  capabilities: Capabilities,
  alongside: boolean,
): Promise<WebDriver> {
  // A program still closing from the last session shares the data folder with the new one.
  if (!alongside) await waitUntilGone(env.program);
  return withTimeout(
    new Builder().usingServer(env.driverUrl).withCapabilities(capabilities).build(),
    sessionTimeoutMs,
    "Starting a WebDriver session",
  );
}

/** The command lines of the running processes of `program`. */
function runningCopies(program: string): string[] {
  const table = execFileSync("ps", ["-eo", "pid=,args="], { encoding: "utf8" });
  return table
    .split("\n")
    .map((line) => line.trim())
    .filter((line) => line.split(/\s+/)[1] === program);
}

/** Waits up to ten seconds for the copies of `program` from earlier sessions to end. */
async function waitUntilGone(program: string): Promise<void> {
  for (let waited = 0; waited < 10_000 && runningCopies(program).length > 0; waited += 100) {
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

/** What a session that did not start leaves to go by: the program's copies and the driver's log. */
function startDiagnostics(program: string): string {
  const logPath = process.env.QUILLIX_E2E_DRIVER_LOG ?? "";
  const log = logPath !== "" && existsSync(logPath) ? readFileSync(logPath, "utf8") : "";
  const copies = runningCopies(program);
  return [
    `running copies of the program: ${copies.length === 0 ? "none" : copies.join("; ")}`,
    `last lines of the driver's log (with the program's own output):`,
    ...log.split("\n").slice(-40),
  ].join("\n");
}

/** Waits until the window shows a fully loaded page of the app's own origin. */
export async function waitForPage(driver: WebDriver): Promise<void> {
  await driver.wait(
    async () => {
      const url = await driver.getCurrentUrl();
      if (!url.startsWith(appOrigin)) return false;
      return (await driver.executeScript("return document.readyState")) === "complete";
    },
    pageLoadTimeoutMs,
    "the app's page did not load",
  );
}

/** What a first start leaves stored: the default settings and no wizard answers. */
const FIRST_START = `
  const stored = Object.keys(localStorage);
  return stored.every((key) =>
    (key === "quillix.preferences.v1" &&
      localStorage.getItem(key) ===
        '{"otsRoot":"__bundled__","selectedFormId":"us-1040","savePath":"","loadPath":""}') ||
    (key === "quillix.taxWizardAnswers.v1" && localStorage.getItem(key) === "{}"));`;

/**
 * Starts the program as on a first start: when an earlier file of the run left stored settings,
 * answers or results, they are cleared and the program started again until a start finds none
 * (the web view writes its storage to disk a moment after a change, so one clear may not stick).
 */
export async function startFreshApp(env: E2eEnvironment = e2eEnvironment()): Promise<WebDriver> {
  let driver = await startApp(env);
  try {
    for (let attempt = 0; attempt < 4; attempt += 1) {
      await waitForStart(driver);
      if (await driver.executeScript<boolean>(FIRST_START)) return driver;
      await driver.executeScript("localStorage.clear()");
      await new Promise((resolve) => setTimeout(resolve, 2000));
      driver = await restartApp(driver);
    }
  } catch (error) {
    // A session left open would keep the driver from starting the next file's.
    await stopApp(driver).catch(() => undefined);
    throw error;
  }
  await stopApp(driver).catch(() => undefined);
  throw new Error("stored settings stayed after four clears");
}

/** Waits until the page has read its first template, or reported why it could not. */
async function waitForStart(driver: WebDriver): Promise<void> {
  await driver.wait(
    async () =>
      driver.executeScript<boolean>(
        'const banner = document.querySelector(".status-banner"); return banner !== null && banner.textContent !== "";',
      ),
    settleMs,
    "the page never showed its first banner",
  );
}

/** Ends the session, which closes the window and so ends the program. */
export async function stopApp(driver: WebDriver): Promise<void> {
  await withTimeout(driver.quit(), sessionTimeoutMs, "Ending the WebDriver session");
}

/**
 * Ends the program, if it was started, with its stored settings cleared: the next test file of
 * the run starts as a first start.
 */
export async function stopAfterClearing(driver: WebDriver | undefined): Promise<void> {
  if (!driver) return;
  await driver.executeScript("localStorage.clear()");
  await stopApp(driver);
}

/** Closes the program and starts it again on the same data folder. */
export async function restartApp(driver: WebDriver): Promise<WebDriver> {
  await stopApp(driver);
  return startApp();
}

/** The outcome of one bridge call as the page saw it. */
export type InvokeOutcome =
  { ok: true; value: unknown } | { ok: false; error: unknown; errorType: string };

/** Calls `window.quillix.invoke(command, args)` in the page and reports how its promise settled. */
export async function invoke(
  driver: WebDriver,
  command: string,
  args: unknown,
): Promise<InvokeOutcome> {
  return driver.executeAsyncScript<InvokeOutcome>(
    `const [command, args, done] = arguments;
     Promise.resolve()
       .then(() => window.quillix.invoke(command, args))
       .then(
         (value) => done({ ok: true, value }),
         (error) => done({ ok: false, error: error instanceof Error ? "Error: " + error.message : error, errorType: typeof error }),
       );`,
    command,
    args,
  );
}

/** Calls a command and returns its answer; throws with the error text when it fails. */
export async function invokeOk(
  driver: WebDriver,
  command: string,
  args: unknown,
): Promise<unknown> {
  const outcome = await invoke(driver, command, args);
  if (!outcome.ok) throw new Error(`${command} failed: ${String(outcome.error)}`);
  return outcome.value;
}

/** Calls a command that must fail and returns its error text, which must be a plain string. */
export async function invokeError(
  driver: WebDriver,
  command: string,
  args: unknown,
): Promise<string> {
  const outcome = await invoke(driver, command, args);
  if (outcome.ok) throw new Error(`${command} succeeded with ${JSON.stringify(outcome.value)}`);
  if (outcome.errorType !== "string") {
    throw new Error(`${command} rejected with a ${outcome.errorType}: ${String(outcome.error)}`);
  }
  return outcome.error as string;
}
