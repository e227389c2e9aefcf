// GTK's print dialog over the program's window, driven from outside as a user would: the page
// waits in window.print() while the dialog is open, so the driver cannot be asked meanwhile.
import { execFileSync } from "node:child_process";
import { existsSync, statSync } from "node:fs";

import { settleMs } from "./harness";

/** Waits, polling, until `done` says so, or fails naming `what`. */
export async function until(what: string, done: () => boolean, ms = settleMs): Promise<void> {
  const end = Date.now() + ms;
  while (!done()) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
}

/** The print dialogs on the screen, by window id. */
export function printDialogs(): string[] {
  try {
    return execFileSync("xdotool", ["search", "--onlyvisible", "--name", "^Print$"], {
      encoding: "utf8",
      stdio: ["ignore", "pipe", "ignore"],
    })
      .split("\n")
      .filter(Boolean);
  } catch {
    return [];
  }
}

/** The PDF the dialog prints, once its printer has written all of it. */
export async function waitForPrinted(printedPath: string): Promise<void> {
  let size = -1;
  await until("the printed PDF", () => {
    if (!existsSync(printedPath)) return false;
    const now = statSync(printedPath).size;
    const settled = now > 0 && now === size;
    size = now;
    if (!settled) return false;
    try {
      execFileSync("pdfinfo", [printedPath], { stdio: "ignore" });
      return true;
    } catch {
      return false;
    }
  });
}

/** Presses the dialog's Print button (its default) by key, as a user would, until it closes. */
export async function pressPrint(dialog: string): Promise<void> {
  await until("the print dialog to print", () => {
    if (!printDialogs().includes(dialog)) return true;
    try {
      // The button only takes the press once the dialog has found its printers.
      execFileSync("xdotool", ["windowfocus", "--sync", dialog]);
      execFileSync("xdotool", ["key", "--window", dialog, "--clearmodifiers", "Return"]);
    } catch {
      // The dialog closed between the look and the key.
    }
    return false;
  });
}
