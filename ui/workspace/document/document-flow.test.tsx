// @vitest-environment jsdom
import { act, fireEvent, screen, waitFor } from "@testing-library/react";
import { describe, expect, it } from "vitest";

import { PREFERENCES_KEY } from "../../storage";
import {
  SAMPLE_TEMPLATE,
  WINDOW_START,
  banner,
  box,
  button,
  rawText,
  renderWorkspace,
} from "../../test/render-workspace";
import { sent, type FakeBridge } from "../../test/fake-bridge";

const OREGON_RETURN = "Title: Oregon Form OR-40 - 2025\nOR_Line1  10 ;\n";

/** The title the window was last given. */
function shownTitle(bridge: FakeBridge): unknown {
  return sent(bridge, "show_document").at(-1);
}

async function edit(user: Awaited<ReturnType<typeof renderWorkspace>>["user"]) {
  await user.click(screen.getByRole("tab", { name: "Fields" }));
  await user.type(box("Line 1"), "0");
}

describe("the open document", () => {
  it("shows its name and its unsaved changes in the window title", async () => {
    const { bridge, user } = await renderWorkspace();
    bridge.answer("file_exists", { exists: false, modified: null });
    bridge.answer("write_text_file", { path: "/home/ann/r.txt" });
    await waitFor(() => expect(shownTitle(bridge)).toEqual({ title: "Quillix", unsaved: false }));
    await edit(user);
    expect(shownTitle(bridge)).toEqual({ title: "*Quillix", unsaved: true });
    expect(document.title).toBe("*Quillix");

    await user.type(box("Save path"), "~/r.txt");
    await user.click(button("Save file"));
    await screen.findByText("Saved /home/ann/r.txt.");
    expect(shownTitle(bridge)).toEqual({ title: "r.txt \u2014 Quillix", unsaved: false });
    await user.type(box("Line 1"), "5");
    expect(shownTitle(bridge)).toEqual({ title: "*r.txt \u2014 Quillix", unsaved: true });
  });

  it.each([
    ["Blank template", async () => fireEvent.click(button("Blank template"))],
    [
      "a form change",
      async () =>
        fireEvent.change(screen.getByRole("combobox", { name: "Form" }), {
          target: { value: "or-40" },
        }),
    ],
    ["Load file", async () => fireEvent.click(button("Load file"))],
  ])("asks before %s drops unsaved changes, and Cancel keeps them", async (_, act_) => {
    const { bridge, user } = await renderWorkspace();
    bridge.answer("read_text_file", { content: OREGON_RETURN });
    await user.type(box("Load path"), "/home/ann/or.txt");
    await edit(user);
    const before = await rawText(user);
    await act_();
    expect(
      await screen.findByRole("alertdialog", { name: "Save changes to this return?" }),
    ).toBeInTheDocument();
    await user.click(button("Cancel"));
    expect(screen.queryByRole("alertdialog")).toBeNull();
    expect(await rawText(user)).toBe(before);
    expect(screen.getByRole("combobox", { name: "Form" })).toHaveValue("us-1040");
    expect(sent(bridge, "read_text_file")).toEqual([]);
    expect(sent(bridge, "read_template")).toHaveLength(1);
  });

  it("loads after Discard, and saves first after Save", async () => {
    const { bridge, user } = await renderWorkspace();
    bridge.answer("read_text_file", { content: OREGON_RETURN });
    bridge.answer("file_exists", { exists: false, modified: null });
    bridge.answer("write_text_file", { path: "/home/ann/mine.txt" });
    await user.type(box("Load path"), "/home/ann/or.txt");
    await edit(user);
    await user.click(button("Load file"));
    await user.click(await screen.findByRole("button", { name: "Discard" }));
    await screen.findByText(/^Loaded \/home\/ann\/or\.txt\./);
    expect(sent(bridge, "write_text_file")).toEqual([]);

    await user.type(box("OR Line1"), "5");
    await user.clear(box("Save path"));
    await user.type(box("Save path"), "/home/ann/mine.txt");
    await user.click(button("Blank template"));
    await user.click(await screen.findByRole("button", { name: "Save" }));
    await screen.findByText("Loaded Oregon 40 template.");
    expect(sent(bridge, "write_text_file")).toEqual([
      { path: "/home/ann/mine.txt", content: "Title: Oregon Form OR-40 - 2025\nOR_Line1  105 ;\n" },
    ]);
  });

  it("asks before a save replaces another existing file, and Cancel writes nothing", async () => {
    const { bridge, user } = await renderWorkspace();
    bridge.answer("file_exists", { exists: true, modified: 1765000000000 });
    bridge.answer("write_text_file", { path: "/home/ann/old.txt" });
    await user.type(box("Save path"), "/home/ann/old.txt");
    await user.click(button("Save file"));
    expect(
      await screen.findByRole("alertdialog", { name: "Replace old.txt?" }),
    ).toBeInTheDocument();
    await user.click(button("Cancel"));
    expect(sent(bridge, "write_text_file")).toEqual([]);

    await user.click(button("Save file"));
    await user.click(await screen.findByRole("button", { name: "Replace" }));
    await screen.findByText("Saved /home/ann/old.txt.");
    // Saving the open document again asks nothing.
    await user.click(button("Save file"));
    await waitFor(() => expect(sent(bridge, "write_text_file")).toHaveLength(2));
    expect(screen.queryByRole("alertdialog")).toBeNull();
  });

  it("refuses a relative path before any command runs", async () => {
    const { bridge, user } = await renderWorkspace();
    await user.type(box("Save path"), "taxes/r.txt");
    await user.click(button("Save file"));
    expect(await screen.findByRole("alert")).toHaveTextContent(
      "Use a full path, such as ~/taxes/return.txt: taxes/r.txt does not say where it is.",
    );
    expect(sent(bridge, "file_exists")).toEqual([]);
    expect(sent(bridge, "write_text_file")).toEqual([]);
  });

  it("empties the save path with a new blank template and a form change", async () => {
    const { bridge, store, user } = await renderWorkspace();
    bridge.answer("read_text_file", { content: "L1 5 ;\n" });
    await user.type(box("Load path"), "/home/ann/r.txt");
    await user.click(button("Load file"));
    await screen.findByText("Loaded /home/ann/r.txt.");
    expect(box("Save path").value).toBe("/home/ann/r.txt");
    await user.click(button("Blank template"));
    await screen.findByText("Loaded US 1040 template.");
    expect(box("Save path").value).toBe("");
    await waitFor(() => expect(store.snapshot()[PREFERENCES_KEY]).toContain('"savePath":""'));
  });

  it("chooses the form a loaded file's title names, and reads that form's keys", async () => {
    const { bridge, user } = await renderWorkspace();
    bridge.answer("read_text_file", { content: OREGON_RETURN });
    await user.type(box("Load path"), "/home/ann/or.txt");
    await user.click(button("Load file"));
    expect(await screen.findByRole("status")).toHaveTextContent(
      "Loaded /home/ann/or.txt. Its title names Oregon 40, so that form is chosen now.",
    );
    expect(screen.getByRole("combobox", { name: "Form" })).toHaveValue("or-40");
    expect(box("Solver input name").value).toBe("OR_40_2025.txt");
    await waitFor(() =>
      expect(sent(bridge, "read_template").at(-1)).toEqual({
        otsRoot: "__bundled__",
        templatePath: "tax_form_files/OR_40/OR_40_2025_template.txt",
      }),
    );
    expect(await rawText(user)).toBe(OREGON_RETURN);
  });

  it("treats a file of the shipped folder as a sample with no file of its own", async () => {
    const { bridge, user } = await renderWorkspace();
    const sample = `${WINDOW_START.shippedFolder}/tax_form_files/US_1040/US_1040_template.txt`;
    bridge.answer("read_text_file", { content: SAMPLE_TEMPLATE });
    await user.type(box("Load path"), sample);
    await user.click(button("Load file"));
    await screen.findByText(`Loaded ${sample}.`);
    expect(box("Save path").value).toBe("");
    expect(shownTitle(bridge)).toEqual({ title: "Quillix", unsaved: false });
  });
});

