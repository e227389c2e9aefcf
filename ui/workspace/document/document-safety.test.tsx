// @vitest-environment jsdom
import { fireEvent, screen, waitFor } from "@testing-library/react";
import { describe, expect, it } from "vitest";

import { PREFERENCES_KEY } from "../../storage";
import { sent, type FakeBridge } from "../../test/fake-bridge";
import {
  SAMPLE_TEMPLATE,
  banner,
  box,
  button,
  rawText,
  renderWorkspace,
} from "../../test/render-workspace";

const RETURN = "Title:  Sample Return 2025\nL1      52000    ; Wages {from W-2}\n";

type User = Awaited<ReturnType<typeof renderWorkspace>>["user"];

async function loadReturn(bridge: FakeBridge, user: User, path: string, content = RETURN) {
  bridge.answer("read_text_file", { content });
  await user.clear(box("Load path"));
  await user.type(box("Load path"), path);
  await user.click(button("Load file"));
  await screen.findByText(new RegExp(`^Loaded ${path.replace(/[.*+?^${}()|[\]\\/]/g, "\\$&")}`));
}

async function typeFolder(user: User, folder: string) {
  await user.clear(box("OpenTaxSolver folder"));
  await user.type(box("OpenTaxSolver folder"), `${folder}{Enter}`);
}

describe("a start that loaded nothing", () => {
  it("keeps no save path from the last session, so Save cannot write over that file", async () => {
    const { bridge } = await renderWorkspace({
      stored: {
        [PREFERENCES_KEY]: JSON.stringify({
          otsRoot: "/ots",
          selectedFormId: "us-1040",
          savePath: "/home/ann/federal.txt",
          loadPath: "/home/ann/federal.txt",
        }),
      },
      prepare: (fake) => fake.fail("read_template", "Could not read template /ots/x: gone"),
    });
    await screen.findByRole("alert");
    expect(box("Save path").value).toBe("");
    bridge.answer("choose_file", { path: null });
    fireEvent.keyDown(window, { key: "s", ctrlKey: true });
    await waitFor(() => expect(sent(bridge, "choose_file")).toHaveLength(1));
    expect(sent(bridge, "write_text_file")).toEqual([]);
  });

  it("asks plainly before an empty return replaces a file, and Cancel writes nothing", async () => {
    const { bridge, user } = await renderWorkspace({ template: "" });
    bridge.answer("file_exists", { exists: true, modified: 1765000000000 });
    bridge.answer("write_text_file", { path: "/home/ann/federal.txt" });
    await user.type(box("Save path"), "/home/ann/federal.txt");
    await user.click(button("Save file"));
    expect(
      await screen.findByRole("alertdialog", {
        name: "Replace federal.txt with an empty return?",
      }),
    ).toBeInTheDocument();
    await user.click(button("Cancel"));
    expect(sent(bridge, "write_text_file")).toEqual([]);

    await user.click(button("Save file"));
    await user.click(await screen.findByRole("button", { name: "Replace with empty" }));
    await screen.findByText("Saved /home/ann/federal.txt.");
    expect(sent(bridge, "write_text_file")).toEqual([
      { path: "/home/ann/federal.txt", content: "" },
    ]);
  });

  it("asks before saving where a link stands that leads to no file yet", async () => {
    const { bridge, user } = await renderWorkspace();
    bridge.answer("file_exists", { exists: false, modified: null, link: true });
    bridge.answer("write_text_file", { path: "/tmp/shared/return.txt" });
    await user.type(box("Save path"), "/tmp/shared/return.txt");
    await user.click(button("Save file"));
    expect(
      await screen.findByRole("alertdialog", { name: "Replace return.txt?" }),
    ).toBeInTheDocument();
    await user.click(button("Cancel"));
    expect(sent(bridge, "write_text_file")).toEqual([]);
  });

  it("asks before emptying the document's own file too", async () => {
    const { bridge, user } = await renderWorkspace();
    await loadReturn(bridge, user, "/home/ann/federal.txt");
    bridge.answer("file_exists", { exists: true, modified: 1765000000000 });
    await user.click(screen.getByRole("tab", { name: "Raw" }));
    await user.clear(screen.getByRole("textbox", { name: "Raw OpenTaxSolver template" }));
    await user.click(button("Save file"));
    expect(
      await screen.findByRole("alertdialog", {
        name: "Replace federal.txt with an empty return?",
      }),
    ).toBeInTheDocument();
    await user.click(button("Cancel"));
    expect(sent(bridge, "write_text_file")).toEqual([]);
  });
});

