// @vitest-environment jsdom
import { act, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it } from "vitest";

import type { SolverRunResult } from "../bridge";
import { FORM_CATALOG } from "../catalog";
import { installFakeBridge, type FakeBridge } from "../test/fake-bridge";
import { PREFERENCES_KEY, memoryStore } from "../storage";
import { ANSWERS_KEY } from "../wizard";
import {
  FORM_FILES_FOUND,
  SAMPLE_TEMPLATE,
  WINDOW_START,
  answerDrafts,
  banner,
  box,
  button,
  rawText,
  renderWorkspace,
} from "../test/render-workspace";
import { beginStart, startAnswered } from "./early-start";
import { Workspace } from "./workspace";

const OREGON = "Title: OR\nOR_Line1  10 ;\n";
const CALIFORNIA = "Title: CA\nCA_Line1  20 ;\n";

/** The calls of the four commands, without the window's own requests. */
function commandCalls(bridge: { calls: { command: string; args: Record<string, unknown> }[] }) {
  const commands = ["read_template", "read_text_file", "write_text_file", "run_solver"];
  return bridge.calls.filter((call) => commands.includes(call.command));
}

function storedPreferences(store: { snapshot(): Record<string, string> }) {
  return store.snapshot()[PREFERENCES_KEY];
}

function solverResult(overrides: Partial<SolverRunResult> = {}): SolverRunResult {
  return {
    status_code: 0,
    stdout: "",
    stderr: "",
    output_path: "/tmp/quillix-tax-work/US_1040_2025_out.txt",
    output_text: "Line 1 = 850\n",
    ...overrides,
  };
}

// Before each test rather than after: the previous workspace may still mark while it unmounts.
beforeEach(() => {
  performance.clearMarks();
});

describe("start-up", () => {
  it("writes clean records, loads the start form's template and shows the wizard", async () => {
    const { bridge, store, user } = await renderWorkspace();

    expect(store.snapshot()).toEqual({
      [PREFERENCES_KEY]:
        '{"otsRoot":"__bundled__","selectedFormId":"us-1040","savePath":"","loadPath":""}',
      [ANSWERS_KEY]: "{}",
    });
    expect(commandCalls(bridge)).toEqual([
      {
        command: "read_template",
        args: {
          otsRoot: "__bundled__",
          templatePath: "tax_form_files/US_1040/US_1040_template.txt",
        },
      },
    ]);
    expect(screen.getByRole("status")).toHaveTextContent(/^Loaded US 1040 template\.$/);
    expect(screen.getByRole("tab", { name: "Wizard" })).toHaveAttribute("aria-selected", "true");
    expect(screen.getByRole("tab", { name: "Wizard" })).toHaveClass("is-active");
    expect(within(screen.getByRole("main")).getByRole("heading", { level: 2 })).toHaveTextContent(
      "Quillix tax filing wizard",
    );
    expect(screen.getByText("IRS-guided checklist")).toBeInTheDocument();
    expect(screen.getByRole("heading", { level: 1 })).toHaveTextContent("Quillix");
    expect(box("Solver input name").value).toBe("US_1040_2025.txt");
    await waitFor(() =>
      expect(performance.getEntriesByName("quillix:ready", "mark")).toHaveLength(1),
    );

    await user.click(screen.getByRole("tab", { name: "Fields" }));
    expect(screen.getByText("Federal")).toHaveClass("eyebrow");
    expect(within(screen.getByRole("main")).getByRole("heading", { level: 2 })).toHaveTextContent(
      "US 1040",
    );
    expect(screen.getByText("4 fields")).toBeInTheDocument();
  });

  it("starts from stored settings and rewrites a record that names an unknown form", async () => {
    const stored = {
      [PREFERENCES_KEY]:
        '{"loadPath":"/in.txt","otsRoot":" ","selectedFormId":"US-1040","savePath":"/out.txt"}',
      [ANSWERS_KEY]: '{"taxYear":"2025"}',
    };
    const { bridge, store } = await renderWorkspace({ stored });

    // The blank template is the document at start, so the save path names no file of it.
    expect(storedPreferences(store)).toBe(
      '{"otsRoot":" ","selectedFormId":"us-1040","savePath":"","loadPath":"/in.txt"}',
    );
    expect(store.snapshot()[ANSWERS_KEY]).toBe('{"taxYear":"2025"}');
    expect(commandCalls(bridge)[0]?.args).toMatchObject({ otsRoot: " " });
    expect(box("Load path").value).toBe("/in.txt");
    expect(box("Save path").value).toBe("");
  });

  it("shows a failed start-up load in the error banner and keeps Compute tax off", async () => {
    await renderWorkspace({
      prepare: (bridge) => bridge.fail("read_template", "OpenTaxSolver folder not found: /nowhere"),
    });
    expect(await screen.findByRole("alert")).toHaveTextContent(
      /^OpenTaxSolver folder not found: \/nowhere$/,
    );
    expect(button("Compute tax")).toBeDisabled();
    expect(button("Blank template")).toBeEnabled();
    expect(performance.getEntriesByName("quillix:ready", "mark")).toHaveLength(0);
  });
});

