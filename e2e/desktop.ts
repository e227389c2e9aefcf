// The program's window as the desktop sees it, from outside the page: its title bars, and the
// close request a window manager sends.
import { execFileSync } from "node:child_process";

/** The names of the program's windows as the X server knows them. */
export function titleBars(): string[] {
  try {
    const ids = execFileSync("xdotool", ["search", "--onlyvisible", "--name", "Quillix"], {
      encoding: "utf8",
      stdio: ["ignore", "pipe", "ignore"],
    });
    return ids
      .split("\n")
      .filter(Boolean)
      .map((id) => execFileSync("xdotool", ["getwindowname", id], { encoding: "utf8" }).trim());
  } catch {
    return [];
  }
}

/** Presses Alt+F4 over the program's window, which a running window manager (openbox) turns
 * into the close request a desktop sends. */
export function closeByKey(): void {
  const id = execFileSync("xdotool", ["search", "--onlyvisible", "--name", "Quillix"], {
    encoding: "utf8",
  })
    .split("\n")
    .filter(Boolean)[0];
  execFileSync("xdotool", ["windowactivate", "--sync", id ?? ""]);
  execFileSync("xdotool", ["key", "--clearmodifiers", "alt+F4"]);
}
