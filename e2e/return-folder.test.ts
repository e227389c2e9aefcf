// A household's whole return in the real window, with a real OpenTaxSolver folder: the release's
// Schedule C, Schedule SE, Form 8889, Form 8995, Form 8812, US 1040 and Oregon 40 examples in one
// return folder, the values that flow between them left blank. "Compute all" must give every form
// the results the solvers give when run by hand in order with those values typed in.
import { execFileSync } from "node:child_process";
import { existsSync, readFileSync, rmSync } from "node:fs";
import { join } from "node:path";
import { By, type WebDriver, type WebElement } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import {
  e2eEnvironment,
  restartApp,
  settleMs,
  startApp,
  stopApp,
  stopAfterClearing,
} from "./harness";
import {
  openReturnFolderAt,
  openTab,
  sidebarButton,
  typeInto,
  waitForBanner,
  clickInView,
  pictureBothSizes,
  startOnOtsFolder,
} from "./workspace-driver";
import {
  HOUSEHOLD,
  amounts,
  computeByHand,
  escaped,
  result,
  setValue,
  writeHousehold,
} from "./household";
import { pressPrint, printDialogs, until, waitForPrinted } from "./print-dialog";

const env = e2eEnvironment();
const otsFolder = process.env.QUILLIX_E2E_OTS ?? "";
const chooserScript = process.env.QUILLIX_CHOOSER_SCRIPT ?? "";
const scratch = process.env.QUILLIX_E2E_SCRATCH ?? "";
const screenshotDir = process.env.QUILLIX_SCREENSHOT_DIR ?? "";
const printedPath = process.env.QUILLIX_PRINT_TO_FILE ?? "";
const ready = otsFolder !== "" && chooserScript !== "" && scratch !== "" && printedPath !== "";
if (!ready) {
  console.warn(
    "QUILLIX_OTS_FOLDER names no OpenTaxSolver 2025 folder: the whole return in the real window is skipped",
  );
}

let driver: WebDriver;
let folder: string;

/** Each form of the return's list with what it says of where it stands. */
async function standings(): Promise<Record<string, string>> {
  return driver.executeScript<Record<string, string>>(
    `return Object.fromEntries([...document.querySelectorAll(".return-form")].map((line) => [
       line.querySelector(".return-form__title").textContent,
       line.querySelector(".return-form__standing").textContent,
     ]));`,
  );
}

async function formLine(title: string) {
  return driver.findElement(
    By.xpath(`//button[contains(@class,"return-form")][span[normalize-space()="${title}"]]`),
  );
}

/** Clicks an element once it is in the middle of its scrolling box, clear of the sidebar's foot. */
const click = (element: WebElement) => clickInView(driver, element);

async function openForm(title: string, file: string): Promise<void> {
  await click(await formLine(title));
  // Another form's file also says that its form is chosen now.
  await waitForBanner(driver, new RegExp(`^Loaded .*${escaped(file)}\\.( .*)?$`));
}

async function computeAll(): Promise<void> {
  await click(await sidebarButton(driver, "Compute all"));
  await waitForBanner(driver, /^Computed all 7 forms of the return in \d+ runs\.$/);
}

/** Every form's kept results agree, amount by amount, with those computed by hand. */
function expectSameAsByHand(byHand: Map<string, string>): void {
  for (const form of HOUSEHOLD) {
    const kept = readFileSync(join(folder, form.file.replace(/\.txt$/, "_out.txt")), "utf8");
    expect(amounts(kept), form.title).toEqual(amounts(byHand.get(form.title) ?? ""));
  }
}

// The IRS's attachment sequence numbers of the forms of the household's return, 1A read as 1.5.
const ATTACHMENT_SEQUENCE: Record<string, number> = {
  "Schedule 1": 1,
  "Schedule 1-A": 1.5,
  "Schedule 2": 2,
  "Schedule 3": 3,
  "Schedule A": 7,
  "Schedule B": 8,
  "Schedule C": 9,
  "Schedule D": 12,
  "Form 8949": 12.5,
  "Schedule SE": 17,
  "Form 6251": 32,
  "Schedule 8812": 47,
  "Form 8889": 52,
  "Form 8995": 55,
};