describe("choosers and keys", () => {
  it("loads the file chosen by Load path's Browse, and saves where Save path's Browse chose", async () => {
    const { bridge, user } = await renderWorkspace();
    bridge.answer("choose_file", { path: "/home/ann/chosen.txt" });
    bridge.answer("read_text_file", { content: "L1 5 ;\n" });
    await user.click(button("Browse for a file to load"));
    await screen.findByText("Loaded /home/ann/chosen.txt.");
    expect(box("Load path").value).toBe("/home/ann/chosen.txt");
    expect(sent(bridge, "read_text_file")).toEqual([{ path: "/home/ann/chosen.txt" }]);

    bridge.answer("choose_file", { path: "/home/ann/copy.txt" });
    bridge.answer("file_exists", { exists: false, modified: null });
    bridge.answer("write_text_file", { path: "/home/ann/copy.txt" });
    await user.click(button("Browse for a place to save"));
    await screen.findByText("Saved /home/ann/copy.txt.");
    expect(box("Save path").value).toBe("/home/ann/copy.txt");
    expect(sent(bridge, "write_text_file")).toEqual([
      { path: "/home/ann/copy.txt", content: "L1 5 ;\n" },
    ]);
    expect(sent(bridge, "choose_file")).toEqual([
      { mode: "open", path: "" },
      { mode: "save", path: "/home/ann/chosen.txt" },
    ]);
  });

  it("does nothing when the chooser is cancelled", async () => {
    const { bridge, user } = await renderWorkspace();
    bridge.answer("choose_file", { path: null });
    await user.click(button("Browse for a file to load"));
    await user.click(button("Browse for a place to save"));
    await waitFor(() => expect(sent(bridge, "choose_file")).toHaveLength(2));
    expect(box("Load path").value).toBe("");
    expect(sent(bridge, "read_text_file")).toEqual([]);
    expect(sent(bridge, "write_text_file")).toEqual([]);
    expect(banner()).toBe("Loaded US 1040 template.");
  });

  it("saves with Ctrl+S, through the chooser when there is no save path", async () => {
    const { bridge, store, user } = await renderWorkspace();
    bridge.answer("choose_file", { path: "/home/ann/taxes/new.txt" });
    bridge.answer("file_exists", { exists: false, modified: null });
    bridge.answer("write_text_file", { path: "/home/ann/taxes/new.txt" });
    await user.keyboard("{Control>}s{/Control}");
    await screen.findByText("Saved /home/ann/taxes/new.txt.");
    // Nothing saved yet: the form's file name in the home folder.
    expect(sent(bridge, "choose_file")).toEqual([
      { mode: "save", path: "/home/ann/US_1040_2025.txt" },
    ]);
    expect(box("Save path").value).toBe("/home/ann/taxes/new.txt");
    // Another form's new return: its file name in the folder of the return saved last, kept for
    // the next start too.
    expect(JSON.parse(store.read(PREFERENCES_KEY) ?? "{}")).toMatchObject({
      saveFolder: "/home/ann/taxes",
    });
    await user.selectOptions(screen.getByRole("combobox", { name: "Form" }), "California 540");
    await screen.findByText("Loaded California 540 template.");
    await user.keyboard("{Control>}s{/Control}");
    await screen.findByText("Saved /home/ann/taxes/new.txt.");
    expect(sent(bridge, "choose_file").at(-1)).toEqual({
      mode: "save",
      path: "/home/ann/taxes/CA_540_2025.txt",
    });
  });

  it("opens a chosen file with Ctrl+O", async () => {
    const { bridge, user } = await renderWorkspace();
    bridge.answer("choose_file", { path: "/home/ann/r.txt" });
    bridge.answer("read_text_file", { content: "L1 5 ;\n" });
    await user.keyboard("{Control>}o{/Control}");
    await screen.findByText("Loaded /home/ann/r.txt.");
    expect(sent(bridge, "read_text_file")).toEqual([{ path: "/home/ann/r.txt" }]);
  });
});