describe("start requests sent before the first render", () => {
  it("reads the start template once, and asks the folder for its forms only after it", async () => {
    let heldTemplate: ReturnType<FakeBridge["hold"]> | undefined;
    const { bridge } = await renderWorkspace({
      early: beginStart,
      prepare: (fake) => {
        heldTemplate = fake.hold("read_template");
      },
    });
    // Both start requests go out before the workspace has rendered anything.
    expect(bridge.calls.slice(0, 2).map((call) => call.command)).toEqual([
      "read_template",
      "window_start",
    ]);
    await screen.findByRole("tab", { name: "Wizard" });
    expect(bridge.calls.map((call) => call.command)).not.toContain("find_form_files");

    act(() => heldTemplate?.resolve({ content: SAMPLE_TEMPLATE }));
    await screen.findByText("Loaded US 1040 template.");
    await waitFor(() =>
      expect(bridge.calls.filter((call) => call.command === "find_form_files")).toHaveLength(
        FORM_CATALOG.length,
      ),
    );
    expect(bridge.calls.filter((call) => call.command === "read_template")).toHaveLength(1);
    expect(bridge.calls.filter((call) => call.command === "window_start")).toHaveLength(1);
    expect(await rawText(userEvent.setup())).toBe(SAMPLE_TEMPLATE);
  });

  /** Renders the workspace once both start requests have answered, as the entry script does. */
  async function renderAfterStartAnswers(startFile: string | null) {
    const bridge = installFakeBridge();
    bridge.answer("window_start", { ...WINDOW_START, startFile });
    bridge.answer("show_document", {});
    bridge.answer("find_form_files", FORM_FILES_FOUND);
    answerDrafts(bridge);
    bridge.answer("read_template", { content: SAMPLE_TEMPLATE });
    bridge.answer("read_text_file", { content: "Title: Sample Return 2025\nL1 900 ;\n" });
    bridge.answer("real_path", { path: null });
    bridge.answer("file_exists", { exists: true, modified: 1765000000000 });
    const store = memoryStore();
    const early = beginStart(store);
    await startAnswered(early, 5000);
    render(<Workspace store={store} early={early} />);
    return bridge;
  }

  it("draws its first screen with the start template when the answers came before it", async () => {
    const bridge = await renderAfterStartAnswers(null);
    // At once, with no answer awaited: the first screen already holds the template.
    expect(banner()).toBe("Loaded US 1040 template.");
    expect(button("Compute tax")).toBeEnabled();
    expect(box("Save path").value).toBe("");
    expect(performance.getEntriesByName("quillix:ready", "mark")).toHaveLength(1);
    expect(await rawText(userEvent.setup())).toBe(SAMPLE_TEMPLATE);
    expect(bridge.calls.filter((call) => call.command === "read_template")).toHaveLength(1);
    expect(bridge.calls.filter((call) => call.command === "window_start")).toHaveLength(1);
  });

  it("opens the start file after a first screen drawn from the start answers", async () => {
    const bridge = await renderAfterStartAnswers("/home/ann/return.txt");
    await screen.findByText("Loaded /home/ann/return.txt.");
    expect(box("Save path").value).toBe("/home/ann/return.txt");
    expect(bridge.calls.filter((call) => call.command === "read_template")).toHaveLength(1);
    expect(bridge.calls.filter((call) => call.command === "window_start")).toHaveLength(1);
  });

  it("gives up waiting for the start answers after a moment", async () => {
    const bridge = installFakeBridge();
    bridge.hold("read_template");
    bridge.answer("window_start", WINDOW_START);
    const early = beginStart(memoryStore());
    await startAnswered(early, 10);
    expect(early.answered).toEqual({ windowStart: WINDOW_START });
  });

  it("asks again when the early requests named another folder than the start", async () => {
    const other = memoryStore({
      [PREFERENCES_KEY]: '{"otsRoot":"/elsewhere","selectedFormId":"or-40"}',
    });
    const { bridge } = await renderWorkspace({ early: () => beginStart(other) });
    expect(
      bridge.calls.filter((call) => call.command === "read_template").map((call) => call.args),
    ).toEqual([
      { otsRoot: "/elsewhere", templatePath: "tax_form_files/OR_40/OR_40_2025_template.txt" },
      { otsRoot: "__bundled__", templatePath: "tax_form_files/US_1040/US_1040_template.txt" },
    ]);
    expect(banner()).toBe("Loaded US 1040 template.");
  });

  it("shows a failed early template read in the error banner", async () => {
    await renderWorkspace({
      early: beginStart,
      prepare: (bridge) => {
        bridge.fail("read_template", "OpenTaxSolver folder not found: /nowhere");
      },
    });
    expect(await screen.findByRole("alert")).toHaveTextContent(
      /^OpenTaxSolver folder not found: \/nowhere$/,
    );
  });
});

