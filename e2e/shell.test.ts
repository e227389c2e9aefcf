// The real program's window, embedded page, command bridge, storage and navigation rules.
import { execFileSync, spawn } from "node:child_process";
import {
  chmodSync,
  existsSync,
  mkdirSync,
  readFileSync,
  readdirSync,
  readlinkSync,
  statSync,
  writeFileSync,
} from "node:fs";
import { dirname, join } from "node:path";
import type { WebDriver } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import {
  appOrigin,
  e2eEnvironment,
  invoke,
  invokeError,
  invokeOk,
  restartApp,
  settleMs,
  startFreshApp,
  stopApp,
} from "./harness";
import { canConnect, freePort } from "./loopback";
import { waitForBanner } from "./workspace-driver";

const env = e2eEnvironment();
const openedLinks = join(env.scratchDir, "opened-links.txt");

// A stand-in for the system browser that records each address it is asked to open.
function installFakeBrowser(): void {
  const script = join(env.scratchDir, "fake-browser.sh");
  writeFileSync(script, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${openedLinks}'\n`);
  chmodSync(script, 0o755);
  const applications = join(env.dataHome, "applications");
  mkdirSync(applications, { recursive: true });
  writeFileSync(
    join(applications, "quillix-test-browser.desktop"),
    [
      "[Desktop Entry]",
      "Type=Application",
      "Name=Test browser",
      `Exec=${script} %u`,
      "MimeType=x-scheme-handler/https;",
      "",
    ].join("\n"),
  );
  const configHome = process.env.XDG_CONFIG_HOME ?? join(process.env.HOME ?? "", ".config");
  mkdirSync(configHome, { recursive: true });
  writeFileSync(
    join(configHome, "mimeapps.list"),
    "[Default Applications]\nx-scheme-handler/https=quillix-test-browser.desktop\n",
  );
}

function openedSoFar(): string[] {
  return existsSync(openedLinks)
    ? readFileSync(openedLinks, "utf8").split("\n").filter(Boolean)
    : [];
}

async function waitFor(check: () => boolean, ms: number): Promise<boolean> {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    if (check()) return true;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  return check();
}

// Process ids of running copies of the program.
function programPids(): number[] {
  return readdirSync("/proc")
    .filter((entry) => /^\d+$/.test(entry))
    .filter((entry) => {
      try {
        return readlinkSync(`/proc/${entry}/exe`) === env.program;
      } catch {
        return false;
      }
    })
    .map(Number);
}

let driver: WebDriver;

beforeAll(async () => {
  installFakeBrowser();
  driver = await startFreshApp(env);
});

afterAll(async () => {
  if (driver) await stopApp(driver);
});

describe("main window", () => {
  it("is titled Quillix with a 1280 by 860 content area and a 960 by 680 minimum", async () => {
    const inner = await driver.executeScript<[number, number]>(
      "return [window.innerWidth, window.innerHeight]",
    );
    expect(inner).toEqual([1280, 860]);
    const ids = execFileSync("xdotool", ["search", "--name", "^Quillix$"], { encoding: "utf8" })
      .split("\n")
      .filter(Boolean);
    expect(ids.length).toBeGreaterThan(0);
    const props = ids.map((id) =>
      execFileSync("xprop", ["-id", id, "WM_NAME", "WM_NORMAL_HINTS", "WM_WINDOW_ROLE"], {
        encoding: "utf8",
      }),
    );
    const window = props.find((text) => text.includes("minimum size"));
    expect(window).toBeDefined();
    expect(window).toMatch(/^WM_NAME\(\w+\) = "Quillix"$/m);
    expect(window).toContain("minimum size: 960 by 680");
    expect(window).toContain('WM_WINDOW_ROLE(STRING) = "main"');
    expect(window).not.toContain("maximum size");
  });
});

describe("embedded page", () => {
  it("is served from the app's origin with its script typed as JavaScript", async () => {
    expect(await driver.getCurrentUrl()).toMatch(/^quillix:\/\/localhost\//);
    const page = await driver.executeAsyncScript<{
      secure: boolean;
      script: string | null;
      style: string | null;
      scriptType: string | null;
      styleType: string | null;
      fallback: string;
      index: string;
      fallbackType: string | null;
    }>(`const done = arguments[arguments.length - 1];
      (async () => {
        const script = document.querySelector('script[type="module"]');
        const style = document.querySelector('link[rel="stylesheet"]');
        const head = async (url) => (await fetch(url)).headers.get("content-type");
        const fallbackResponse = await fetch("/no/such/page");
        done({
          secure: window.isSecureContext,
          script: script && script.getAttribute("src"),
          style: style && style.getAttribute("href"),
          scriptType: script && (await head(script.src)),
          styleType: style && (await head(style.href)),
          fallback: await fallbackResponse.text(),
          fallbackType: fallbackResponse.headers.get("content-type"),
          index: await (await fetch("/index.html")).text(),
        });
      })().catch((error) => done({ error: String(error) }));`);
    expect(page.secure).toBe(true);
    expect(page.script).toMatch(/^\/assets\/[^/]+\.js$/);
    expect(page.style).toMatch(/^\/assets\/[^/]+\.css$/);
    expect(page.scriptType).toBe("text/javascript");
    expect(page.styleType).toBe("text/css");
    expect(page.index).toContain("<title>Quillix</title>");
    expect(page.fallback).toBe(page.index);
    expect(page.fallbackType).toBe("text/html");
  });

  it("sets its text in Inter, which comes with the page and has loaded", async () => {
    const fonts = await driver.executeScript<{
      used: string;
      faces: { family: string; status: string }[];
      drawn: boolean;
    }>(
      `return {
         used: getComputedStyle(document.body).fontFamily,
         faces: [...document.fonts].map((face) => ({ family: face.family, status: face.status })),
         drawn: document.fonts.check('650 13px Inter', "Quillix"),
       };`,
    );
    expect(fonts.used).toMatch(/^Inter, ui-sans-serif, .*sans-serif$/);
    expect(fonts.faces).toEqual([{ family: "Inter", status: "loaded" }]);
    expect(fonts.drawn).toBe(true);
  });

  it("comes back, with its bridge, when the view loads it again", async () => {
    expect(await driver.executeScript("return location.href")).toBe(
      "quillix://localhost/index.html",
    );
    await driver.navigate().refresh();
    await waitForBanner(driver, "Loaded US 1040 template.");
    expect(await driver.executeScript("return location.href")).toBe(
      "quillix://localhost/index.html",
    );
  });
});

describe("command bridge", () => {
  const bundledTemplate = join(
    dirname(env.program),
    "vendor/opentaxsolver/2025/tax_form_files/US_1040/US_1040_template.txt",
  );

  it("answers read_template with the bundled template and fails on a mistyped argument", async () => {
    const answer = await invokeOk(driver, "read_template", {
      otsRoot: "__bundled__",
      templatePath: "tax_form_files/US_1040/US_1040_template.txt",
    });
    expect(answer).toEqual({ content: readFileSync(bundledTemplate, "utf8") });
    const error = await invokeError(driver, "read_template", {
      otsRoot: "__bundled__",
      templatePath: 5,
    });
    expect(error).toContain("templatePath");
    expect(error).toContain("read_template");
  });

  it("writes and reads back a text file, and fails on a missing one", async () => {
    const path = join(env.scratchDir, "return.txt");
    const content = "Title: Zürich ✓\nL1a 1,234.00 ; { wages }\n";
    expect(await invokeOk(driver, "write_text_file", { path, content })).toEqual({ path });
    expect(readFileSync(path, "utf8")).toBe(content);
    expect(await invokeOk(driver, "read_text_file", { path })).toEqual({ content });

    const missing = join(env.scratchDir, "missing.txt");
    expect(await invokeError(driver, "read_text_file", { path: missing })).toMatch(
      new RegExp(`^Could not read file ${missing}: .+`),
    );
    const unwritable = join(env.scratchDir, "no-such-folder", "out.txt");
    expect(await invokeError(driver, "write_text_file", { path: unwritable, content })).toMatch(
      new RegExp(`^Could not write file ${unwritable}: .+`),
    );
    expect(existsSync(unwritable)).toBe(false);
  });

  it("runs run_solver's checks before any solver starts", async () => {
    const args = { otsRoot: "__bundled__", solverName: "taxsolve_US_1040_2025", content: "x" };
    expect(await invokeError(driver, "run_solver", { ...args, inputFileName: "" })).toBe(
      "Input file name is required.",
    );
    expect(await invokeError(driver, "run_solver", {})).toContain("otsRoot");
  });

  it("rejects an unknown command with a plain text naming it", async () => {
    expect(await invokeError(driver, "read_templat", {})).toBe("command read_templat not found");
    expect(await invokeError(driver, "Read_Template", {})).toBe("command Read_Template not found");
  });

  it("rejects malformed requests with a clear text", async () => {
    expect(await invokeError(driver, "read_text_file", "notes.txt")).toBe(
      "Malformed command request: the arguments of command read_text_file are not an object.",
    );
    expect(await invokeError(driver, "read_text_file", undefined)).toBe(
      "Malformed command request: the arguments of command read_text_file are not an object.",
    );
    expect(await invokeError(driver, 42 as unknown as string, {})).toBe(
      "Malformed command request: the command name is not a string.",
    );
  });

  it("cannot be replaced by the page", async () => {
    const replaced = await driver.executeScript<boolean>(
      `try { window.quillix = { invoke: () => Promise.resolve("fake") }; } catch (e) {}
       return window.quillix.invoke.toString().includes("fake");`,
    );
    expect(replaced).toBe(false);
    const outcome = await invoke(driver, "read_templat", {});
    expect(outcome.ok).toBe(false);
  });
});

describe("navigation", () => {
  it("never leaves the app for another address", async () => {
    await driver.executeScript('window.location.href = "https://example.org/away";');
    await new Promise((resolve) => setTimeout(resolve, 1500));
    expect(await driver.getCurrentUrl()).toMatch(/^quillix:\/\/localhost\//);
    expect(openedSoFar()).not.toContain("https://example.org/away");
  });

  it("opens clicked https links in the system browser, not in the window", async () => {
    const before = openedSoFar().length;
    for (const [id, target] of [
      ["same-window", "_self"],
      ["new-window", "_blank"],
    ] as const) {
      await driver.executeScript(
        `const a = document.createElement("a");
         a.id = arguments[0]; a.href = "https://example.org/" + arguments[0]; a.target = arguments[1];
         a.textContent = "link " + arguments[0];
         a.style = "position:fixed;left:10px;top:10px;z-index:99999;font-size:40px;background:#fff";
         document.body.appendChild(a);`,
        id,
        target,
      );
      await driver.findElement({ id }).click();
      await driver.executeScript("document.getElementById(arguments[0]).remove()", id);
    }
    const opened = await waitFor(() => openedSoFar().length >= before + 2, settleMs);
    expect(opened).toBe(true);
    expect(openedSoFar().slice(before)).toEqual([
      "https://example.org/same-window",
      "https://example.org/new-window",
    ]);
    expect(await driver.getCurrentUrl()).toMatch(/^quillix:\/\/localhost\//);
    expect((await driver.getAllWindowHandles()).length).toBe(1);
  });
});

describe("storage", () => {
  it("keeps a stored value across a restart", async () => {
    const value = `kept-${Date.now()}`;
    await driver.executeScript("localStorage.setItem('quillix.e2e.v1', arguments[0])", value);
    const before = programPids();
    expect(before.length).toBe(1);
    driver = await restartApp(driver);
    // Closing the window ended the first program.
    expect(await waitFor(() => programPids().every((pid) => !before.includes(pid)), settleMs)).toBe(
      true,
    );
    expect(await driver.getCurrentUrl()).toMatch(new RegExp(`^${appOrigin}`));
    expect(await driver.executeScript("return localStorage.getItem('quillix.e2e.v1')")).toBe(value);
    expect(existsSync(join(env.dataHome, "quillix"))).toBe(true);
    // What the view keeps there (folders, returns' paths, the checklist's answers) is this
    // user's alone.
    const cacheHome = process.env.XDG_CACHE_HOME ?? "";
    expect(cacheHome).not.toBe("");
    for (const folder of [join(env.dataHome, "quillix"), join(cacheHome, "quillix")]) {
      expect((statSync(folder).mode & 0o777).toString(8), folder).toBe("700");
    }
  });
});

describe("inspector", () => {
  it("opens no inspector port outside automation, even when asked to", async () => {
    const port = await freePort();
    const home = join(env.scratchDir, "inspector-run");
    const child = spawn(env.program, [], {
      env: {
        ...process.env,
        WEBKIT_INSPECTOR_SERVER: `127.0.0.1:${port}`,
        XDG_DATA_HOME: join(home, "data"),
        XDG_CACHE_HOME: join(home, "cache"),
      },
      stdio: "ignore",
    });
    try {
      // Asked again and again rather than with --sync: a window that goes away while xdotool
      // walks the tree (another session's, say) makes one search fail with BadWindow.
      const shown = await waitFor(() => {
        try {
          return (
            execFileSync("xdotool", ["search", "--onlyvisible", "--pid", String(child.pid)], {
              encoding: "utf8",
              stdio: ["ignore", "pipe", "ignore"],
            }).trim() !== ""
          );
        } catch {
          return false;
        }
      }, settleMs);
      expect(shown).toBe(true);
      // WebKit opens the port while it starts; give it ample time to have done so.
      await new Promise((resolve) => setTimeout(resolve, 2000));
      expect(child.exitCode).toBeNull();
      expect(await canConnect(port)).toBe(false);
    } finally {
      child.kill();
    }
  });
});
