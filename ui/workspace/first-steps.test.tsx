// @vitest-environment jsdom
import { act, screen, waitFor, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";

import type { SolverRunResult } from "../bridge";
import { FORM_CATALOG } from "../catalog";
import { STAND_IN_LINE, STAND_IN_NOTICE } from "../results/outcome-banner";
import { FEDERAL_RESULTS_KEY, PREFERENCES_KEY } from "../storage";
import { sent, type FakeBridge } from "../test/fake-bridge";
import {
  FORM_FILES_FOUND,
  banner,
  box,
  button,
  rawText,
  renderWorkspace,
} from "../test/render-workspace";
import { FIRST_STEPS, STAND_IN_HINT } from "./first-steps";

const STORED_FOLDER = {
  [PREFERENCES_KEY]: JSON.stringify({
    otsRoot: "/home/ann/ots",
    selectedFormId: "us-1040",
    savePath: "",
    loadPath: "",
  }),
};

/** Answers find_form_files as a folder with no form's template or solver would. */
function folderWithNoForms(bridge: FakeBridge) {
  bridge.answer("find_form_files", {
    ...FORM_FILES_FOUND,
    template_found: false,
    solver_found: false,
  });
}

function firstSteps() {
  return screen.queryByRole("region", { name: "First steps" });
}

describe("the first steps", () => {
  it("says on the first start what to do first, until the user hides it", async () => {
    const { user } = await renderWorkspace();
    const steps = [...firstSteps()!.querySelectorAll(".first-steps__text")];
    expect(steps.map((step) => step.textContent)).toEqual(FIRST_STEPS);
    expect(FIRST_STEPS).toEqual([
      "Choose your OpenTaxSolver 2025 folder (Browse beside OpenTaxSolver folder).",
      "Pick your form in the Form list.",
      "Open Fields, fill in your return, then press Compute tax.",
    ]);
    await user.click(button("Open Fields"));
    expect(screen.getByRole("tab", { name: "Fields" })).toHaveAttribute("aria-selected", "true");
    await user.click(button("Hide the first steps"));
    expect(firstSteps()).not.toHaveTextContent(FIRST_STEPS[0]!);
    // The stand-in folder is still chosen, and that is still said.
    expect(firstSteps()).toHaveTextContent(STAND_IN_HINT);
  });

  it("says nothing of first steps once settings are stored, nor of a stand-in for a real folder", async () => {
    await renderWorkspace({ stored: STORED_FOLDER });
    expect(firstSteps()).toBeNull();
    await act(async () => undefined);
  });

  it("says plainly, before any Compute, that the bundled folder computes no tax", async () => {
    await renderWorkspace({
      stored: { [PREFERENCES_KEY]: '{"otsRoot":"__bundled__","selectedFormId":"us-1040"}' },
    });
    expect(firstSteps()).toHaveTextContent(
      "The bundled OpenTaxSolver folder is a stand-in: it fills in forms but computes no tax. " +
        "To compute a real return, choose your OpenTaxSolver 2025 folder.",
    );
    expect(within(firstSteps()!).getByRole("button", { name: "Choose folder" })).toBeEnabled();
    await act(async () => undefined);
  });

  it("leaves the stand-in to the banner once a run has said it there", async () => {
    const { bridge, user } = await renderWorkspace({
      stored: { [PREFERENCES_KEY]: '{"otsRoot":"__bundled__","selectedFormId":"us-1040"}' },
    });
    bridge.answer("run_solver", {
      status_code: 0,
      stdout: `${STAND_IN_LINE}\n`,
      stderr: "",
      output_path: "/tmp/quillix-tax-work/US_1040_2025_out.txt",
      output_text: "L1 5\n",
    });
    await user.click(button("Compute tax"));
    await screen.findByText(STAND_IN_NOTICE);
    expect(firstSteps()).toBeNull();
  });
});

describe("choosing the OpenTaxSolver folder", () => {
  it("takes a folder chosen with Browse and reads the form's template from it", async () => {
    const { bridge, user } = await renderWorkspace();
    bridge.answer("choose_file", { path: "/home/ann/ots" });
    await user.click(button("Browse for the OpenTaxSolver folder"));
    await waitFor(() => expect(box("OpenTaxSolver folder").value).toBe("/home/ann/ots"));
    expect(sent(bridge, "choose_file")).toEqual([{ mode: "folder", path: "/home/ann" }]);
    await waitFor(() =>
      expect(sent(bridge, "read_template").at(-1)).toMatchObject({ otsRoot: "/home/ann/ots" }),
    );
    // The folder was asked about its forms before it was taken.
    expect(sent(bridge, "find_form_files")).toContainEqual(
      expect.objectContaining({ otsRoot: "/home/ann/ots" }),
    );
    expect(firstSteps()).not.toHaveTextContent(STAND_IN_HINT);
  });

  it.each([
    ["typed", "/home/ann/Documents{Enter}"],
    ["chosen", null],
  ])(
    "gives a %s folder with none of the forms one plain message and keeps the folder",
    async (_, typed) => {
      const { bridge, store, user } = await renderWorkspace();
      const reads = sent(bridge, "read_template").length;
      // The start's own questions about the bundled folder are all asked before the answer changes.
      await waitFor(() =>
        expect(sent(bridge, "find_form_files")).toHaveLength(FORM_CATALOG.length),
      );
      folderWithNoForms(bridge);
      if (typed === null) {
        bridge.answer("choose_file", { path: "/home/ann/Documents" });
        await user.click(button("Browse for the OpenTaxSolver folder"));
      } else {
        await user.clear(box("OpenTaxSolver folder"));
        await user.type(box("OpenTaxSolver folder"), typed);
      }
      await waitFor(() =>
        expect(banner()).toBe(
          "/home/ann/Documents is not an OpenTaxSolver folder: it has no tax_form_files and no " +
            "bin folder with the forms. Choose the folder that OpenTaxSolver 2025 was unpacked " +
            "into: it holds tax_form_files and bin.",
        ),
      );
      // The setting, the template and the Form list stay as they were.
      expect(JSON.parse(store.read(PREFERENCES_KEY)!)).toMatchObject({ otsRoot: "__bundled__" });
      expect(sent(bridge, "read_template")).toHaveLength(reads);
      expect(screen.queryByText(/not in this folder/)).toBeNull();
      // A typed folder stays in the box to be corrected.
      expect(box("OpenTaxSolver folder").value).toBe(
        typed === null ? "__bundled__" : "/home/ann/Documents",
      );
    },
  );

  it("says that a folder that is not there is not there", async () => {
    const { bridge, user } = await renderWorkspace();
    bridge.fail("find_form_files", "OpenTaxSolver folder does not exist: /nowhere");
    await user.clear(box("OpenTaxSolver folder"));
    await user.type(box("OpenTaxSolver folder"), "/nowhere{Enter}");
    await waitFor(() =>
      expect(banner()).toBe(
        "OpenTaxSolver folder does not exist: /nowhere. Choose the folder that OpenTaxSolver " +
          "2025 was unpacked into: it holds tax_form_files and bin.",
      ),
    );
  });

  it("says in one line that a folder holds none of the forms", async () => {
    await renderWorkspace({
      prepare(bridge) {
        bridge.answer("read_template", { content: "L1 5 ;\n" });
        folderWithNoForms(bridge);
      },
    });
    const list = screen.getByRole("combobox", { name: "Form" });
    await waitFor(() =>
      expect(list).toHaveAccessibleDescription(
        "This folder holds none of the forms: choose the OpenTaxSolver folder above.",
      ),
    );
  });
});

describe("shortcuts in tooltips", () => {
  it.each([
    ["Save file", "Save file (Ctrl+S)", "Control+S"],
    ["Browse for a file to load", "Choose a file and load it (Ctrl+O)", "Control+O"],
  ])("names the key of %s", async (name, tip, keys) => {
    await renderWorkspace();
    expect(button(name)).toHaveAttribute("title", tip);
    expect(button(name)).toHaveAttribute("aria-keyshortcuts", keys);
  });

  it("names Ctrl+Z and Ctrl+Y on Undo and Redo, which step through the document's edits", async () => {
    const { user } = await renderWorkspace();
    expect(button("Undo")).toHaveAttribute("title", "Undo (Ctrl+Z)");
    expect(button("Redo")).toHaveAttribute("title", "Redo (Ctrl+Y)");
    expect(button("Undo")).toBeDisabled();
    const before = await rawText(user);
    const raw = screen.getByRole("textbox", { name: "Raw OpenTaxSolver template" });
    await user.type(raw, "X");
    expect(button("Undo")).toBeEnabled();
    await user.click(button("Undo"));
    expect(await rawText(user)).toBe(before);
    expect(button("Redo")).toBeEnabled();
    await user.click(button("Redo"));
    expect(await rawText(user)).toBe(`${before}X`);
  });

  it("names Ctrl+F on the Fields tab", async () => {
    await renderWorkspace();
    const fields = screen.getByRole("tab", { name: "Fields" });
    expect(fields).toHaveAttribute("title", "Fields (Ctrl+F searches the fields)");
    expect(fields).toHaveAttribute("aria-keyshortcuts", "Control+F");
  });
});

const CALIFORNIA =
  "Title: CA 540 - 2025\nFileName   tax_form_files/US_1040/fed_out.txt { File-name of Federal Return output file. }\nL1 5 ;\n";

function failedRun(stdout: string): SolverRunResult {
  return {
    status_code: 1,
    stdout,
    stderr: "",
    output_path: null,
    output_text: null,
  };
}

const OREGON =
  "Title: Oregon Form OR-40 - 2025\nFileName1040:\t\t{File-name of Form 1040 output file.}\nL1 5 ;\n";

describe("the federal results offer", () => {
  async function computeState(
    stored: Record<string, string>,
    stdout: string,
    formId = "ca-540",
    template = CALIFORNIA,
  ) {
    const session = await renderWorkspace({
      stored: {
        ...STORED_FOLDER,
        [PREFERENCES_KEY]: STORED_FOLDER[PREFERENCES_KEY].replace("us-1040", formId),
        ...stored,
      },
      template,
    });
    session.bridge.answer("file_exists", { exists: true, modified: null });
    session.bridge.answer("run_solver", failedRun(stdout));
    await session.user.click(button("Compute tax"));
    await screen.findByRole("alert");
    return session;
  }

  it("offers the federal results in the banner when the solver could not open them", async () => {
    const { user } = await computeState(
      { [FEDERAL_RESULTS_KEY]: '"/home/ann/taxes/US_1040_out.txt"' },
      "Error: Could not open Federal return 'tax_form_files/US_1040/fed_out.txt'.\n",
    );
    const alert = screen.getByRole("alert");
    expect(alert).toHaveTextContent("/home/ann/taxes/US_1040_out.txt");
    await user.click(within(alert).getByRole("button", { name: "Use the federal results" }));
    // The results view also says, in a status line of its own, that the text changed since.
    expect(document.querySelector(".status-banner")?.textContent).toBe(
      "FileName now names the federal results /home/ann/taxes/US_1040_out.txt. Press Compute tax again.",
    );
    expect((await rawText(user)).split("\n")[1]).toMatch(
      /^FileName\s+\/home\/ann\/taxes\/US_1040_out\.txt\s+\{ File-name of Federal Return/,
    );
  });

  it.each([
    [
      "ca-540",
      CALIFORNIA,
      "Error: Could not open Federal return 'tax_form_files/US_1040/fed_out.txt'.\n",
      /^FileName\s+"\/home\/ann\/my taxes\/federal_out\.txt"\s+\{/,
    ],
    [
      "or-40",
      OREGON,
      "ERROR: --- No Imported 1040 Form Data : no filename provided ---\n",
      /^FileName1040:\t+\/home\/ann\/my taxes\/federal_out\.txt\s+\{/,
    ],
    [
      "or-40",
      OREGON.replace("\t\t{", "\tnope_out.txt\t{"),
      "ERROR: 'Form 1040' import: IMPORT_ERR_FILE_NOT_FOUND at line: 1\nCould not open tax return file for import: 'nope_out.txt'\n",
      /^FileName1040:\t+\/home\/ann\/my taxes\/federal_out\.txt\s+\{/,
    ],
  ])(
    "offers %s the results in a folder with a blank as its solver reads them (%#)",
    async (formId, template, stdout, line) => {
      const { user } = await computeState(
        { [FEDERAL_RESULTS_KEY]: '"/home/ann/my taxes/federal_out.txt"' },
        stdout,
        formId,
        template,
      );
      const alert = screen.getByRole("alert");
      await user.click(within(alert).getByRole("button", { name: "Use the federal results" }));
      expect((await rawText(user)).split("\n")[1]).toMatch(line);
    },
  );

  it("says plainly in the banner when the results cannot be named to the solver", async () => {
    await computeState(
      { [FEDERAL_RESULTS_KEY]: JSON.stringify('/home/ann/"q"/federal_out.txt') },
      "Error: Could not open Federal return 'x'.\n",
    );
    const alert = screen.getByRole("alert");
    expect(within(alert).queryByRole("button")).toBeNull();
    expect(alert).toHaveTextContent(
      'This form\'s solver cannot be given the file name /home/ann/"q"/federal_out.txt: it reads a name up to its first blank or between double quotes, so the name must not hold a double quote, a brace or a line break.',
    );
  });

  it.each([
    ["no federal results are known", {}, "Error: Could not open Federal return 'x'.\n"],
    [
      "the run failed for another reason",
      { [FEDERAL_RESULTS_KEY]: '"/home/ann/US_1040_out.txt"' },
      "ERROR: Bad float '1O0', reading L1.\n",
    ],
  ])("offers nothing when %s", async (_, stored, stdout) => {
    await computeState(stored, stdout);
    expect(within(screen.getByRole("alert")).queryByRole("button")).toBeNull();
  });
});

describe("the catalog in the Form list", () => {
  it("offers California Form 5805 among the state forms", async () => {
    await renderWorkspace();
    const state = screen.getByRole("group", { name: "State" });
    expect(within(state).getByRole("option", { name: "California Form 5805" })).toBeEnabled();
    expect(FORM_CATALOG.some((form) => form.id === "ca-5805")).toBe(true);
    await act(async () => undefined);
  });
});
