// @vitest-environment jsdom
// The OpenTaxSolver folder box: what it shows, a refused folder, "~", and the actions clicked
// right after a folder is typed.
import { screen, waitFor } from "@testing-library/react";
import { describe, expect, it } from "vitest";

import { sent, type FakeBridge } from "../../test/fake-bridge";
import { box, button, renderWorkspace } from "../../test/render-workspace";
import { solverRun } from "../../test/solver-run";

const FOLDER_BOX = "OpenTaxSolver folder";

/** The folder answers that it holds no form, so it is refused. */
function refuseFolders(bridge: FakeBridge): void {
  bridge.answer("find_form_files", {
    template_path: "/x/t.txt",
    template_found: false,
    solver_path: "/x/s",
    solver_found: false,
  });
}

function folderUsed(): string {
  return document.querySelector(".status-folder")?.textContent ?? "";
}

describe("the folder box", () => {
  it("marks a refused folder in its box, says which folder stays, until it is edited or left", async () => {
    const { bridge, user } = await renderWorkspace();
    refuseFolders(bridge);
    await user.clear(box(FOLDER_BOX));
    await user.type(box(FOLDER_BOX), "/nope{Enter}");
    await waitFor(() => expect(box(FOLDER_BOX)).toHaveAttribute("aria-invalid", "true"));
    expect(box(FOLDER_BOX).value).toBe("/nope");
    expect(box(FOLDER_BOX)).toHaveAccessibleErrorMessage(
      "Not taken. Forms and solvers still come from the bundled stand-in copy.",
    );
    expect(box(FOLDER_BOX)).toHaveAccessibleDescription(
      /^Not taken\. Forms and solvers still come from the bundled stand-in copy\. Use __bundled__/,
    );
    // Editing takes the mark away; the text is a new one, not yet refused.
    await user.type(box(FOLDER_BOX), "x");
    expect(box(FOLDER_BOX)).not.toHaveAttribute("aria-invalid");
    await user.type(box(FOLDER_BOX), "{Backspace}{Enter}");
    await waitFor(() => expect(box(FOLDER_BOX)).toHaveAttribute("aria-invalid", "true"));
    // Leaving the box puts the folder in use back.
    await user.tab();
    expect(box(FOLDER_BOX).value).toBe("__bundled__");
    expect(box(FOLDER_BOX)).not.toHaveAttribute("aria-invalid");
  });

  it.each([
    ["~/ots", "/home/ann/ots"],
    ["  ~  ", "/home/ann"],
    ["~ann/ots", "~ann/ots"],
  ])("reads %j as %j", async (typed, folder) => {
    const { bridge, user } = await renderWorkspace();
    await user.clear(box(FOLDER_BOX));
    await user.type(box(FOLDER_BOX), `${typed}{Enter}`);
    await waitFor(() => expect(box(FOLDER_BOX).value).toBe(folder));
    expect(sent(bridge, "find_form_files").at(-1)).toMatchObject({ otsRoot: folder });
    await waitFor(() =>
      expect(sent(bridge, "read_template").at(-1)).toMatchObject({ otsRoot: folder }),
    );
  });

  it("names under the banner the folder a template load or a run used", async () => {
    const { bridge, user } = await renderWorkspace();
    expect(folderUsed()).toBe("OpenTaxSolver folder used: the bundled stand-in copy");
    await user.clear(box(FOLDER_BOX));
    await user.type(box(FOLDER_BOX), "/home/ann/ots{Enter}");
    await waitFor(() => expect(folderUsed()).toBe("OpenTaxSolver folder used: /home/ann/ots"));
    bridge.answer("run_solver", solverRun({ status_code: 2 }));
    await user.click(button("Compute tax"));
    await screen.findByText("Solver exited with status 2.");
    expect(folderUsed()).toBe("OpenTaxSolver folder used: /home/ann/ots");
    // A refused folder leaves the folder in use named, not the refused one.
    refuseFolders(bridge);
    await user.clear(box(FOLDER_BOX));
    await user.type(box(FOLDER_BOX), "/nope{Enter}");
    await waitFor(() => expect(box(FOLDER_BOX)).toHaveAttribute("aria-invalid", "true"));
    bridge.answer("run_solver", solverRun());
    await user.click(button("Compute tax"));
    await screen.findByText("Solver completed.");
    expect(folderUsed()).toBe("OpenTaxSolver folder used: /home/ann/ots");
    expect(box(FOLDER_BOX).value).toBe("/home/ann/ots");
  });

  it.each([
    ["Compute tax", "run_solver"],
    ["Blank template", "read_template"],
  ])("runs %s clicked right after typing a folder on that folder", async (name, command) => {
    const { bridge, user } = await renderWorkspace();
    bridge.answer("run_solver", solverRun());
    const before = sent(bridge, command).length;
    await user.clear(box(FOLDER_BOX));
    await user.type(box(FOLDER_BOX), "/home/ann/ots");
    await user.click(button(name));
    await waitFor(() =>
      expect(sent(bridge, command).slice(before).at(-1)).toMatchObject({
        otsRoot: "/home/ann/ots",
      }),
    );
    await waitFor(() => expect(folderUsed()).toBe("OpenTaxSolver folder used: /home/ann/ots"));
    expect(sent(bridge, "run_solver").every((args) => args.otsRoot === "/home/ann/ots")).toBe(true);
  });
});
