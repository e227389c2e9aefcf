// @vitest-environment jsdom
import { act, fireEvent, screen, waitFor } from "@testing-library/react";
import { describe, expect, it } from "vitest";

import { sent, type FakeBridge } from "../../test/fake-bridge";
import {
  SAMPLE_TEMPLATE,
  WINDOW_START,
  banner,
  box,
  button,
  rawText,
  renderWorkspace,
} from "../../test/render-workspace";
import { PAGE_RELOADED_NOTICE, PAGE_RESTORED_NOTICE } from "./recovery-text";

const FEDERAL = "/home/ann/federal.txt";
const RETURN = "Title:  Sample Return 2025\nL1      52000    ; Wages {from W-2}\n";
const DRAFT = "Title:  Sample Return 2025\nL1      52000.50 ; Wages {from W-2}\n";
const LOADED = {
  exists: true,
  modified: 1767500000123,
  modifiedNs: "1767500000123456789",
  size: 64,
};
// Saved by another window within the same millisecond: only the finer time tells.
const RESAVED = { ...LOADED, modifiedNs: "1767500000123999999" };
const NOTHING = { exists: false, modified: null, modifiedNs: null, size: null };

type User = Awaited<ReturnType<typeof renderWorkspace>>["user"];

async function loadFederal(bridge: FakeBridge, user: User) {
  bridge.answer("read_text_file", { content: RETURN });
  bridge.answer("file_exists", LOADED);
  await user.clear(box("Load path"));
  await user.type(box("Load path"), FEDERAL);
  await user.click(button("Load file"));
  await screen.findByText(`Loaded ${FEDERAL}.`);
}

async function editWages(user: User) {
  await user.click(screen.getByRole("tab", { name: "Fields" }));
  await user.type(box("Line 1"), ".50");
}

/** Answers the next calls of file_exists, in order, with `answers`. */
function nextStatuses(bridge: FakeBridge, ...answers: unknown[]) {
  for (const answer of answers) bridge.hold("file_exists").resolve(answer);
}

describe("a save over a file that changed on disk since it was opened", () => {
  it("saves without asking while the file is as it was loaded", async () => {
    const { bridge, user } = await renderWorkspace();
    await loadFederal(bridge, user);
    await editWages(user);
    bridge.answer("write_text_file", { path: FEDERAL });
    await user.click(button("Save file"));
    await screen.findByText(`Saved ${FEDERAL}.`);
    expect(screen.queryByRole("alertdialog")).toBeNull();
    expect(sent(bridge, "write_text_file")).toEqual([{ path: FEDERAL, content: DRAFT }]);
  });

  it.each([
    ["Replace", [{ path: FEDERAL, content: DRAFT }], `Saved ${FEDERAL}.`],
    // "federal (2).txt" is taken already: the next free name keeps both.
    [
      "Keep both",
      [{ path: "/home/ann/federal (3).txt", content: DRAFT }],
      "Saved /home/ann/federal (3).txt.",
    ],
    ["Cancel", [], ""],
  ])("asks first, and %s does so", async (answer, writes, notice) => {
    const { bridge, user } = await renderWorkspace();
    await loadFederal(bridge, user);
    await editWages(user);
    bridge.answer("write_text_file", { path: writes[0]?.path ?? FEDERAL });
    nextStatuses(bridge, RESAVED, ...(answer === "Keep both" ? [LOADED, NOTHING, NOTHING] : []));
    await user.click(button("Save file"));
    const dialog = await screen.findByRole("alertdialog", {
      name: "federal.txt changed on disk since you opened it",
    });
    expect(dialog).toBeInTheDocument();
    await user.click(button(answer));
    if (notice !== "") await screen.findByText(notice);
    else await waitFor(() => expect(screen.queryByRole("alertdialog")).toBeNull());
    expect(sent(bridge, "write_text_file")).toEqual(writes);
    if (answer === "Keep both") {
      expect(sent(bridge, "file_exists").slice(-5)).toEqual([
        { path: FEDERAL },
        { path: "/home/ann/federal (2).txt" },
        { path: "/home/ann/federal (3).txt" },
        { path: "/home/ann/federal (3).txt" },
        { path: "/home/ann/federal (3).txt" },
      ]);
      expect(box("Save path").value).toBe("/home/ann/federal (3).txt");
    }
  });

  it("remembers the file as its own save left it: the next save does not ask", async () => {
    const { bridge, user } = await renderWorkspace();
    await loadFederal(bridge, user);
    await editWages(user);
    bridge.answer("write_text_file", { path: FEDERAL });
    nextStatuses(bridge, LOADED, RESAVED);
    await user.click(button("Save file"));
    await screen.findByText(`Saved ${FEDERAL}.`);
    await user.type(box("Line 1"), "1");
    bridge.answer("file_exists", RESAVED);
    await user.click(button("Save file"));
    await waitFor(() => expect(sent(bridge, "write_text_file")).toHaveLength(2));
    expect(screen.queryByRole("alertdialog")).toBeNull();
  });
});

