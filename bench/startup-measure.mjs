// Measures start-up time and memory of window programs driven through WebKitWebDriver; run by
// bench/startup.sh, which starts Xvfb and the driver. Each program: name=path pairs in argv.
import { execFileSync } from "node:child_process";
import { readFileSync, readdirSync } from "node:fs";
import { Builder, Capabilities } from "selenium-webdriver";

const runs = Number(process.env.BENCH_RUNS ?? 5);
const driverUrl = process.env.BENCH_DRIVER_URL;
const driverPid = Number(process.env.BENCH_DRIVER_PID);
const clockTicks = Number(execFileSync("getconf", ["CLK_TCK"], { encoding: "utf8" }));

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

function statFields(pid) {
  const text = readFileSync(`/proc/${pid}/stat`, "utf8");
  const close = text.lastIndexOf(")");
  return { comm: text.slice(text.indexOf("(") + 1, close), rest: text.slice(close + 2).split(" ") };
}

// The wall-clock time, in ms since the epoch, at which process `pid` was started (10 ms steps).
function execEpochMs(pid) {
  const now = Date.now();
  const uptimeS = Number(readFileSync("/proc/uptime", "utf8").split(" ")[0]);
  const startTicks = Number(statFields(pid).rest[19]);
  return now - (uptimeS * 1000 - (startTicks * 1000) / clockTicks);
}

function descendants(root) {
  const children = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const ppid = Number(statFields(entry).rest[1]);
      children.set(ppid, [...(children.get(ppid) ?? []), Number(entry)]);
    } catch {
      // the process ended meanwhile
    }
  }
  const found = [root];
  for (let i = 0; i < found.length; i++) found.push(...(children.get(found[i]) ?? []));
  return found;
}

// Proportional set size in MiB, summed over the program and every process below it, by name.
function pssByProcess(root) {
  const byName = {};
  for (const pid of descendants(root)) {
    try {
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
      const kib = Number(/^Pss:\s+(\d+) kB/m.exec(rollup)?.[1] ?? 0);
      const name = statFields(pid).comm;
      byName[name] = (byName[name] ?? 0) + kib / 1024;
    } catch {
      // kernel threads or ended processes
    }
  }
  return byName;
}

// The mark the page sets once its first template is on screen; a page without it (the bare window)
// is timed to its first script.
const READY_MARK = "quillix:ready";

// A file the page fetched, by its name without the build's hash, or a mark of the page's own.
const stepName = (entry) =>
  entry.includes("/")
    ? `${entry
        .split("/")
        .pop()
        .replace(/-[\w-]{8}(\.\w+)$/, "$1")} fetched`
    : entry;

// The driver matches a program by the name it gives itself: "Quillix/old" names another build of
// Quillix.
async function measureOnce(name, binary) {
  const capabilities = new Capabilities({
    browserName: name.split("/")[0],
    "webkitgtk:browserOptions": { binary, args: ["--automation"] },
  });
  const driver = await Promise.race([
    new Builder().usingServer(driverUrl).withCapabilities(capabilities).build(),
    sleep(30_000).then(() => {
      throw new Error(`${name}: no session within 30 s`);
    }),
  ]);
  try {
    await driver.manage().setTimeouts({ pageLoad: 15_000, script: 15_000 });
    await driver.wait(
      async () => (await driver.executeScript("return document.readyState")) === "complete",
      15_000,
    );
    const pid = Number(
      execFileSync("pgrep", ["-P", String(driverPid), "-n"], { encoding: "utf8" }).trim(),
    );
    const probe = `
      const nav = performance.getEntriesByType("navigation")[0];
      const ready = performance.getEntriesByName(${JSON.stringify(READY_MARK)})[0];
      return { origin: performance.timeOrigin,
               loaded: nav ? nav.domContentLoadedEventEnd : null,
               first: typeof window.firstScript === "number" ? window.firstScript : null,
               ready: ready ? ready.startTime : null,
               painted: performance.getEntriesByName("first-contentful-paint")[0]?.startTime ?? null,
               hasRoot: document.getElementById("root") !== null,
               steps: [...performance.getEntriesByType("resource").map((e) => [e.name, e.responseEnd]),
                       ...performance.getEntriesByType("mark").map((e) => [e.name, e.startTime])] };`;
    let timing = await driver.executeScript(probe);
    if (timing.hasRoot) {
      // Our page: wait for its first template.
      await driver.wait(
        async () => (timing = await driver.executeScript(probe)).ready !== null,
        15_000,
      );
    }
    const exec = execEpochMs(pid);
    await sleep(2000); // let the page settle before reading memory
    // The first paint comes after the first script, so read it again once the page has settled.
    const { painted, steps } = await driver.executeScript(probe);
    const pss = pssByProcess(pid);
    const readyAt = timing.ready ?? timing.first ?? timing.loaded;
    return {
      readyMs: timing.origin + readyAt - exec,
      originMs: timing.origin - exec,
      scriptsDoneMs: timing.origin + timing.loaded - exec,
      paintedMs: painted === null ? null : timing.origin + painted - exec,
      steps: Object.fromEntries(steps.map(([step, at]) => [stepName(step), at])),
      pss,
      totalPss: Object.values(pss).reduce((a, b) => a + b, 0),
    };
  } finally {
    await driver.quit();
    await sleep(500);
  }
}