// Which filled PDF of the return each part of a packet comes from.
const SOURCE_FILE: Record<string, string> = {
  "Schedule C": "US_1040Sched_C_2025_out.pdf",
  "Schedule SE": "US_1040_Sched_SE_2025_out.pdf",
  "Schedule 8812": "Form_8812_2025_out.pdf",
  "Form 8889": "HSA_Form_8889_2025_out.pdf",
  "Form 8995": "Form_8995_2025_out.pdf",
  "Form OR-40": "OR_40_2025_out.pdf",
  "Schedule OR-ASC": "OR_40_2025_out.pdf",
};

/** Each page's text as poppler's pdftotext reads it. */
function pageTexts(path: string): string[] {
  // The PDF tool's pages name a graphics state they lack, which poppler reports on standard error.
  return execFileSync("pdftotext", ["-layout", path, "-"], {
    encoding: "utf8",
    stdio: ["ignore", "pipe", "ignore"],
  })
    .split("\f")
    .slice(0, -1);
}

interface PacketContents {
  path: string;
  pageCount: number;
  pages: string[];
  /** "How to file", its lines trimmed of their bullets. */
  first: string;
  parts: { name: string; first: number; last: number }[];
}

/** What a packet holds, by pdfinfo and by its How to file page. */
function packetContents(path: string): PacketContents {
  const info = execFileSync("pdfinfo", [path], { encoding: "utf8" });
  const pageCount = Number(/^Pages:\s+(\d+)$/m.exec(info)?.[1]);
  const pages = pageTexts(path);
  const first = (pages[0] ?? "")
    .split("\n")
    .map((line) => line.replace(/^\s*\u2022?\s*/, "").trimEnd())
    .filter((line) => line !== "")
    .join("\n");
  const parts = [...first.matchAll(/^(.+?): pages? (\d+)(?:-(\d+))?$/gm)].map((match) => ({
    name: match[1] as string,
    first: Number(match[2]),
    last: Number(match[3] ?? match[2]),
  }));
  return { path, pageCount, pages, first, parts };
}

/** Every page after How to file is, in order, a page of its form's filled PDF; none is missing. */
function expectPagesOfTheirForms(packet: PacketContents): void {
  expect(packet.pages).toHaveLength(packet.pageCount);
  expect(packet.parts[packet.parts.length - 1]?.last).toBe(packet.pageCount);
  let next = 2;
  for (const part of packet.parts) {
    expect(part.first, part.name).toBe(next);
    next = part.last + 1;
    const source = pageTexts(join(folder, SOURCE_FILE[part.name] ?? "US_1040_2025_out.pdf"));
    let from = 0;
    for (let page = part.first; page <= part.last; page += 1) {
      const found = source.indexOf(packet.pages[page - 1] as string, from);
      expect(found, `${part.name}, page ${page} of ${packet.path}`).toBeGreaterThanOrEqual(from);
      from = found + 1;
    }
  }
}

const picture = (name: string, shown: WebElement | null = null) =>
  pictureBothSizes(driver, screenshotDir, name, shown);