describe("settings", () => {
  it("takes a new folder when it is typed and reads the form's template from it", async () => {
    const { bridge, store, user } = await renderWorkspace();
    await user.clear(box("OpenTaxSolver folder"));
    await user.type(box("OpenTaxSolver folder"), "/ots");
    // Nothing counts while the folder is still being typed.
    expect(storedPreferences(store)).toContain('"otsRoot":"__bundled__"');
    expect(commandCalls(bridge)).toHaveLength(1);

    await user.keyboard("{Enter}");
    await screen.findByText("Loaded US 1040 template.");
    expect(storedPreferences(store)).toBe(
      '{"otsRoot":"/ots","selectedFormId":"us-1040","savePath":"","loadPath":""}',
    );
    expect(commandCalls(bridge)[1]?.args).toMatchObject({ otsRoot: "/ots" });
    // Only the first template on screen marks the app as ready.
    expect(performance.getEntriesByName("quillix:ready", "mark")).toHaveLength(1);
  });

  it("chooses a form once its template has arrived", async () => {
    const { bridge, store, user } = await renderWorkspace();
    const oregon = bridge.hold("read_template");
    await user.selectOptions(screen.getByRole("combobox", { name: "Form" }), "Oregon 40");

    expect(oregon.args).toEqual({
      otsRoot: "__bundled__",
      templatePath: "tax_form_files/OR_40/OR_40_2025_template.txt",
    });
    expect(storedPreferences(store)).toContain('"selectedFormId":"us-1040"');
    expect(banner()).toBe("");

    await act(async () => oregon.resolve({ content: OREGON }));
    expect(banner()).toBe("Loaded Oregon 40 template.");
    expect(storedPreferences(store)).toContain('"selectedFormId":"or-40"');
    expect(screen.getByRole("combobox", { name: "Form" })).toHaveValue("or-40");
    expect(box("Solver input name").value).toBe("OR_40_2025.txt");
    expect(screen.getByRole("tab", { name: "Wizard" })).toHaveAttribute("aria-selected", "true");
    expect(await rawText(user)).toBe(OREGON);
  });

  it("keeps the previous form whole when the new form's template fails", async () => {
    const { bridge, store, user } = await renderWorkspace();
    bridge.fail("read_template", "Could not read file /x/NJ.txt: No such file or directory");
    await user.selectOptions(screen.getByRole("combobox", { name: "Form" }), "New Jersey 1040");

    expect(await screen.findByRole("alert")).toHaveTextContent(
      "Could not read file /x/NJ.txt: No such file or directory",
    );
    expect(screen.getByRole("combobox", { name: "Form" })).toHaveValue("us-1040");
    expect(storedPreferences(store)).toContain('"selectedFormId":"us-1040"');
    expect(box("Solver input name").value).toBe("US_1040_2025.txt");
    await user.click(screen.getByRole("tab", { name: "Fields" }));
    expect(within(screen.getByRole("main")).getByRole("heading", { level: 2 })).toHaveTextContent(
      "US 1040",
    );
    expect(await rawText(user)).toBe(SAMPLE_TEMPLATE);
  });
});