describe("the recovery draft", () => {
  it("keeps the unsaved text a moment behind the typing, and removes it once saved", async () => {
    const { bridge, user } = await renderWorkspace();
    await loadFederal(bridge, user);
    await editWages(user);
    await waitFor(() =>
      expect(sent(bridge, "write_draft").at(-1)).toEqual({ documentPath: FEDERAL, content: DRAFT }),
    );
    expect(sent(bridge, "remove_draft")).toEqual([]);
    bridge.answer("write_text_file", { path: FEDERAL });
    await user.click(button("Save file"));
    await screen.findByText(`Saved ${FEDERAL}.`);
    await waitFor(() => expect(sent(bridge, "remove_draft")).toEqual([{ id: "00000000000000aa" }]));
    expect(sent(bridge, "write_text_file")).toEqual([{ path: FEDERAL, content: DRAFT }]);
  });

  it("is written at once when the page is hidden, and removed when the edit is taken back", async () => {
    const { bridge, user } = await renderWorkspace();
    await loadFederal(bridge, user);
    await user.click(screen.getByRole("tab", { name: "Fields" }));
    // One change, and the page hidden in the same turn: no timer has run.
    fireEvent.change(box("Line 1"), { target: { value: "52000.50" } });
    await act(async () => void window.dispatchEvent(new Event("pagehide")));
    expect(sent(bridge, "write_draft")).toEqual([{ documentPath: FEDERAL, content: DRAFT }]);
    await user.click(button("Undo"));
    await waitFor(() => expect(sent(bridge, "remove_draft")).toHaveLength(1));
  });

  it("is removed when the changes are discarded on closing, before the window closes", async () => {
    const { bridge, user } = await renderWorkspace();
    await editWages(user);
    window.dispatchEvent(new Event("pagehide"));
    bridge.answer("close_window", {});
    await act(async () => void window.dispatchEvent(new Event("quillix:close-request")));
    await user.click(await screen.findByRole("button", { name: "Discard" }));
    await waitFor(() => expect(sent(bridge, "close_window")).toEqual([{}]));
    const order = bridge.calls.map((call) => call.command);
    expect(order.lastIndexOf("remove_draft")).toBeLessThan(order.lastIndexOf("close_window"));
    expect(order.lastIndexOf("remove_draft")).toBeGreaterThan(order.lastIndexOf("write_draft"));
  });

  it("says once when the draft cannot be kept, and tries again at the next change", async () => {
    const { bridge, user } = await renderWorkspace();
    bridge.fail(
      "write_draft",
      "Could not write recovery draft /d/draft.json: No space left on device",
    );
    await editWages(user);
    await waitFor(() => expect(sent(bridge, "write_draft").length).toBeGreaterThan(0));
    await screen.findByText(
      "The unsaved changes could not be kept as a recovery draft: Could not write recovery draft /d/draft.json: No space left on device",
    );
    const tries = sent(bridge, "write_draft").length;
    await user.type(box("Line 1"), "5");
    await waitFor(() => expect(sent(bridge, "write_draft").length).toBeGreaterThan(tries));
  });
});

