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

async function measureOnce(name, binary) {
  const capabilities = new Capabilities({
    browserName: name,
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
    const timing = await driver.executeScript(`
      const nav = performance.getEntriesByType("navigation")[0];
      const marks = performance.timing;
      const since = (at) => (at > 0 ? at - performance.timeOrigin : null);
      return { origin: performance.timeOrigin,
               interactive: nav ? nav.domInteractive : since(marks.domInteractive),
               loaded: nav ? nav.domContentLoadedEventEnd : since(marks.domContentLoadedEventEnd),
               first: typeof window.firstScript === "number" ? window.firstScript : null };`);
    const exec = execEpochMs(pid);
    await sleep(2000); // let the page settle before reading memory
    const pss = pssByProcess(pid);
    return {
      firstScriptMs: timing.origin + (timing.first ?? timing.interactive) - exec,
      scriptsDoneMs: timing.origin + timing.loaded - exec,
      pss,
      totalPss: Object.values(pss).reduce((a, b) => a + b, 0),
    };
  } finally {
    await driver.quit();
    await sleep(500);
  }
}

for (const pair of process.argv.slice(2)) {
  const [name, binary] = pair.split("=");
  const results = [];
  for (let i = 0; i < runs; i++) results.push(await measureOnce(name, binary));
  const processes = Object.keys(results[0].pss).sort();
  console.log(`\n${name} (${binary}), ${runs} runs`);
  console.log(
    `  exec to first script, ms: median ${median(results.map((r) => r.firstScriptMs)).toFixed(0)}` +
      ` (runs: ${results.map((r) => r.firstScriptMs.toFixed(0)).join(", ")})`,
  );
  console.log(
    `  exec to DOMContentLoaded end, ms: median ${median(results.map((r) => r.scriptsDoneMs)).toFixed(0)}`,
  );
  console.log(`  total PSS, MiB: median ${median(results.map((r) => r.totalPss)).toFixed(1)}`);
  for (const proc of processes) {
    console.log(`    ${proc}: ${median(results.map((r) => r.pss[proc] ?? 0)).toFixed(1)}`);
  }
}