describe("closing the window", () => {
  it("asks when changes are unsaved: Cancel stays, Discard closes", async () => {
    const { bridge, user } = await renderWorkspace();
    bridge.answer("close_window", {});
    await edit(user);
    await act(async () => void window.dispatchEvent(new Event("quillix:close-request")));
    await user.click(await screen.findByRole("button", { name: "Cancel" }));
    expect(sent(bridge, "close_window")).toEqual([]);
    expect(box("Line 1").value).toBe("8500");

    await act(async () => void window.dispatchEvent(new Event("quillix:close-request")));
    await user.click(await screen.findByRole("button", { name: "Discard" }));
    await waitFor(() => expect(sent(bridge, "close_window")).toEqual([{}]));
  });
});

describe("closing while busy", () => {
  it("still asks while a command is outstanding", async () => {
    const { bridge, user } = await renderWorkspace();
    bridge.answer("close_window", {});
    await edit(user);
    const run = bridge.hold("run_solver");
    await user.click(button("Compute tax"));
    expect(button("Compute tax")).toBeDisabled();
    await act(async () => void window.dispatchEvent(new Event("quillix:close-request")));
    await user.click(await screen.findByRole("button", { name: "Discard" }));
    await waitFor(() => expect(sent(bridge, "close_window")).toEqual([{}]));
    await act(async () => run.reject("Solver binary does not exist: /x"));
  });
});

describe("a file given at start", () => {
  it("opens as the document after the start form's template", async () => {
    const { bridge } = await renderWorkspace({
      prepare(fake) {
        fake.answer("window_start", { ...WINDOW_START, startFile: "/home/ann/or.txt" });
        fake.answer("read_template", { content: SAMPLE_TEMPLATE });
        fake.answer("read_text_file", { content: OREGON_RETURN });
      },
    });
    expect(await screen.findByRole("status")).toHaveTextContent(/^Loaded \/home\/ann\/or\.txt\./);
    expect(sent(bridge, "read_text_file")).toEqual([{ path: "/home/ann/or.txt" }]);
    expect(box("Save path").value).toBe("/home/ann/or.txt");
    expect(banner()).toContain("Oregon 40");
  });
});