describe("a new OpenTaxSolver folder", () => {
  it("keeps the open return, its file and its changes, and reads the form's keys from it", async () => {
    const { bridge, user } = await renderWorkspace();
    await loadReturn(bridge, user, "/home/ann/federal.txt");
    await user.click(screen.getByRole("tab", { name: "Fields" }));
    await user.type(box("Line 1"), "7");
    const edited = await rawText(user);
    const reads = sent(bridge, "read_template").length;

    await typeFolder(user, "/opt/ots");
    await screen.findByText(
      "Forms and solvers now come from /opt/ots. The open return is kept as it is.",
    );
    expect(screen.queryByRole("alertdialog")).toBeNull();
    expect(await rawText(user)).toBe(edited);
    expect(box("Save path").value).toBe("/home/ann/federal.txt");
    expect(document.title).toBe("*federal.txt \u2014 Quillix");
    expect(sent(bridge, "read_template").slice(reads)).toEqual([
      { otsRoot: "/opt/ots", templatePath: "tax_form_files/US_1040/US_1040_template.txt" },
      // And the form's instructions, should the new folder have them.
      { otsRoot: "/opt/ots", templatePath: "src/formdata/f1040_instructions.dat" },
    ]);
  });

  it("keeps a saved return as it is when the same folder is typed again", async () => {
    const { bridge, user } = await renderWorkspace();
    await loadReturn(bridge, user, "/home/ann/federal.txt");
    await typeFolder(user, "/opt/ots");
    await screen.findByText(/^Forms and solvers now come from \/opt\/ots\./);
    await typeFolder(user, "/opt/ots/");
    await screen.findByText(/^Forms and solvers now come from \/opt\/ots\/\./);
    expect(await rawText(user)).toBe(RETURN);
    expect(box("Save path").value).toBe("/home/ann/federal.txt");
  });

  it("replaces a blank template nobody has touched by the new folder's own", async () => {
    const { bridge, user } = await renderWorkspace();
    bridge.answer("read_template", { content: `${SAMPLE_TEMPLATE}L3 ;\n` });
    await typeFolder(user, "/opt/ots");
    await screen.findByText("Loaded US 1040 template.");
    expect(await rawText(user)).toBe(`${SAMPLE_TEMPLATE}L3 ;\n`);
  });
});

describe("files of the OpenTaxSolver folder", () => {
  it("loads an example of the chosen folder as a sample: the first save asks where", async () => {
    const { bridge, user } = await renderWorkspace();
    await typeFolder(user, "/opt/ots");
    await screen.findByText("Loaded US 1040 template.");
    const example = "/opt/ots/tax_form_files/US_1040/US_1040_example.txt";
    await loadReturn(bridge, user, example);
    expect(box("Save path").value).toBe("");
    bridge.answer("choose_file", { path: null });
    await user.keyboard("{Control>}s{/Control}");
    await waitFor(() => expect(sent(bridge, "choose_file")).toHaveLength(1));
    expect(sent(bridge, "write_text_file")).toEqual([]);
  });
});

