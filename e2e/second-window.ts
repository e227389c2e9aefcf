// A second window of the program beside the one a test drives: its own copy of the program,
// started through a WebKitWebDriver of its own (one driver holds one session), on the same data
// folder.
import { spawn } from "node:child_process";
import type { WebDriver } from "selenium-webdriver";

import { settleMs, startApp, stopApp, type E2eEnvironment } from "./harness";
import { canConnect, freePort } from "./loopback";

/** Starts a second window; `stop` ends its session and its driver. */
export async function startSecondWindow(
  env: E2eEnvironment,
): Promise<{ driver: WebDriver; stop(): Promise<void> }> {
  const port = await freePort();
  const webDriver = spawn("WebKitWebDriver", ["--host=127.0.0.1", `--port=${port}`], {
    stdio: "ignore",
  });
  try {
    for (const end = Date.now() + settleMs; !(await canConnect(port));) {
      if (Date.now() > end) throw new Error("the second WebKitWebDriver never listened");
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    const driver = await startApp({ ...env, driverUrl: `http://127.0.0.1:${port}` }, [], {
      keepDrafts: true,
      alongside: true,
    });
    return {
      driver,
      stop: async () => {
        await stopApp(driver).finally(() => webDriver.kill());
      },
    };
  } catch (error) {
    webDriver.kill();
    throw error;
  }
}