describe.runIf(ready)("the whole return in the real window", () => {
  beforeAll(async () => {
    folder = join(scratch, "household 2025");
    driver = await startOnOtsFolder(env, otsFolder);
  });

  afterAll(async () => {
    await stopAfterClearing(driver);
  });

  it("computes every form of the return with one click, as the solvers do by hand", async () => {
    const byHand = computeByHand(otsFolder, join(scratch, "by hand"));
    writeHousehold(otsFolder, folder);
    await openReturnFolderAt(driver, chooserScript, folder, 7);
    await computeAll();
    expectSameAsByHand(byHand);
    expect(Object.values(await standings())).toEqual(Array(7).fill("Computed"));
    // No figure was typed by hand: every carried value stands in its field, the open 1040's too.
    const federal = readFileSync(join(folder, "US_1040_2025.txt"), "utf8");
    const profit = result(byHand.get("Schedule C") ?? "", "L31");
    expect(federal).toMatch(new RegExp(`^S1_3\\s+${escaped(profit)} ;`, "m"));
    expect(readFileSync(join(folder, "OR_40_2025.txt"), "utf8")).toContain(
      `${folder}/US_1040_2025_out.txt`,
    );
    await openTab(driver, "Fields");
    const carried = await driver.findElement(
      By.css('.tax-field[data-field-key="S1_3"] .tax-field__carried-text'),
    );
    expect(await carried.getText()).toMatch(/^From Schedule C, line 31: [\d,.-]+$/);
    await picture("return-carried-field", carried);
  });

  it("checks the whole return, each finding one click from its field", async () => {
    await openTab(driver, "Results");
    const findings = await driver.executeScript<string[]>(
      `return [...document.querySelectorAll(".review-list .review-finding__text")].map((text) =>
         text.lastChild?.textContent ?? "");`,
    );
    // Most serious first: the example's routing number fails its check digit.
    expect(findings[0]).toBe(
      "US 1040 gives the routing number as 123456789, whose check digit fails: copy it again from a check.",
    );
    // The examples were made for other filers than the 1040's: their names are flagged, kept.
    expect(findings).toContain(
      "HSA Form 8889, YourSocSec#: holds 123-45-6789 where US 1040 gives 409-31-7804.",
    );
    await picture("check-the-return", await driver.findElement(By.css(".review-list")));
    const first = await driver.findElement(By.css(".review-list li button"));
    await click(first);
    await driver.wait(
      async () =>
        driver.executeScript<boolean>(
          'return document.activeElement?.closest(".tax-field")?.dataset.fieldKey === "L35b:";',
        ),
      settleMs,
      "the routing number's field did not take the focus",
    );
  });

  it("fills out every computed form's pages beside its file in one click", async () => {
    await click(await sidebarButton(driver, "Fill out all forms"));
    await waitForBanner(
      driver,
      "Filled out the forms of US 1040, Schedule C, Schedule SE, Form 8812, Form 8995, HSA Form 8889 and Oregon 40, each beside its file.",
    );
    for (const form of HOUSEHOLD) {
      // A whole PDF: its header first and its end-of-file mark last.
      const pdf = readFileSync(join(folder, form.file.replace(/\.txt$/, "_out.pdf")));
      expect(pdf.subarray(0, 5).toString("latin1"), form.title).toBe("%PDF-");
      expect(pdf.subarray(-32).toString("latin1"), form.title).toContain("%%EOF");
    }
    expect(Object.values(await standings())).toEqual(Array(7).fill("Computed"));
  });

  it("makes one packet per place the return is mailed to, How to file first, the forms in filing order", async () => {
    await click(await sidebarButton(driver, "Make the packet"));
    await waitForBanner(
      driver,
      /^Made the packets to mail beside the return's files: federal_packet\.pdf \(\d+ pages\) and oregon_packet\.pdf \(\d+ pages\)\. Each begins with "How to file"\.$/,
    );
    const federal = packetContents(join(folder, "federal_packet.pdf"));
    expect(federal.first).toMatch(/^How to file\nYour 2025 federal return, /);
    expect(federal.first).toContain(
      "Not in this packet: Schedule A is shown for your information only.",
    );
    // The 1040 first, then its schedules and forms by their attachment sequence numbers.
    expect(federal.parts[0]?.name).toBe("Form 1040");
    const sequences = federal.parts.slice(1).map((part) => ATTACHMENT_SEQUENCE[part.name] ?? NaN);
    expect(sequences).toEqual([...sequences].sort((a, b) => a - b));
    for (const name of ["Schedule C", "Schedule SE", "Schedule 8812", "Form 8889", "Form 8995"]) {
      expect(federal.parts.map((part) => part.name)).toContain(name);
    }
    expect(federal.parts.map((part) => part.name)).not.toContain("Schedule A");
    expectPagesOfTheirForms(federal);
    const oregon = packetContents(join(folder, "oregon_packet.pdf"));
    expect(oregon.first).toMatch(/^How to file\nYour 2025 Oregon return, /);
    expect(oregon.parts[0]).toEqual({ name: "Form OR-40", first: 2, last: 9 });
    expect(oregon.parts.map((part) => part.name)).not.toContain("Schedule OR-A");
    expectPagesOfTheirForms(oregon);
    if (screenshotDir !== "") {
      execFileSync("pdftoppm", [
        "-png",
        "-r",
        "60",
        "-f",
        "1",
        "-l",
        "1",
        "-singlefile",
        join(folder, "federal_packet.pdf"),
        join(screenshotDir, "how-to-file"),
      ]);
    }
  });

  it("prints the packets through the system's print dialog, every page of both", async () => {
    rmSync(printedPath, { force: true });
    await click(await sidebarButton(driver, "Print the packet…"));
    await until("the print dialog", () => printDialogs().length > 0);
    await pressPrint(printDialogs()[0] ?? "");
    await waitForPrinted(printedPath);
    await waitForBanner(driver, "");
    const pages = (path: string) =>
      Number(/^Pages:\s+(\d+)$/m.exec(execFileSync("pdfinfo", [path], { encoding: "utf8" }))?.[1]);
    expect(pages(printedPath)).toBe(
      pages(join(folder, "federal_packet.pdf")) + pages(join(folder, "oregon_packet.pdf")),
    );
  });

  it("marks the forms downstream out of date as soon as a Schedule C expense changes", async () => {
    await openForm("Schedule C", "US_1040Sched_C_2025.txt");
    await openTab(driver, "Fields");
    const box = await driver.findElement(By.css('.tax-field[data-field-key="L8"] input'));
    await driver.executeScript("arguments[0].scrollIntoView({ block: 'center' })", box);
    await typeInto(box, "950");
    await driver.wait(
      async () => (await standings())["Schedule SE"] === "Out of date: Schedule C changed",
      settleMs,
      "Schedule SE was not marked out of date",
    );
    const shown = await standings();
    for (const title of ["Schedule C", "Schedule SE", "US 1040", "Form 8995", "Oregon 40"]) {
      expect(shown[title], title).toBe("Out of date: Schedule C changed");
    }
    await picture("return-out-of-date", box);
    const byHand = computeByHand(otsFolder, join(scratch, "by hand, changed"), (text) =>
      setValue(text, "L8", "950"),
    );
    await computeAll();
    expectSameAsByHand(byHand);
  });

  it("keeps a value typed into a carried field through Compute all, and offers the source's", async () => {
    await openForm("US 1040", "US_1040_2025.txt");
    await openTab(driver, "Fields");
    const box = await driver.findElement(By.css('.tax-field[data-field-key="S1_13"] input'));
    await driver.executeScript("arguments[0].scrollIntoView({ block: 'center' })", box);
    await typeInto(box, "999");
    await computeAll();
    expect(readFileSync(join(folder, "US_1040_2025.txt"), "utf8")).toMatch(/^S1_13\s+999\b/m);
    const card = await driver.findElement(By.css('.tax-field[data-field-key="S1_13"]'));
    expect(await card.findElement(By.css(".tax-field__carried-text")).getText()).toMatch(
      /^HSA Form 8889, line 13 gives [\d,.]+$/,
    );
    expect(await card.findElement(By.css("button.tax-field__carry")).getText()).toMatch(
      /^Use [\d,.]+ from HSA Form 8889$/,
    );
  });

  it("reopens the return folder where the filer left off, and opens one named on the command line", async () => {
    driver = await restartApp(driver);
    await waitForBanner(driver, `Opened the return folder ${folder}: 7 forms.`);
    expect(await (await formLine("US 1040")).getAttribute("aria-current")).toBe("true");
    await stopApp(driver);
    driver = await startApp(env, [folder]);
    await waitForBanner(driver, `Opened the return folder ${folder}: 7 forms.`);
    expect(Object.keys(await standings())).toHaveLength(7);
    await picture("this-return");
  });
});

// The examples' copies must not outlive the run on a shared machine.
afterAll(() => {
  if (ready && existsSync(join(scratch, "by hand")))
    rmSync(join(scratch, "by hand"), { recursive: true });
});
