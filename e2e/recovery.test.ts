// Nothing typed is lost in the real window when another window or program saves over the return,
// when the program is killed, or when its web process dies: a save over a changed file asks
// first, a recovery draft brings unsaved changes back after a crash, and a dead page is loaded
// again with its changes and can still be closed.
import { execFileSync, spawn, type ChildProcess } from "node:child_process";
import {
  existsSync,
  mkdirSync,
  readFileSync,
  readdirSync,
  readlinkSync,
  statSync,
  writeFileSync,
} from "node:fs";
import { join } from "node:path";
import { By, type WebDriver } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { draftRestoredNotice } from "../ui/workspace/document/recovery-text";

import {
  e2eEnvironment,
  invokeOk,
  recoveryFolder,
  settleMs,
  startApp,
  startFreshApp,
  stopApp,
  withTimeout,
} from "./harness";
import { closeByKey, titleBars } from "./desktop";
import { startSecondWindow } from "./second-window";
import {
  answerQuestion,
  loadFile,
  openTab,
  rawText,
  saveFile,
  sidebarButton,
  waitForBanner,
} from "./workspace-driver";

const env = e2eEnvironment();
const folder = join(env.scratchDir, "recovery");

let driver: WebDriver | null = null;
let windowManager: ChildProcess | null = null;

function app(): WebDriver {
  if (driver === null) throw new Error("the program is not running");
  return driver;
}

/** Every running process: its id, its parent's and its command line. */
function processes(): { pid: number; parent: number; command: string }[] {
  return readdirSync("/proc")
    .filter((entry) => /^\d+$/.test(entry))
    .flatMap((entry) => {
      try {
        // The parent is the fourth field, after the name in parentheses (which may hold spaces).
        const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
        const parent = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
        const command = readFileSync(`/proc/${entry}/cmdline`, "utf8").replaceAll("\0", " ");
        return [{ pid: Number(entry), parent, command }];
      } catch {
        return [];
      }
    });
}

/** The running copies of the program. */
function programPids(): number[] {
  return readdirSync("/proc")
    .filter((entry) => {
      try {
        return /^\d+$/.test(entry) && readlinkSync(`/proc/${entry}/exe`) === env.program;
      } catch {
        return false;
      }
    })
    .map(Number)
    .filter(isRunning);
}

/** The one running copy of the program. */
function programPid(): number {
  const pids = programPids();
  expect(pids).toHaveLength(1);
  return pids[0] ?? 0;
}

/** The web processes the program started, through the sandbox or not. */
function webProcesses(program: number): number[] {
  const all = processes();
  const descendants = new Set([program]);
  for (let grew = true; grew;) {
    grew = false;
    for (const entry of all) {
      if (descendants.has(entry.parent) && !descendants.has(entry.pid)) {
        descendants.add(entry.pid);
        grew = true;
      }
    }
  }
  return all
    .filter((entry) => descendants.has(entry.pid) && /WebKitWebProcess/.test(entry.command))
    .filter((entry) => !entry.command.startsWith("bwrap"))
    .map((entry) => entry.pid);
}

/** The draft files in the recovery folder. */
function draftFiles(): string[] {
  const recovery = recoveryFolder(env);
  if (!existsSync(recovery)) return [];
  return readdirSync(recovery)
    .map((id) => join(recovery, id, "draft.json"))
    .filter((file) => existsSync(file));
}

/** The texts of the drafts in the recovery folder. */
function draftTexts(): string[] {
  return draftFiles().map(
    (file) => (JSON.parse(readFileSync(file, "utf8")) as { content: string }).content,
  );
}

function isRunning(pid: number): boolean {
  try {
    return !readFileSync(`/proc/${pid}/stat`, "utf8").includes(") Z ");
  } catch {
    return false;
  }
}

/** Keeps a picture of the whole screen with the test run's files, for a person to look at. */
function writeScreenshot(name: string): void {
  execFileSync("import", ["-window", "root", join(env.scratchDir, name)]);
}