describe("overlapping commands", () => {
  it("lets the newest template load win when the answers arrive in reverse order", async () => {
    const { bridge, user } = await renderWorkspace();
    const oregon = bridge.hold("read_template");
    const california = bridge.hold("read_template");
    const form = screen.getByRole("combobox", { name: "Form" });
    await user.selectOptions(form, "Oregon 40");
    await user.selectOptions(form, "California 540");

    await act(async () => california.resolve({ content: CALIFORNIA }));
    expect(banner()).toBe("Loaded California 540 template.");
    // The older load is still outstanding, so the actions stay off.
    expect(button("Blank template")).toBeDisabled();

    await act(async () => oregon.resolve({ content: OREGON }));
    expect(banner()).toBe("Loaded California 540 template.");
    expect(box("Solver input name").value).toBe("CA_540_2025.txt");
    expect(button("Blank template")).toBeEnabled();
    expect(await rawText(user)).toBe(CALIFORNIA);
  });

  it("drops a superseded file load's failure and keeps the buttons off until all commands end", async () => {
    const { bridge, user } = await renderWorkspace();
    const file = bridge.hold("read_text_file");
    const run = bridge.hold("run_solver");
    await user.type(box("Load path"), "/in.txt");
    await user.click(button("Load file"));
    await user.selectOptions(screen.getByRole("combobox", { name: "Form" }), "Oregon 40");
    await screen.findByText("Loaded Oregon 40 template.");
    for (const name of ["Blank template", "Load file", "Save file", "Compute tax"]) {
      expect(button(name)).toBeDisabled();
    }
    expect(run.args).toBeUndefined();

    await act(async () => file.reject("Could not read file /in.txt: Permission denied"));
    expect(banner()).toBe("Loaded Oregon 40 template.");
    expect(button("Blank template")).toBeEnabled();
    expect(button("Compute tax")).toBeEnabled();
    expect(await rawText(user)).toBe(SAMPLE_TEMPLATE);
  });
});

