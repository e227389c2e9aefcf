// @vitest-environment jsdom
import { screen, waitFor, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";

import { FORM_CATALOG } from "../../catalog";
import { readReturnRecord } from "../../tax-return";
import { sent, type FakeBridge } from "../../test/fake-bridge";
import { WINDOW_START, renderWorkspace } from "../../test/render-workspace";
import { solverRun } from "../../test/solver-run";

// A return folder on a fake disk, computed by fake solvers that print what the real ones would
// from the values they are given: enough to follow values from form to form.

const FOLDER = "/home/ann/2025";

const TEMPLATES: Record<string, string> = {
  "us-1040": [
    "Title:  US Federal 1040 Tax Form - 2025",
    "Status  Single  { Single, Married/Joint }",
    "S1_3   ;  { Business income/loss. (Sched C) }",
    "S1_15  ;  { Deductable part of self-employment tax. }",
    "S2_4   ;  { Self-employment tax. Sched SE }",
    "Your1stName:",
    "YourLastName:",
    "Spouse1stName:",
    "SpouseLastName:",
    "Dependents  0  { Number of Dependents }",
    "",
  ].join("\n"),
  "us-1040-sched-c": [
    "Title: US 1040 Schedule C - 2025",
    "YourName:",
    "L1   ;  { Gross receipts }",
    "L28  ;  { Total expenses }",
    "",
  ].join("\n"),
  "us-1040-sched-se": ["Title: US 1040 Schedule SE - 2025", "L2  ;  { Net profit }", ""].join("\n"),
  "or-40": [
    "Title: Oregon Form OR-40 - 2025",
    "FileName1040:  { File-name of Form 1040 output file. }",
    "L5  ;",
    "",
  ].join("\n"),
};

const idOfTemplate = new Map(FORM_CATALOG.map((form) => [form.templatePath, form.id]));
const idOfSolver = new Map(FORM_CATALOG.map((form) => [form.solverName, form.id]));

/** The value of `key` in a fake return's text, as a number (0 for none). */
function amount(text: string, key: string): number {
  const found = new RegExp(`^${key}[ \\t]+([-\\d.]+)`, "m").exec(text);
  return found === null ? 0 : Number(found[1]);
}

/** The results each fake solver prints for a return's text. */
const SOLVERS: Record<string, (text: string) => string> = {
  "us-1040-sched-c": (text) =>
    `L31 = ${(amount(text, "L1") - amount(text, "L28")).toFixed(2)}  Net Profit (loss)\n`,
  "us-1040-sched-se": (text) => {
    const tax = amount(text, "L2") * 0.153;
    return `L12 = ${tax.toFixed(2)}\nL13 = ${(tax / 2).toFixed(2)}\n`;
  },
  "us-1040": (text) =>
    `L11a = ${(amount(text, "S1_3") - amount(text, "S1_15")).toFixed(2)}\nL24 = ${amount(text, "S2_4").toFixed(2)}\n`,
  "or-40": (text) => {
    // The rest of the line is the name, as Oregon's solver reads it; a comment is no part of it.
    const named = (/^FileName1040:[ \t]*(\S.*)$/m.exec(text)?.[1] ?? "").replace(/\s*\{.*$/, "");
    if (named !== `${FOLDER}/US_1040_2025_out.txt`)
      throw new Error(`not the 1040 results: ${named}`);
    return "L7 = 100\n";
  },
};

interface FakeDisk {
  files: Map<string, string>;
  runs: string[];
  /** Forms whose solver fails. */
  failing: Set<string>;
}

function prepareFolder(bridge: FakeBridge, disk: FakeDisk): void {
  let clock = 1_000;
  const times = new Map<string, number>();
  const write = (path: string, content: string) => {
    disk.files.set(path, content);
    clock += 10;
    times.set(path, clock);
  };
  for (const [path, content] of disk.files) write(path, content);
  bridge.answer("window_start", { ...WINDOW_START, startFile: FOLDER });
  bridge.answerWith("file_exists", ({ path }) =>
    path === FOLDER
      ? { exists: true, modified: 1, folder: true }
      : { exists: disk.files.has(path as string), modified: times.get(path as string) ?? null },
  );
  bridge.answerWith("read_template", ({ templatePath }) => ({
    content: TEMPLATES[idOfTemplate.get(templatePath as string) ?? ""] ?? "Title: Other\n",
  }));
  bridge.answerWith("list_folder", ({ path: folder }) => ({
    entries: [...disk.files.keys()]
      .filter((path) => path.startsWith(`${folder as string}/`))
      .map((path) => path.slice((folder as string).length + 1))
      .filter((name) => !name.startsWith(".") && !name.includes("/"))
      .map((name) => `${folder as string}/${name}`)
      .sort()
      .map((path) => ({
        name: path.slice(path.lastIndexOf("/") + 1),
        modified: times.get(path) ?? 0,
        modifiedNs: `${times.get(path) ?? 0}000000`,
        size: disk.files.get(path)?.length ?? 0,
      })),
  }));
  bridge.answerWith("read_text_file", ({ path }) => {
    const content = disk.files.get(path as string);
    if (content === undefined) throw `No such file: ${path as string}`;
    return { content };
  });
  bridge.answerWith("write_text_file", ({ path, content }) => {
    write(path as string, content as string);
    return { path };
  });
  bridge.answerWith("keep_results", ({ returnPath, content }) => {
    const path = (returnPath as string).replace(/\.txt$/, "_out.txt");
    write(path, content as string);
    return { path };
  });
  bridge.answerWith("run_solver", ({ solverName, content }) => {
    const formId = idOfSolver.get(solverName as string) as string;
    disk.runs.push(formId);
    if (disk.failing.has(formId)) {
      return solverRun({ status_code: 1, stdout: "ERROR: Could not read line L2.\n" });
    }
    return solverRun({ output_text: SOLVERS[formId]?.(content as string) ?? "" });
  });
}

function household(): FakeDisk {
  const files = new Map<string, string>([
    [
      `${FOLDER}/US_1040_2025.txt`,
      (TEMPLATES["us-1040"] as string)
        .replace("Your1stName:", "Your1stName: Ann")
        .replace("YourLastName:", "YourLastName: Lee"),
    ],
    [
      `${FOLDER}/US_1040Sched_C_2025.txt`,
      (TEMPLATES["us-1040-sched-c"] as string)
        .replace("L1   ;", "L1  50000 ;")
        .replace("L28  ;", "L28  20000 ;"),
    ],
    [`${FOLDER}/Schedule SE.txt`, TEMPLATES["us-1040-sched-se"] as string],
    [`${FOLDER}/OR_40_2025.txt`, TEMPLATES["or-40"] as string],
    [`${FOLDER}/notes.txt`, "Not a return\n"],
  ]);
  return { files, runs: [], failing: new Set() };
}

async function openHousehold(disk: FakeDisk, stored: Record<string, string> = {}) {
  const rendered = await renderWorkspace({
    stored,
    prepare: (bridge) => prepareFolder(bridge, disk),
  });
  await screen.findByText(`Opened the return folder ${FOLDER}: 4 forms.`);
  return rendered;
}

/** The household, 12,345 typed into the 1040's line for Schedule C's profit, computed once. */
async function computedWithTypedProfit() {
  const disk = household();
  const path = `${FOLDER}/US_1040_2025.txt`;
  disk.files.set(path, (disk.files.get(path) as string).replace("S1_3   ;", "S1_3   12345 ;"));
  const { user } = await openHousehold(disk);
  await user.click(screen.getByRole("button", { name: "Compute all" }));
  await screen.findByText(/^Computed all 4 forms/);
  return { user };
}

function formLine(title: string): HTMLElement {
  const list = screen.getByRole("list", { name: "The return's forms" });
  return within(list).getByRole("button", { name: new RegExp(`^${title}`) });
}

describe("the return folder", () => {
  it("opens a folder named at start, lists its forms by title line or name, and opens the 1040", async () => {
    const disk = household();
    await openHousehold(disk);
    const list = screen.getByRole("list", { name: "The return's forms" });
    expect(
      within(list)
        .getAllByRole("button")
        .map((button) => button.textContent),
    ).toEqual([
      "US 1040Not computed",
      "Schedule CNot computed",
      "Schedule SENot started",
      "Oregon 40Not started",
    ]);
    expect(formLine("US 1040")).toHaveAttribute("aria-current", "true");
    await waitFor(() => expect(document.title).toBe("US_1040_2025.txt \u2014 Quillix"));
  });

  it("reads the folder when it opens, not over and over while the window is idle", async () => {
    const disk = household();
    const { bridge } = await openHousehold(disk);
    await waitFor(() => expect(document.title).toBe("US_1040_2025.txt \u2014 Quillix"));
    const reads = () => bridge.calls.filter((call) => call.command === "list_folder").length;
    const settled = reads();
    // A reading of the folder that asked for the next would go on while the window is idle.
    await new Promise((resolve) => setTimeout(resolve, 300));
    expect(reads()).toBe(settled);
  });

  it("computes every form in order, carrying values, and keeps the record in the folder", async () => {
    const disk = household();
    const { user } = await openHousehold(disk);
    await user.click(screen.getByRole("button", { name: "Compute all" }));
    await screen.findByText("Computed all 4 forms of the return in 4 runs.");
    expect(disk.runs).toEqual(["us-1040-sched-c", "us-1040-sched-se", "us-1040", "or-40"]);
    // Schedule SE took Schedule C's profit; Oregon reads the 1040's results by their full name.
    expect(disk.files.get(`${FOLDER}/Schedule SE.txt`)).toContain("L2  30000.00 ;");
    expect(disk.files.get(`${FOLDER}/OR_40_2025.txt`)).toContain(
      `FileName1040:  ${FOLDER}/US_1040_2025_out.txt { File-name`,
    );
    // The 1040's name went into Schedule C, and its own figures came from C and SE.
    expect(disk.files.get(`${FOLDER}/US_1040Sched_C_2025.txt`)).toMatch(/^YourName:\s+Ann Lee$/m);
    expect(disk.files.get(`${FOLDER}/US_1040_2025_out.txt`)).toBe(
      "L11a = 27705.00\nL24 = 4590.00\n",
    );
    for (const title of ["US 1040", "Schedule C", "Schedule SE", "Oregon 40"]) {
      expect(formLine(title)).toHaveTextContent("Computed");
    }
    const record = readReturnRecord(disk.files.get(`${FOLDER}/.quillix-return.json`) ?? "");
    expect(record.forms["US_1040_2025.txt"]?.lastCarried).toEqual({
      S1_3: "30000.00",
      S1_15: "2295.00",
      S2_4: "4590.00",
    });
    // The open 1040 shows where its values came from.
    await user.click(screen.getByRole("tab", { name: "Fields" }));
    expect(await screen.findByText("From Schedule C, line 31: 30,000.00")).toBeInTheDocument();
  });

  it("marks every form downstream out of date as soon as a source changes, before any run", async () => {
    const disk = household();
    const { user } = await openHousehold(disk);
    await user.click(screen.getByRole("button", { name: "Compute all" }));
    await screen.findByText(/^Computed all 4 forms/);
    await user.click(formLine("Schedule C"));
    await waitFor(() => expect(formLine("Schedule C")).toHaveAttribute("aria-current", "true"));
    await user.click(screen.getByRole("tab", { name: "Fields" }));
    const expenses = await screen.findByRole("textbox", { name: /^Line 28/ });
    await user.clear(expenses);
    await user.type(expenses, "25000");
    await waitFor(() =>
      expect(formLine("Schedule SE")).toHaveTextContent("Out of date: Schedule C changed"),
    );
    for (const title of ["Schedule C", "US 1040", "Oregon 40"]) {
      expect(formLine(title)).toHaveTextContent("Out of date: Schedule C changed");
    }
  });

  it("keeps a value the filer typed into a carried field, and offers the source's", async () => {
    const { user } = await computedWithTypedProfit();
    await user.click(screen.getByRole("tab", { name: "Fields" }));
    expect(await screen.findByText("Schedule C, line 31 gives 30,000.00")).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "Use 30,000.00 from Schedule C" }));
    expect(await screen.findByText("From Schedule C, line 31: 30,000.00")).toBeInTheDocument();
    // The open form took the value as an edit of the filer's: undo brings the typed one back.
    await user.keyboard("{Control>}z{/Control}");
    expect(await screen.findByText("Schedule C, line 31 gives 30,000.00")).toBeInTheDocument();
  });

  it("stops at the first form that fails, says which and why, and keeps the forms before it", async () => {
    const disk = household();
    disk.failing.add("us-1040-sched-se");
    const { user } = await openHousehold(disk);
    await user.click(screen.getByRole("button", { name: "Compute all" }));
    expect(
      await screen.findByText(
        "Compute all stopped at Schedule SE: Solver exited with status 1: ERROR: Could not read line L2.",
      ),
    ).toBeInTheDocument();
    expect(disk.runs).toEqual(["us-1040-sched-c", "us-1040-sched-se"]);
    expect(formLine("Schedule C")).toHaveTextContent("Computed");
    expect(formLine("Schedule SE")).toHaveTextContent(
      "Failed: Solver exited with status 1: ERROR: Could not read line L2.",
    );
  });

  it("adds a form from its blank template under the form's own file name and opens it", async () => {
    const disk = household();
    const { user } = await openHousehold(disk);
    await user.selectOptions(screen.getByRole("combobox", { name: "Add form" }), "HSA Form 8889");
    await screen.findByText("Added HSA Form 8889 to the return as HSA_Form_8889_2025.txt.");
    expect(disk.files.get(`${FOLDER}/HSA_Form_8889_2025.txt`)).toBe("Title: Other\n");
  });

  it("adds in one click the forms the checklist's answers point to and the return lacks", async () => {
    const disk = household();
    const answers = {
      incomeTypes: ["Self-employment or side income"],
      possibleCredits: ["HSA deduction"],
      stateOfResidence: "Oregon",
    };
    const { user } = await openHousehold(disk, {
      "quillix.taxWizardAnswers.v1": JSON.stringify(answers),
    });
    expect(
      screen.getByText("Your answers point to Form 8995 and HSA Form 8889."),
    ).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "Add both" }));
    await screen.findByText("Added Form 8995 and HSA Form 8889 to the return.");
    expect(disk.files.has(`${FOLDER}/Form_8995_2025.txt`)).toBe(true);
    expect(disk.files.has(`${FOLDER}/HSA_Form_8889_2025.txt`)).toBe(true);
    expect(screen.queryByText(/^Your answers point to/)).toBeNull();
    // The document stays the form that was open.
    expect(formLine("US 1040")).toHaveAttribute("aria-current", "true");
  });

  it("fills the 1040's status, names and dependents from the checklist when the filer accepts", async () => {
    const disk = household();
    const answers = {
      filingStatus: "Married filing jointly",
      taxpayerName: "Ann Lee",
      spouseName: "Bo  Lee",
      dependentCount: "1",
    };
    const { user } = await openHousehold(disk, {
      "quillix.taxWizardAnswers.v1": JSON.stringify(answers),
    });
    // Ann Lee is in the 1040 already; the blank template's "Single" and "0" count as empty.
    expect(
      await screen.findByText("The checklist's answers fill 4 fields of this return."),
    ).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "Fill them in" }));
    await screen.findByText("Filled in 4 fields from the filing checklist.");
    await user.click(screen.getByRole("tab", { name: "Raw" }));
    const raw = (
      screen.getByRole("textbox", { name: "Raw OpenTaxSolver template" }) as HTMLTextAreaElement
    ).value;
    expect(raw).toMatch(/^Status {2}Married\/Joint +\{/m);
    expect(raw).toMatch(/^Spouse1stName:\s+Bo$/m);
    expect(raw).toMatch(/^SpouseLastName:\s+Lee$/m);
    expect(raw).toMatch(/^Dependents {2}1 +\{/m);
    await user.click(screen.getByRole("tab", { name: "Fields" }));
    expect(await screen.findByText("From the filing checklist: Married/Joint")).toBeInTheDocument();
    expect(screen.queryByText(/^The checklist's answers fill/)).toBeNull();
    // Taken in as an edit of the open form: undo takes it back, and the offer returns.
    await user.keyboard("{Control>}z{/Control}");
    expect(
      await screen.findByText("The checklist's answers fill 4 fields of this return."),
    ).toBeInTheDocument();
  });

  it("never overwrites a status the filer chose in the 1040", async () => {
    const disk = household();
    const path = `${FOLDER}/US_1040_2025.txt`;
    disk.files.set(
      path,
      (disk.files.get(path) as string).replace("Status  Single", "Status  Head_of_House"),
    );
    const { user } = await openHousehold(disk, {
      "quillix.taxWizardAnswers.v1": JSON.stringify({ filingStatus: "Single" }),
    });
    expect(screen.queryByText(/^The checklist's answers fill/)).toBeNull();
    await user.click(screen.getByRole("tab", { name: "Fields" }));
    expect(await screen.findByText("the filing checklist gives Single")).toBeInTheDocument();
    expect(
      screen.getByRole("button", { name: "Use Single from the filing checklist" }),
    ).toBeInTheDocument();
  });

  it("starts the forms it lacks from last year's return folder, pointing D6 at last year's results", async () => {
    const disk = household();
    disk.files.delete(`${FOLDER}/US_1040_2025.txt`);
    const last = "/home/ann/2024";
    disk.files.set(
      `${last}/US_1040_2024.txt`,
      "Title:  US Federal 1040 Tax Form - 2024\nStatus  Married/Joint\nYour1stName: Ann\nS1_3 500 ;\n",
    );
    disk.files.set(`${last}/US_1040_2024_out.txt`, "L11a = 500.00\n");
    disk.files.set(
      `${last}/HSA_Form_8889_2024.txt`,
      "Title: 8889 HSA Form - 2024\nYourName: Ann Lee\n",
    );
    TEMPLATES["hsa-8889"] = "Title: 8889 HSA Form - 2025\nYourName:\nL2  ;\n";
    TEMPLATES["us-1040"] =
      `${TEMPLATES["us-1040"] as string}D6  ;  { Short-term loss carryover. Or, last year's results file. }\n`;
    try {
      const { bridge, user } = await renderWorkspace({
        prepare: (fake) => prepareFolder(fake, disk),
      });
      await screen.findByText(`Opened the return folder ${FOLDER}: 3 forms.`);
      bridge.answer("choose_file", { path: last });
      await user.click(
        screen.getByRole("button", { name: "Start from last year's return folder" }),
      );
      await screen.findByText(
        `Started HSA Form 8889 and US 1040 from last year's return folder ${last}.`,
      );
      // Who the filers are is carried, amounts are not; D6 names last year's 1040 results.
      expect(disk.files.get(`${FOLDER}/HSA_Form_8889_2025.txt`)).toMatch(/^YourName:\s+Ann Lee$/m);
      const federal = disk.files.get(`${FOLDER}/US_1040_2025.txt`) as string;
      expect(federal).toMatch(/^Status {2}Married\/Joint/m);
      expect(federal).toMatch(/^S1_3 {3};/m);
      expect(federal).toMatch(new RegExp(`^D6  ${last}/US_1040_2024_out\\.txt ;`, "m"));
      expect(formLine("HSA Form 8889")).toHaveTextContent("Not computed");
      // The Schedule C the return had stays as it was.
      expect(disk.runs).toEqual([]);
    } finally {
      delete TEMPLATES["hsa-8889"];
      TEMPLATES["us-1040"] = (TEMPLATES["us-1040"] as string).replace(/D6 .*\n$/, "");
    }
  });

  it("fills out the forms of every computed form, each beside its file", async () => {
    const disk = household();
    const { bridge, user } = await openHousehold(disk);
    bridge.answerWith("fill_forms", ({ returnPath }) => ({
      path: (returnPath as string).replace(/\.txt$/, "_out.pdf"),
    }));
    expect(screen.getByRole("button", { name: "Fill out all forms" })).toBeDisabled();
    await user.click(screen.getByRole("button", { name: "Compute all" }));
    await screen.findByText(/^Computed all 4 forms/);
    await user.click(screen.getByRole("button", { name: "Fill out all forms" }));
    await screen.findByText(
      "Filled out the forms of US 1040, Schedule C, Schedule SE and Oregon 40, each beside its file.",
    );
    expect(sent(bridge, "fill_forms").map((args) => [args.formDataName, args.returnPath])).toEqual([
      ["f1040", `${FOLDER}/US_1040_2025.txt`],
      ["f1040sc", `${FOLDER}/US_1040Sched_C_2025.txt`],
      ["f1040sse", `${FOLDER}/Schedule SE.txt`],
      ["OR_40", `${FOLDER}/OR_40_2025.txt`],
    ]);
  });

  it("says after which form filling out stopped, and why", async () => {
    const disk = household();
    const { bridge, user } = await openHousehold(disk);
    await user.click(screen.getByRole("button", { name: "Compute all" }));
    await screen.findByText(/^Computed all 4 forms/);
    let calls = 0;
    bridge.answerWith("fill_forms", ({ returnPath }) => {
      calls += 1;
      if (calls === 2) throw "The PDF tool exited with status 1.";
      return { path: (returnPath as string).replace(/\.txt$/, "_out.pdf") };
    });
    await user.click(screen.getByRole("button", { name: "Fill out all forms" }));
    await screen.findByText(
      "Fill out all forms stopped after US 1040: The PDF tool exited with status 1.",
    );
  });

  it("checks the whole return after a computation, each finding one click from its field", async () => {
    const { user } = await computedWithTypedProfit();
    await user.click(screen.getByRole("tab", { name: "Results" }));
    const review = await screen.findByRole("region", { name: "Check the return" });
    const finding = within(review).getByText(
      "US 1040, schedule 1, line 3 holds 12,345 where Schedule C, line 31 gives 30,000.00.",
    );
    const item = finding.closest("li") as HTMLElement;
    await user.click(within(item).getByRole("button", { name: /^Show US 1040/ }));
    await waitFor(() =>
      expect(screen.getByRole("tab", { name: "Fields" })).toHaveAttribute("aria-selected", "true"),
    );
    await waitFor(() =>
      expect(document.activeElement?.closest(".tax-field")).toHaveAttribute(
        "data-field-key",
        "S1_3",
      ),
    );
    // The checklist counts the findings too, and its last step leads to them.
    await user.click(screen.getByRole("tab", { name: "Wizard" }));
    expect(screen.getByText("Check the return: 1 finding to look at.")).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: /^7\s*Review and prepare for next year/ }));
    const step = screen.getByRole("region", { name: "Review and prepare for next year" });
    expect(
      within(step).getByText("The review of the return has 1 finding to look at before you file."),
    ).toBeInTheDocument();
    await user.click(within(step).getByRole("button", { name: "Check the return" }));
    expect(screen.getByRole("tab", { name: "Results" })).toHaveAttribute("aria-selected", "true");
  });

  it("says so when a form's results cannot be kept, and keeps no record of runs not kept", async () => {
    const disk = household();
    const { bridge, user } = await openHousehold(disk);
    bridge.fail("keep_results", "Could not write US_1040Sched_C_2025_out.txt: Permission denied");
    await user.click(screen.getByRole("button", { name: "Compute all" }));
    expect(
      await screen.findByText("Could not write US_1040Sched_C_2025_out.txt: Permission denied"),
    ).toBeInTheDocument();
    expect(disk.files.has(`${FOLDER}/.quillix-return.json`)).toBe(false);
    expect(formLine("Schedule C")).toHaveTextContent("Not computed");
  });
});