/** Waits for a condition seen from outside the page, asking again every quarter second. */
async function waitForCondition(what: string, condition: () => boolean): Promise<void> {
  for (const end = Date.now() + settleMs; !condition();) {
    if (Date.now() > end) throw new Error(`${what} never came`);
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
}

async function waitFor(what: string, condition: () => boolean | Promise<boolean>): Promise<void> {
  await app().wait(async () => condition(), settleMs, what);
}

/** Types `text` at the end of the first field and returns the whole return as it then reads. */
async function editFirstField(text: string): Promise<string> {
  await openTab(app(), "Fields");
  const box = await app().findElement(By.css(".tax-field input[type=text]"));
  await box.click();
  await box.sendKeys(text);
  return rawText(app());
}

/** Starts from a saved return at `path`, loaded, with one unsaved change whose text is given. */
async function editedReturn(path: string, change: string): Promise<string> {
  await saveFile(app(), path, "pasted");
  await loadFile(app(), path, "pasted");
  return editFirstField(change);
}

beforeAll(async () => {
  // A window manager turns Alt+F4 into the close request a desktop sends.
  windowManager = spawn("openbox", [], { stdio: "ignore" });
  mkdirSync(join(folder, "crash"), { recursive: true });
  driver = await startFreshApp(env);
  await waitForBanner(app(), "Loaded US 1040 template.");
});

afterAll(async () => {
  if (driver !== null) await stopApp(driver).catch(() => undefined);
  windowManager?.kill();
});

describe("a save over a return that changed on disk since it was opened", () => {
  it.each([
    ["Keep both", "federal.txt", "federal (2).txt"],
    ["Replace", "state.txt", "state.txt"],
  ])("asks first; %s", async (answer, name, savedName) => {
    const path = join(folder, name);
    const text = await editedReturn(path, "7");
    // Another window saves the file between the load and this save.
    const outside = "Title: US 1040 Individual Tax Return 2025\nL1 99 ; saved elsewhere\n";
    writeFileSync(path, outside);
    await (await sidebarButton(app(), "Save file")).click();
    expect(await answerQuestion(app(), answer)).toBe(`${name} changed on disk since you opened it`);
    const saved = join(folder, savedName);
    await waitForBanner(app(), `Saved ${saved}.`);
    expect(readFileSync(saved, "utf8")).toBe(text);
    if (saved !== path) expect(readFileSync(path, "utf8")).toBe(outside);
    // The title follows the banner in the next render.
    const title = `${savedName} \u2014 Quillix`;
    await app().wait(async () => (await app().getTitle()) === title, settleMs, `never ${title}`);
  });
});

describe("a crash of the program", () => {
  it("keeps unsaved changes as a draft, offered at the next start, and writes no file", async () => {
    const path = join(folder, "crash", "federal.txt");
    const text = await editedReturn(path, "42");
    const onDisk = readFileSync(path, "utf8");
    await waitFor("the draft", () => draftTexts().includes(text));
    const recovery = recoveryFolder(env);
    expect(statSync(recovery).mode & 0o777).toBe(0o700);

    // A second window, open meanwhile, neither offers nor lists the first one's live draft.
    const second = await startSecondWindow(env);
    try {
      await waitForBanner(second.driver, "Loaded US 1040 template.");
      expect(await invokeOk(second.driver, "list_drafts", {})).toEqual({ drafts: [] });
      expect(await second.driver.findElements(By.css('[role="alertdialog"]'))).toHaveLength(0);
    } finally {
      await second.stop();
    }
    await waitForCondition("the second window to end", () => programPids().length === 1);

    process.kill(programPid(), "SIGKILL");
    // The session's window is gone with the program; ending it only frees the driver.
    await withTimeout(app().quit(), settleMs, "ending the session").catch(() => undefined);
    driver = await startApp(env, [], { keepDrafts: true });
    expect(await answerQuestion(app(), "Restore")).toBe(
      "Quillix closed with unsaved changes to federal.txt",
    );
    await waitForBanner(app(), draftRestoredNotice("federal.txt"));
    expect(await rawText(app())).toBe(text);
    expect(await app().getTitle()).toBe("*federal.txt \u2014 Quillix");
    expect(readFileSync(path, "utf8")).toBe(onDisk);
    // The new window's draft holds the changes now; the one left behind is gone.
    await waitFor("one draft", () => draftTexts().length === 1);
    expect(draftTexts()).toEqual([text]);
  });
});

describe("a crash of the web process", () => {
  it("loads the page again with its unsaved changes, which the window then saves on closing", async () => {
    const text = await editFirstField("5");
    await waitFor("the draft", () => draftTexts().includes(text));
    const draft = draftFiles()[0] ?? "";
    const written = statSync(draft).mtimeMs;
    const program = programPid();
    const web = webProcesses(program);
    expect(web.length).toBeGreaterThan(0);
    for (const pid of web) process.kill(pid, "SIGKILL");
    // WebKit ends the driver's session with the page: from here on the window is seen from
    // outside, as a user sees it. The title is the page's own until the window loads it again.
    await waitForCondition("a new web process", () =>
      webProcesses(program).some((pid) => !web.includes(pid)),
    );
    await waitForCondition("the restored changes in the title bar", () =>
      titleBars().includes("*federal.txt \u2014 Quillix"),
    );
    // The page loaded again holds the unsaved text: it keeps it as its draft anew.
    await waitForCondition(
      "the draft written again",
      () => statSync(draft).mtimeMs > written && draftTexts().includes(text),
    );
    writeScreenshot("web-process-restarted.png");

    // The close question comes from the new page, its first button (Save) focused. Until it is
    // there, Enter reaches no control: nothing in the page has the focus.
    closeByKey();
    await waitForCondition("the close question", () => {
      execFileSync("xdotool", ["key", "--clearmodifiers", "Return"]);
      return titleBars().length === 0;
    });
    await waitForCondition("the program to end", () => !isRunning(program));
    expect(readFileSync(join(folder, "crash", "federal.txt"), "utf8")).toBe(text);
    expect(draftTexts()).toEqual([]);
  });
});