describe("saving into a folder that does not exist yet", () => {
  function prepareMissingFolder(bridge: FakeBridge) {
    bridge.answer("file_exists", { exists: false, modified: null });
    bridge
      .hold("write_text_file")
      .reject(
        "Could not write file /home/ann/taxes/federal.txt: No such file or directory (os error 2)",
      );
    bridge.answer("write_text_file", { path: "/home/ann/taxes/federal.txt" });
    bridge.answer("create_folder", {});
  }

  it("offers to create the folder, then saves", async () => {
    const { bridge, user } = await renderWorkspace();
    prepareMissingFolder(bridge);
    await user.type(box("Save path"), "~/taxes/federal.txt");
    await user.click(button("Save file"));
    await user.click(await screen.findByRole("button", { name: "Create and save" }));
    await screen.findByText("Saved /home/ann/taxes/federal.txt.");
    expect(sent(bridge, "create_folder")).toEqual([{ path: "/home/ann/taxes" }]);
    expect(sent(bridge, "write_text_file")).toHaveLength(2);
  });

  it("creates nothing when the user cancels, and says why a folder cannot be made", async () => {
    const { bridge, user } = await renderWorkspace();
    prepareMissingFolder(bridge);
    await user.type(box("Save path"), "/home/ann/taxes/federal.txt");
    await user.click(button("Save file"));
    expect(
      await screen.findByRole("alertdialog", { name: "Create the folder /home/ann/taxes?" }),
    ).toBeInTheDocument();
    await user.click(button("Cancel"));
    expect(sent(bridge, "create_folder")).toEqual([]);
    expect(banner()).toBe("");

    bridge.hold("write_text_file").reject("Could not write file: missing");
    bridge.fail(
      "create_folder",
      "Could not create folder /home/ann/taxes: Permission denied (os error 13)",
    );
    await user.click(button("Save file"));
    await user.click(await screen.findByRole("button", { name: "Create and save" }));
    expect(await screen.findByRole("alert")).toHaveTextContent(
      "Could not create folder /home/ann/taxes: Permission denied (os error 13)",
    );
    expect(document.title).toBe("Quillix");
  });
});

describe("undo and redo", () => {
  it("takes back field and raw edits in turn with Ctrl+Z, and redoes them with Ctrl+Shift+Z", async () => {
    const { user } = await renderWorkspace();
    const blank = await rawText(user);
    await user.click(screen.getByRole("tab", { name: "Fields" }));
    await user.type(box("Line 1"), "5");
    const afterField = await rawText(user);
    expect(afterField).not.toBe(blank);
    // A second step: edits a moment apart merge, so the raw edit is made to stand apart.
    await new Promise((resolve) => setTimeout(resolve, 1100));
    const raw = screen.getByRole("textbox", { name: "Raw OpenTaxSolver template" });
    await user.type(raw, "X");
    const afterRaw = await rawText(user);

    await user.keyboard("{Control>}z{/Control}");
    expect(await rawText(user)).toBe(afterField);
    await user.keyboard("{Control>}z{/Control}");
    expect(await rawText(user)).toBe(blank);
    expect(document.title).toBe("Quillix");
    await user.keyboard("{Control>}z{/Control}");
    expect(await rawText(user)).toBe(blank);

    await user.keyboard("{Control>}{Shift>}z{/Shift}{/Control}");
    expect(await rawText(user)).toBe(afterField);
    await user.keyboard("{Control>}y{/Control}");
    expect(await rawText(user)).toBe(afterRaw);
  });

  it("starts afresh with each loaded document", async () => {
    const { bridge, user } = await renderWorkspace();
    await user.click(screen.getByRole("tab", { name: "Fields" }));
    await user.type(box("Line 1"), "5");
    bridge.answer("read_text_file", { content: RETURN });
    await user.type(box("Load path"), "/home/ann/federal.txt");
    await user.click(button("Load file"));
    await user.click(await screen.findByRole("button", { name: "Discard" }));
    await screen.findByText("Loaded /home/ann/federal.txt.");
    await user.keyboard("{Control>}z{/Control}");
    expect(await rawText(user)).toBe(RETURN);
  });
});

describe("undo in boxes outside the document", () => {
  it("leaves Ctrl+Z in a path box to the box, and the document as it is", async () => {
    const { user } = await renderWorkspace();
    await user.click(screen.getByRole("tab", { name: "Fields" }));
    await user.type(box("Line 1"), "5");
    const edited = await rawText(user);
    await user.type(box("Save path"), "/home/ann/x.txt");
    await user.keyboard("{Control>}z{/Control}");
    expect(await rawText(user)).toBe(edited);
  });
});