// Runs alternate between the programs, so a slow spell of the machine falls on both.
const programs = process.argv.slice(2).map((pair) => {
  const [name, binary] = pair.split("=");
  return { name, binary, results: [] };
});
for (let i = 0; i < runs; i++) {
  for (const program of programs)
    program.results.push(await measureOnce(program.name, program.binary));
}
const fixed = (value, digits = 0) => value.toFixed(digits);
for (const { name, binary, results } of programs) {
  const processes = Object.keys(results[0].pss).sort();
  console.log(`\n${name} (${binary}), ${runs} runs`);
  console.log(
    `  exec to first template on screen (or first script), ms: median ${fixed(median(results.map((r) => r.readyMs)))}` +
      ` (runs: ${results.map((r) => fixed(r.readyMs)).join(", ")})`,
  );
  console.log(
    `  exec to the page's time origin, ms: median ${fixed(median(results.map((r) => r.originMs)))}`,
  );
  console.log(
    `  exec to DOMContentLoaded end, ms: median ${fixed(median(results.map((r) => r.scriptsDoneMs)))}`,
  );
  const painted = results.map((r) => r.paintedMs).filter((ms) => ms !== null);
  if (painted.length > 0) {
    console.log(
      `  exec to first contentful paint, ms: median ${fixed(median(painted))}` +
        ` (runs: ${painted.map((ms) => fixed(ms)).join(", ")})`,
    );
  }
  const steps = [...new Set(results.flatMap((r) => Object.keys(r.steps)))];
  const stepAt = (step) =>
    median(results.map((r) => r.steps[step]).filter((ms) => ms !== undefined));
  if (steps.length > 0) {
    const inOrder = steps.sort((a, b) => stepAt(a) - stepAt(b));
    console.log(
      `  in the page, ms after its time origin (medians): ${inOrder.map((step) => `${step} ${fixed(stepAt(step))}`).join(", ")}`,
    );
  }
  console.log(
    `  total PSS, MiB: median ${fixed(median(results.map((r) => r.totalPss)), 1)}` +
      ` (runs: ${results.map((r) => fixed(r.totalPss, 1)).join(", ")})`,
  );
  for (const proc of processes) {
    console.log(`    ${proc}: ${fixed(median(results.map((r) => r.pss[proc] ?? 0)), 1)}`);
  }
}
// Every program against the last one, the bare window.
const bare = programs[programs.length - 1];
for (const ours of programs.slice(0, -1)) {
  const ratio = (pick) => fixed(median(ours.results.map(pick)) / median(bare.results.map(pick)), 2);
  const startUp = ratio((r) => r.readyMs);
  const pss = ratio((r) => r.totalPss);
  console.log(`\n${ours.name} / ${bare.name}: start-up ${startUp}x, PSS ${pss}x`);
}