describe("load and save", () => {
  it("loads a file into the Fields view and points the save path at it", async () => {
    const { bridge, store, user } = await renderWorkspace();
    const file = bridge.hold("read_text_file");
    await user.type(box("Load path"), "/home/me/return.txt");
    await user.click(button("Load file"));
    // Later typing does not change what the running load reports or stores.
    await user.type(box("Load path"), "X");
    await act(async () => file.resolve({ content: "L9  7 ;\n" }));

    expect(file.args).toEqual({ path: "/home/me/return.txt" });
    expect(banner()).toBe("Loaded /home/me/return.txt.");
    expect(box("Save path").value).toBe("/home/me/return.txt");
    expect(screen.getByRole("tab", { name: "Fields" })).toHaveAttribute("aria-selected", "true");
    expect(screen.getByText("1 fields")).toBeInTheDocument();
    expect(box("Solver input name").value).toBe("US_1040_2025.txt");
    expect(storedPreferences(store)).toBe(
      '{"otsRoot":"__bundled__","selectedFormId":"us-1040",' +
        '"savePath":"/home/me/return.txt","loadPath":"/home/me/return.txtX"}',
    );
  });

  it.each([
    [
      "a command's own message",
      "Could not read file /a: No such file or directory",
      "Could not read file /a: No such file or directory",
    ],
    [
      "a failure raised in the page",
      new Error("At path: content -- Expected a string"),
      "At path: content -- Expected a string",
    ],
    ["anything else", { code: 5 }, "Unexpected application error."],
  ])("shows %s when a file load fails", async (_case, failure, text) => {
    const { bridge, user } = await renderWorkspace();
    bridge.fail("read_text_file", failure);
    await user.type(box("Load path"), "/a");
    await user.click(button("Load file"));
    expect(await screen.findByRole("alert")).toHaveTextContent(text);
    expect(screen.queryByRole("status")).toBeNull();
    expect(screen.getByRole("tab", { name: "Wizard" })).toHaveAttribute("aria-selected", "true");
    expect(box("Save path").value).toBe("");
  });

  it("saves the template text and reports the path the command returns", async () => {
    const { bridge, user } = await renderWorkspace();
    bridge.answer("file_exists", { exists: false, modified: null });
    bridge.answer("write_text_file", { path: "/home/me/out.txt" });
    await user.type(box("Save path"), "~/out.txt");
    await user.click(button("Save file"));
    expect(await screen.findByText("Saved /home/me/out.txt.")).toBeInTheDocument();
    expect(commandCalls(bridge)[1]).toEqual({
      command: "write_text_file",
      args: { path: "/home/ann/out.txt", content: SAMPLE_TEMPLATE },
    });
  });

  it("clears an earlier error as soon as the next action starts", async () => {
    const { bridge, user } = await renderWorkspace();
    bridge.answer("file_exists", { exists: false, modified: null });
    // The file is not there yet, but its folder is: the failure is the folder's to report.
    bridge.hold("file_exists").resolve({ exists: false, modified: null });
    bridge.hold("file_exists").resolve({ exists: true, modified: 1765000000000 });
    bridge.fail("write_text_file", "Could not write file /ro/x: Read-only file system");
    await user.type(box("Save path"), "/ro/x");
    await user.click(button("Save file"));
    await screen.findByRole("alert");

    const retry = bridge.hold("write_text_file");
    await user.click(button("Save file"));
    expect(screen.queryByRole("alert")).toBeNull();
    expect(screen.queryByRole("status")).toBeNull();
    await act(async () => retry.resolve({ path: "/ro/x" }));
    expect(banner()).toBe("Saved /ro/x.");
  });
});

