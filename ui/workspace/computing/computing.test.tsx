// @vitest-environment jsdom
import { act, screen, waitFor, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";

import type { SolverRunResult } from "../../bridge";
import { STAND_IN_LINE } from "../../results/outcome-banner";
import { FEDERAL_RESULTS_KEY } from "../../storage";
import { sent } from "../../test/fake-bridge";
import {
  FORM_FILES_FOUND,
  banner,
  box,
  button,
  renderWorkspace,
} from "../../test/render-workspace";

const FEDERAL = "Title:  US Federal 1040 Tax Form - 2025\nL1  5 ;\n";
// A template of both forms' keys: the fields of either return are all keys of the form.
const TEMPLATE =
  "Title: x\nFileName1040:\t{ File-name of Form 1040 output file. }\nL1 ;\nStatus ;\n";
const OREGON =
  "Title: Oregon Form OR-40 - 2025\nFileName1040:  \t{ File-name of Form 1040 output file. }\nL1 5 ;\n";

function run(overrides: Partial<SolverRunResult> = {}): SolverRunResult {
  return {
    status_code: 0,
    stdout: "",
    stderr: "",
    output_path: "/tmp/quillix-tax-work/US_1040_2025_out.txt",
    output_text: "L24 = 114.18\t\tTotal Tax\n",
    ...overrides,
  };
}

async function loadReturn(session: Awaited<ReturnType<typeof renderWorkspace>>, path: string) {
  await session.user.clear(box("Load path"));
  await session.user.type(box("Load path"), path);
  await session.user.click(button("Load file"));
  await screen.findByText(new RegExp(`^Loaded ${path.replaceAll("/", "\\/")}\\.`));
}

describe("cancelling a run", () => {
  it("offers Cancel while the solver runs, and tells that the run was cancelled", async () => {
    const { bridge, user } = await renderWorkspace();
    const running = bridge.hold("run_solver");
    bridge.answer("cancel_runs", {});
    expect(screen.queryByRole("button", { name: "Cancel" })).toBeNull();
    await user.click(button("Compute tax"));
    await user.click(await screen.findByRole("button", { name: "Cancel" }));
    expect(sent(bridge, "cancel_runs")).toEqual([{}]);
    await act(async () => running.reject("Cancelled the run of solver /ots/bin/taxsolve."));
    expect(await screen.findByRole("status")).toHaveTextContent(
      "Cancelled the run of solver /ots/bin/taxsolve.",
    );
    expect(screen.queryByRole("alert")).toBeNull();
    expect(screen.queryByRole("button", { name: "Cancel" })).toBeNull();
    expect(button("Compute tax")).toBeEnabled();
  });

  it("shows a failure of a run nobody cancelled as an error", async () => {
    const { bridge, user } = await renderWorkspace();
    const running = bridge.hold("run_solver");
    bridge.answer("cancel_runs", {});
    await user.click(button("Compute tax"));
    await user.click(await screen.findByRole("button", { name: "Cancel" }));
    await act(async () => running.resolve(run()));
    await screen.findByText("Solver completed.");
    // The next run's failure is its own: the cancel asked of the run before does not reach it.
    bridge.fail("run_solver", "Could not run solver /ots/bin/taxsolve: Permission denied");
    await user.click(button("Compute tax"));
    expect(await screen.findByRole("alert")).toHaveTextContent(
      "Could not run solver /ots/bin/taxsolve: Permission denied",
    );
  });
});

describe("the banner after a run", () => {
  it.each([
    [
      run({ stdout: "ERROR: Could not open f8949 spreadsheet file 'x.csv'\n" }),
      "alert",
      "Solver completed, but reported an error: ERROR: Could not open f8949 spreadsheet file 'x.csv'",
    ],
    [
      run({ status_code: 1, stdout: "ERROR: Bad float '1O0', reading L1b.\n" }),
      "alert",
      "Solver exited with status 1: ERROR: Bad float '1O0', reading L1b.",
    ],
    [
      run({ stdout: `${STAND_IN_LINE}\n` }),
      "status",
      "Computed with the bundled stand-in solver: it only adds up the values of each line and computes no tax. Choose an OpenTaxSolver folder to compute a real return.",
    ],
  ])("tells what the solver itself reported (%#)", async (result, role, text) => {
    const { bridge, user } = await renderWorkspace();
    bridge.answer("run_solver", result);
    await user.click(button("Compute tax"));
    expect(await screen.findByRole(role)).toHaveTextContent(text);
  });

  it("marks the results out of date once the text changes after the run", async () => {
    const { bridge, user } = await renderWorkspace();
    bridge.answer("run_solver", run());
    await user.click(button("Compute tax"));
    await screen.findByText("Solver completed.");
    expect(screen.queryByText(/earlier version of the text/)).toBeNull();
    await user.click(screen.getByRole("tab", { name: "Fields" }));
    await user.type(box("Line 1"), "1");
    await user.click(screen.getByRole("tab", { name: "Results" }));
    expect(screen.getByText(/earlier version of the text/)).toBeInTheDocument();
  });
});

describe("results kept beside the return", () => {
  it("writes a clean run's results as <stem>_out.txt beside the document and offers them to state forms", async () => {
    const session = await renderWorkspace({ template: TEMPLATE });
    const { bridge, store, user } = session;
    bridge.answer("read_text_file", { content: FEDERAL });
    bridge.answer("run_solver", run());
    bridge.answer("keep_results", { path: "/home/ann/fed_out.txt" });
    await loadReturn(session, "/home/ann/fed.txt");
    await user.click(button("Compute tax"));
    await screen.findByText("Also kept beside the return as /home/ann/fed_out.txt");
    expect(sent(bridge, "keep_results")).toEqual([
      { returnPath: "/home/ann/fed.txt", content: "L24 = 114.18\t\tTotal Tax\n" },
    ]);
    expect(sent(bridge, "write_text_file")).toEqual([]);
    await waitFor(() =>
      expect(store.snapshot()[FEDERAL_RESULTS_KEY]).toBe('"/home/ann/fed_out.txt"'),
    );

    bridge.answer("read_text_file", { content: OREGON });
    await loadReturn(session, "/home/ann/or.txt");
    await user.click(button("Use the federal results /home/ann/fed_out.txt"));
    await user.click(screen.getByRole("tab", { name: "Raw" }));
    expect(
      (
        screen.getByRole("textbox", { name: "Raw OpenTaxSolver template" }) as HTMLTextAreaElement
      ).value.split("\n")[1],
    ).toBe("FileName1040:  \t/home/ann/fed_out.txt { File-name of Form 1040 output file. }");
  });

  it("shows the results at once, then warns when they cannot be kept beside the return", async () => {
    const session = await renderWorkspace({ template: TEMPLATE });
    const { bridge, store, user } = session;
    bridge.answer("read_text_file", { content: FEDERAL });
    bridge.answer("run_solver", run());
    const keeping = bridge.hold("keep_results");
    await loadReturn(session, "/ro/fed.txt");
    await user.click(button("Compute tax"));
    await waitFor(() => expect(banner()).toMatch(/^Solver completed/));
    expect(screen.getByRole("region", { name: "Results text" })).toHaveTextContent("L24 = 114.18");

    act(() => keeping.reject("Results were not kept: /ro/fed_out.txt is a symbolic link."));
    expect(await screen.findByRole("alert")).toHaveTextContent(
      "The results could not be kept beside the return: Results were not kept: /ro/fed_out.txt is a symbolic link.",
    );
    expect(screen.queryByText(/^Also kept beside the return/)).toBeNull();
    // The work folder's copy goes with the next run: it is never offered to state returns.
    await act(async () => undefined);
    expect(store.snapshot()[FEDERAL_RESULTS_KEY]).toBeUndefined();
  });

  it("offers state returns nothing from a return with no file, whose results nothing keeps", async () => {
    const { bridge, store, user } = await renderWorkspace({ template: FEDERAL });
    bridge.answer("run_solver", run());
    await user.click(button("Compute tax"));
    await waitFor(() => expect(banner()).toMatch(/^Solver completed/));
    await act(async () => undefined);
    expect(sent(bridge, "keep_results")).toEqual([]);
    expect(store.snapshot()[FEDERAL_RESULTS_KEY]).toBeUndefined();
  });

  it.each([
    ["a failed run", run({ status_code: 1, stdout: "ERROR: Bad float 'x', reading L1.\n" })],
    ["the stand-in", run({ stdout: `${STAND_IN_LINE}\n` })],
  ])("keeps nothing for %s, whose results other returns must not read", async (_, result) => {
    const session = await renderWorkspace();
    session.bridge.answer("read_text_file", { content: FEDERAL });
    session.bridge.answer("run_solver", result);
    await loadReturn(session, "/home/ann/fed.txt");
    await session.user.click(button("Compute tax"));
    await waitFor(() => expect(sent(session.bridge, "run_solver")).toHaveLength(1));
    await waitFor(() => expect(banner()).not.toBe(""));
    expect(sent(session.bridge, "keep_results")).toEqual([]);
    expect(session.store.snapshot()[FEDERAL_RESULTS_KEY]).toBeUndefined();
  });

  it("warns when the federal results a state return names do not exist", async () => {
    const session = await renderWorkspace({ template: TEMPLATE });
    session.bridge.answer("read_text_file", {
      content: OREGON.replace(
        "FileName1040:  ",
        "FileName1040:  tax_form_files/US_1040/fed_out.txt",
      ),
    });
    session.bridge.answer("file_exists", { exists: false, modified: null });
    session.bridge.answer("run_solver", run({ output_text: "L1 = 5\n" }));
    session.bridge.answer("keep_results", { path: "/home/ann/or_out.txt" });
    await loadReturn(session, "/home/ann/or.txt");
    await session.user.click(button("Compute tax"));
    expect(await screen.findByRole("alert")).toHaveTextContent(
      "The federal results that FileName1040 names do not exist yet: /opt/quillix/ots/tax_form_files/US_1040/fed_out.txt. Compute the federal return first.",
    );
  });
});

describe("the forms a folder holds", () => {
  it("marks the forms the folder lacks in the Form list, which cannot choose them", async () => {
    await renderWorkspace({
      prepare(bridge) {
        bridge.answer("read_template", { content: FEDERAL });
        bridge.answer("find_form_files", { ...FORM_FILES_FOUND, template_found: false });
        // The folder has the first form it is asked about (US 1040); a folder with none is
        // said in one line instead.
        bridge.hold("find_form_files").resolve(FORM_FILES_FOUND);
      },
    });
    await screen.findByText("Loaded US 1040 template.");
    const list = screen.getByRole("combobox", { name: "Form" });
    await waitFor(() =>
      expect(
        within(list).getByRole("option", { name: "Form 2441 (not in this folder)" }),
      ).toBeDisabled(),
    );
    expect(within(list).getByRole("option", { name: "US 1040" })).toBeEnabled();
    expect(list).toHaveAccessibleDescription(/^Not in this OpenTaxSolver folder: Schedule C, /);
  });

  it("links the OpenTaxSolver home page for a folder that computes real returns", async () => {
    await renderWorkspace();
    const link = screen.getByRole("link", { name: "Get OpenTaxSolver" });
    expect(link).toHaveAttribute("href", "https://opentaxsolver.sourceforge.net/");
    expect(link).toHaveAttribute("target", "_blank");
    await act(async () => undefined);
  });
});