describe("a draft left by a program that closed unexpectedly", () => {
  const LEFT = { id: "00000000000000bb", document_path: FEDERAL, own: false };

  function startWith(drafts: unknown[], start = WINDOW_START) {
    return renderWorkspace({
      prepare: (bridge) => {
        bridge.answer("window_start", start);
        bridge.answer("read_template", { content: SAMPLE_TEMPLATE });
        bridge.answer("list_drafts", { drafts });
        bridge.answer("read_draft", { document_path: FEDERAL, content: DRAFT });
        bridge.answer("read_text_file", { content: RETURN });
        bridge.answer("file_exists", LOADED);
      },
    });
  }

  it("is offered at start; Restore puts it over the file as an unsaved change", async () => {
    const { bridge, user } = await startWith([LEFT]);
    await screen.findByRole("alertdialog", {
      name: "Quillix closed with unsaved changes to federal.txt",
    });
    await user.click(button("Restore"));
    await screen.findByText(
      "Restored the unsaved changes to federal.txt from the recovery draft. They are not saved yet.",
    );
    expect(await rawText(user)).toBe(DRAFT);
    expect(sent(bridge, "show_document").at(-1)).toEqual({
      title: "*federal.txt \u2014 Quillix",
      unsaved: true,
    });
    // This window's own draft holds the changes before the one left behind goes; the file stays.
    const order = bridge.calls.map((call) => call.command);
    expect(order.indexOf("write_draft")).toBeLessThan(order.indexOf("remove_draft"));
    expect(sent(bridge, "remove_draft")).toEqual([{ id: LEFT.id }]);
    expect(sent(bridge, "write_text_file")).toEqual([]);
    // Undo goes back to the file's text.
    await user.click(button("Undo"));
    expect(await rawText(user)).toBe(RETURN);
  });

  it("still belongs to its file when the file cannot be read any more", async () => {
    const { bridge, user } = await startWith([LEFT]);
    bridge.fail("read_text_file", `Could not read file ${FEDERAL}: No such file or directory`);
    await user.click(await screen.findByRole("button", { name: "Restore" }));
    await screen.findByText(`Could not read file ${FEDERAL}: No such file or directory`);
    expect(await rawText(user)).toBe(DRAFT);
    await waitFor(() =>
      expect(sent(bridge, "show_document").at(-1)).toEqual({
        title: "*federal.txt \u2014 Quillix",
        unsaved: true,
      }),
    );
    expect(sent(bridge, "write_text_file")).toEqual([]);
  });

  it("is removed on Discard, and the start's template stays", async () => {
    const { bridge, user } = await startWith([
      { id: "00000000000000cc", document_path: null, own: false },
    ]);
    await screen.findByRole("alertdialog", {
      name: "Quillix closed with unsaved changes to this return",
    });
    await user.click(button("Discard"));
    await waitFor(() => expect(sent(bridge, "remove_draft")).toEqual([{ id: "00000000000000cc" }]));
    expect(await rawText(user)).toBe(SAMPLE_TEMPLATE);
    expect(sent(bridge, "read_draft")).toEqual([]);
  });

  it("stays for the next start when the question is cancelled", async () => {
    const { bridge, user } = await startWith([LEFT]);
    await screen.findByRole("alertdialog");
    await user.keyboard("{Escape}");
    await waitFor(() => expect(screen.queryByRole("alertdialog")).toBeNull());
    expect(sent(bridge, "remove_draft")).toEqual([]);
    expect(await rawText(user)).toBe(SAMPLE_TEMPLATE);
  });
});

describe("a page loaded again after its web process ended", () => {
  it("takes its own draft back without asking, and says what happened", async () => {
    const { bridge, user } = await renderWorkspace({
      prepare: (fake) => {
        fake.answer("window_start", { ...WINDOW_START, pageRestarted: true });
        fake.answer("read_template", { content: SAMPLE_TEMPLATE });
        fake.answer("list_drafts", {
          drafts: [{ id: "00000000000000aa", document_path: FEDERAL, own: true }],
        });
        fake.answer("read_draft", { document_path: FEDERAL, content: DRAFT });
        fake.answer("read_text_file", { content: RETURN });
        fake.answer("file_exists", LOADED);
      },
    });
    await screen.findByText(PAGE_RESTORED_NOTICE);
    expect(screen.queryByRole("alertdialog")).toBeNull();
    expect(await rawText(user)).toBe(DRAFT);
    expect(sent(bridge, "remove_draft")).toEqual([]);
    expect(sent(bridge, "write_text_file")).toEqual([]);
    // The draft is this window's own again, even before the page writes it anew.
    await user.click(button("Undo"));
    await waitFor(() => expect(sent(bridge, "remove_draft")).toEqual([{ id: "00000000000000aa" }]));
  });

  it("says so also when there was nothing to take back", async () => {
    await renderWorkspace({
      prepare: (fake) => {
        fake.answer("window_start", { ...WINDOW_START, pageRestarted: true });
        fake.answer("read_template", { content: SAMPLE_TEMPLATE });
      },
    });
    await screen.findByText(PAGE_RELOADED_NOTICE);
    expect(banner()).toBe(PAGE_RELOADED_NOTICE);
  });
});