describe("compute tax", () => {
  it.each([
    [0, "status", "Solver completed."],
    [2, "alert", "Solver exited with status 2."],
    [-1, "alert", "Solver exited with status -1."],
    [null, "alert", "Solver exited with status unknown."],
  ])("reports status %s in the banner and shows the result", async (code, role, text) => {
    const { bridge, user } = await renderWorkspace();
    bridge.answer("run_solver", solverResult({ status_code: code }));
    await user.click(button("Compute tax"));
    expect(await screen.findByRole(role)).toHaveTextContent(
      new RegExp(`^${text.replace(".", "\\.")}$`),
    );
    expect(screen.getByRole("tab", { name: "Results" })).toHaveAttribute("aria-selected", "true");
    expect(screen.getByText("/tmp/quillix-tax-work/US_1040_2025_out.txt")).toBeInTheDocument();
    expect(commandCalls(bridge)[1]).toEqual({
      command: "run_solver",
      args: {
        otsRoot: "__bundled__",
        solverName: "taxsolve_US_1040_2025",
        inputFileName: "US_1040_2025.txt",
        content: SAMPLE_TEMPLATE,
      },
    });
  });

  it("switches to Results at once and keeps the earlier result above a later failure", async () => {
    const { bridge, user } = await renderWorkspace();
    bridge.answer("run_solver", solverResult());
    await user.click(button("Compute tax"));
    await screen.findByText("Solver completed.");

    await user.click(screen.getByRole("tab", { name: "Wizard" }));
    const second = bridge.hold("run_solver");
    await user.clear(box("Solver input name"));
    await user.type(box("Solver input name"), "mine.txt");
    await user.click(button("Compute tax"));
    expect(screen.getByRole("tab", { name: "Results" })).toHaveAttribute("aria-selected", "true");
    expect(screen.getByText("Completed")).toBeInTheDocument();
    expect(second.args).toMatchObject({ inputFileName: "mine.txt" });

    await act(async () => second.reject("Invalid solver input file name."));
    expect(screen.getByRole("alert")).toHaveTextContent("Invalid solver input file name.");
    expect(screen.getByText("Completed")).toBeInTheDocument();
    expect(screen.getByText("Line 1 = 850")).toBeInTheDocument();
  });

  it("shows the check's own message when the answer has the wrong shape", async () => {
    const { bridge, user } = await renderWorkspace();
    bridge.answer("run_solver", { ...solverResult(), status_code: "0" });
    await user.click(button("Compute tax"));
    expect(await screen.findByRole("alert")).toHaveTextContent(/status_code/);
    expect(
      screen.getByText("Run a solver to see the generated OpenTaxSolver output."),
    ).toBeInTheDocument();
  });

  it("brings back the empty results after a successful template load", async () => {
    const { bridge, user } = await renderWorkspace();
    bridge.answer("run_solver", solverResult());
    await user.click(button("Compute tax"));
    await screen.findByText("Completed");
    await user.click(button("Blank template"));
    await screen.findByText("Loaded US 1040 template.");
    expect(
      screen.getByText("Run a solver to see the generated OpenTaxSolver output."),
    ).toBeInTheDocument();
  });
});

describe("disabled controls", () => {
  it("enables path buttons for any non-empty path, blanks included", async () => {
    const { user } = await renderWorkspace();
    expect(button("Load file")).toBeDisabled();
    expect(button("Save file")).toBeDisabled();
    await user.type(box("Load path"), " ");
    await user.type(box("Save path"), " ");
    expect(button("Load file")).toBeEnabled();
    expect(button("Save file")).toBeEnabled();
  });

  it("disables Compute tax only while the text is empty, even when no field parses", async () => {
    const { bridge, user } = await renderWorkspace();
    await user.click(screen.getByRole("tab", { name: "Raw" }));
    const raw = screen.getByRole("textbox", { name: "Raw OpenTaxSolver template" });
    await user.clear(raw);
    expect(button("Compute tax")).toBeDisabled();
    await user.type(raw, "#");
    expect(button("Compute tax")).toBeEnabled();
    bridge.answer("run_solver", solverResult());
    await user.click(button("Compute tax"));
    await screen.findByText("Solver completed.");
    expect(commandCalls(bridge)[1]?.args).toMatchObject({ content: "#" });
  });

  it("disables the four actions while a command is outstanding but not the form list or tabs", async () => {
    const { bridge, user } = await renderWorkspace();
    bridge.answer("file_exists", { exists: false, modified: null });
    const save = bridge.hold("write_text_file");
    await user.type(box("Load path"), "/a");
    await user.type(box("Save path"), "/a");
    await user.click(button("Save file"));
    for (const name of ["Blank template", "Load file", "Save file", "Compute tax"]) {
      expect(button(name)).toBeDisabled();
    }
    expect(screen.getByRole("combobox", { name: "Form" })).toBeEnabled();
    const tabs = within(screen.getByRole("tablist", { name: "Editor views" })).getAllByRole("tab");
    expect(tabs.map((tab) => tab.textContent)).toEqual(["Wizard", "Fields", "Raw", "Results"]);
    tabs.forEach((tab) => expect(tab).toBeEnabled());
    await act(async () => save.resolve({ path: "/a" }));
    expect(button("Save file")).toBeEnabled();
  });
});
