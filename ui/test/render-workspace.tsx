import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";

import { memoryStore, type KeyValueStore } from "../storage";
import type { EarlyStart } from "../workspace/early-start";
import { Workspace } from "../workspace/workspace";
import { installFakeBridge, type FakeBridge } from "./fake-bridge";

/** A small template: two sections, a choice field, a field with a hint and one without. */
export const SAMPLE_TEMPLATE = [
  "Title:  Sample Return 2025",
  "{ --- Filer --- }",
  "Status   Single   { Single, Married }",
  "Blind:   N   { Blind? yes or no }",
  "{ --- Income --- }",
  "L1      850    ; Wages {from W-2}",
  "L2b;",
  "",
].join("\n");

/** What the fake window tells the page at start. */
export const WINDOW_START = {
  home: "/home/ann",
  startFile: null,
  shippedFolder: "/opt/quillix/ots",
};

/** The folder's answer for every form: its template and solver are there. */
export const FORM_FILES_FOUND = {
  template_path: "/opt/quillix/ots/tax_form_files/form.txt",
  template_found: true,
  solver_path: "/opt/quillix/ots/bin/solver",
  solver_found: true,
};

/** The window keeps no recovery drafts yet, and keeps or removes this window's own. */
export function answerDrafts(bridge: FakeBridge): void {
  bridge.answer("list_drafts", { drafts: [] });
  bridge.answer("write_draft", { id: "00000000000000aa" });
  bridge.answer("remove_draft", { id: "00000000000000aa" });
}

/** Renders the workspace on a memory store with a fake bridge whose start-up load succeeds. */
export async function renderWorkspace(
  options: {
    stored?: Record<string, string>;
    template?: string;
    prepare?(bridge: FakeBridge): void;
    /** Sends the start requests before rendering, as the page's entry script does. */
    early?: (store: KeyValueStore) => EarlyStart;
  } = {},
) {
  const bridge = installFakeBridge();
  // The window's own answers; a test's own preparation may replace them.
  bridge.answer("window_start", WINDOW_START);
  bridge.answer("show_document", {});
  bridge.answer("find_form_files", FORM_FILES_FOUND);
  // Nothing is reached through a link: paths are compared as they are given.
  bridge.answer("real_path", { path: null });
  answerDrafts(bridge);
  // What the document's file is, for telling a later change to it: found nowhere unless asked.
  bridge.answer("file_exists", { exists: false, modified: null });
  if (options.prepare) {
    options.prepare(bridge);
  } else {
    bridge.answer("read_template", { content: options.template ?? SAMPLE_TEMPLATE });
  }
  const store = memoryStore(options.stored);
  const user = userEvent.setup();
  const early = options.early ? options.early(store) : null;
  render(<Workspace store={store} early={early} />);
  if (!options.prepare) {
    await screen.findByText(/^Loaded .* template\.$/);
  }
  return { bridge, store, user };
}

/** The text of the raw view, read through the Raw tab. */
export async function rawText(user: ReturnType<typeof userEvent.setup>): Promise<string> {
  await user.click(screen.getByRole("tab", { name: "Raw" }));
  return (
    screen.getByRole("textbox", { name: "Raw OpenTaxSolver template" }) as HTMLTextAreaElement
  ).value;
}

/** A button of the workspace, by its accessible name. */
export function button(name: string): HTMLElement {
  return screen.getByRole("button", { name });
}

/** A one-line text box of the workspace, by its accessible name. */
export function box(name: string): HTMLInputElement {
  return screen.getByRole("textbox", { name }) as HTMLInputElement;
}

/** The text of the banner: the error when there is one, else the notice, else "". */
export function banner(): string {
  return (screen.queryByRole("alert") ?? screen.queryByRole("status"))?.textContent ?? "";
}
