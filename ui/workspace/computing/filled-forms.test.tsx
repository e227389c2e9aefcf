// @vitest-environment jsdom
import { screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";

import type { SolverRunResult } from "../../bridge";
import { BUNDLED_NO_PDF_TOOL, FORMS_OUT_OF_DATE } from "../../results/filled-forms-panel";
import { STAND_IN_LINE } from "../../results/outcome-banner";
import { PREFERENCES_KEY } from "../../storage";
import { sent } from "../../test/fake-bridge";
import { banner, box, button, renderWorkspace } from "../../test/render-workspace";
import { PREPARING_TO_PRINT } from "../print/use-print";

// pdf.js draws nothing in jsdom: its pictures of the pages are stood in for here, and drawn in the
// real window.
const renderPages = vi.hoisted(() => vi.fn<(bytes: Uint8Array) => Promise<Blob[]>>());
vi.mock("../print/render-pages", () => ({ renderPages }));

const RETURN = [
  "Title:  US Federal 1040 Tax Form - 2025",
  "Round_PDF_to_Whole_Dollars Y",
  "YourName:  José",
  "L1  5 ;",
  "",
].join("\n");

const TEMPLATE = [
  "Title:  US Federal 1040 Tax Form - 2025",
  "Round_PDF_to_Whole_Dollars Y",
  "YourName:\t{ Your first name }",
  "L1 ;\t{ Wages }",
  "",
].join("\n");

function run(overrides: Partial<SolverRunResult> = {}): SolverRunResult {
  return {
    status_code: 0,
    stdout: "",
    stderr: "",
    output_path: "/tmp/quillix-tax-work-0/US_1040_2025_out.txt",
    output_text: "L11 = 57985.65\t\tAGI\n",
    ...overrides,
  };
}

function storedFolder(otsRoot: string): Record<string, string> {
  return { [PREFERENCES_KEY]: JSON.stringify({ otsRoot, selectedFormId: "us-1040" }) };
}

/** A real folder, a saved return loaded, computed cleanly: the Results view is open. */
async function computedReturn(options: { folder?: string; result?: SolverRunResult } = {}) {
  const session = await renderWorkspace({
    stored: storedFolder(options.folder ?? "/opt/ots"),
    template: TEMPLATE,
  });
  const { bridge, user } = session;
  bridge.answer("read_text_file", { content: RETURN });
  bridge.answer("run_solver", options.result ?? run());
  bridge.answer("keep_results", { path: "/home/ann/fed_out.txt" });
  bridge.answer("file_exists", { exists: true, modified: 1765000000000 });
  await user.type(box("Load path"), "/home/ann/fed.txt");
  await user.click(button("Load file"));
  await screen.findByText("Loaded /home/ann/fed.txt.");
  await user.click(button("Compute tax"));
  await waitFor(() => expect(banner()).not.toBe(""));
  return session;
}

describe("the filled-out forms", () => {
  it("fills the forms of a clean run beside the return and shows them in the window", async () => {
    const { bridge, user } = await computedReturn();
    bridge.answer("fill_forms", { path: "/home/ann/fed_out.pdf" });
    bridge.answer("open_served", {});
    await user.click(await screen.findByRole("button", { name: "Fill out forms" }));
    await screen.findByText("Filled out the forms: /home/ann/fed_out.pdf.");
    expect(screen.getByText("OpenTaxSolver folder used: /opt/ots")).toBeInTheDocument();
    expect(sent(bridge, "fill_forms")).toEqual([
      {
        otsRoot: "/opt/ots",
        formDataName: "f1040",
        resultsText: "L11 = 57985.65\t\tAGI\n",
        roundToWholeDollars: true,
        returnPath: "/home/ann/fed.txt",
      },
    ]);
    const viewer = screen.getByTitle("Filled-out forms");
    expect(viewer).toHaveAttribute("src", "quillix://localhost/forms/filled.pdf?fill=1");
    // The page names the address the window serves, never a path.
    await user.click(button("Open in PDF viewer"));
    await waitFor(() =>
      expect(sent(bridge, "open_served")).toEqual([{ address: "/forms/filled.pdf" }]),
    );
    // Filled again: the viewer asks the window afresh.
    await user.click(button("Fill out forms"));
    await waitFor(() =>
      expect(screen.getByTitle("Filled-out forms")).toHaveAttribute(
        "src",
        "quillix://localhost/forms/filled.pdf?fill=2",
      ),
    );
  });

  it("warns of values the tool prints wrong, naming their fields", async () => {
    await computedReturn();
    expect(await screen.findByRole("note")).toHaveTextContent(
      "The PDF tool prints letters outside plain ASCII, parentheses and backslashes wrong; check these fields on the forms: YourName.",
    );
  });

  it("marks the forms out of date once the text changes, and fills nothing then", async () => {
    const { bridge, user } = await computedReturn();
    bridge.answer("fill_forms", { path: "/home/ann/fed_out.pdf" });
    await user.click(await screen.findByRole("button", { name: "Fill out forms" }));
    await screen.findByText(/^Filled out the forms/);
    await user.click(screen.getByRole("tab", { name: "Fields" }));
    await user.type(box("Line 1"), "1");
    await user.click(screen.getByRole("tab", { name: "Results" }));
    expect(screen.getByText(FORMS_OUT_OF_DATE)).toBeInTheDocument();
    expect(button("Fill out forms")).toBeDisabled();
    // Forms that show earlier results are not the ones to mail.
    expect(button("Print…")).toBeDisabled();
  });

  it("shows the tool's own message when a fill fails, and keeps the earlier forms", async () => {
    const { bridge, user } = await computedReturn();
    bridge.answer("fill_forms", { path: "/home/ann/fed_out.pdf" });
    await user.click(await screen.findByRole("button", { name: "Fill out forms" }));
    await screen.findByText(/^Filled out the forms/);
    bridge.fail(
      "fill_forms",
      "This OpenTaxSolver folder has no PDF tool: /opt/ots/bin/universal_pdf_file_modifier does not exist.",
    );
    await user.click(button("Fill out forms"));
    expect(await screen.findByRole("alert")).toHaveTextContent(
      "This OpenTaxSolver folder has no PDF tool: /opt/ots/bin/universal_pdf_file_modifier does not exist.",
    );
    expect(screen.getByTitle("Filled-out forms")).toHaveAttribute(
      "src",
      "quillix://localhost/forms/filled.pdf?fill=1",
    );
  });

  it("offers no viewer for forms whose PDF a later run removed", async () => {
    const { bridge, user } = await computedReturn();
    const kept = "/tmp/quillix-tax-work-0/f1040_filled.pdf";
    bridge.answer("fill_forms", { path: kept });
    await user.click(await screen.findByRole("button", { name: "Fill out forms" }));
    await screen.findByText(`Filled out the forms: ${kept}.`);
    bridge.answer("file_exists", { exists: false, modified: null });
    await user.click(button("Compute tax"));
    await waitFor(() =>
      expect(screen.queryByRole("button", { name: "Open in PDF viewer" })).toBeNull(),
    );
    expect(screen.queryByTitle("Filled-out forms")).toBeNull();
    expect(screen.queryByText(kept)).toBeNull();
    expect(sent(bridge, "file_exists")).toContainEqual({ path: kept });
    // Filled again, the viewer asks for an address it has not shown.
    await user.click(button("Fill out forms"));
    expect(await screen.findByTitle("Filled-out forms")).toHaveAttribute(
      "src",
      "quillix://localhost/forms/filled.pdf?fill=2",
    );
  });

  it("keeps offering the viewer while the PDF is there, or when its place cannot be looked at", async () => {
    const { bridge, user } = await computedReturn();
    bridge.answer("fill_forms", { path: "/home/ann/fed_out.pdf" });
    await user.click(await screen.findByRole("button", { name: "Fill out forms" }));
    await screen.findByText(/^Filled out the forms/);
    await user.click(button("Compute tax"));
    await waitFor(() =>
      expect(sent(bridge, "file_exists")).toContainEqual({ path: "/home/ann/fed_out.pdf" }),
    );
    expect(button("Open in PDF viewer")).toBeInTheDocument();
    bridge.fail("file_exists", "Permission denied (os error 13)");
    await user.click(screen.getByRole("tab", { name: "Fields" }));
    await user.click(screen.getByRole("tab", { name: "Results" }));
    await waitFor(() => expect(sent(bridge, "file_exists").length).toBeGreaterThan(1));
    expect(button("Open in PDF viewer")).toBeInTheDocument();
    expect(screen.getByTitle("Filled-out forms")).toBeInTheDocument();
  });

  it("says the bundled folder has no PDF tool where the button would be", async () => {
    await computedReturn({ folder: "__bundled__" });
    expect(await screen.findByText(BUNDLED_NO_PDF_TOOL)).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Fill out forms" })).toBeNull();
  });

  it.each([
    ["a failed run", run({ status_code: 1, stdout: "ERROR: Bad float 'x', reading L1.\n" })],
    ["the stand-in", run({ stdout: `${STAND_IN_LINE}\n` })],
    ["a run without results", run({ output_path: null, output_text: null })],
  ])("offers nothing to fill after %s", async (_, result) => {
    await computedReturn({ result });
    expect(screen.queryByRole("button", { name: "Fill out forms" })).toBeNull();
    expect(screen.queryByText(BUNDLED_NO_PDF_TOOL)).toBeNull();
  });
});

describe("printing the filled-out forms", () => {
  const PDF = new Uint8Array([37, 80, 68, 70, 45]);

  function stubPrinting(answer: () => Promise<Response>) {
    const fetch = vi.fn(answer);
    vi.stubGlobal("fetch", fetch);
    // jsdom makes no object URLs and decodes no pictures.
    URL.createObjectURL = () => "blob:quillix://localhost/page";
    URL.revokeObjectURL = () => {};
    HTMLImageElement.prototype.decode = () => Promise.resolve();
    const print = vi.spyOn(window, "print").mockImplementation(() => {});
    return { fetch, print };
  }

  async function filledReturn() {
    const session = await computedReturn();
    session.bridge.answer("fill_forms", { path: "/home/ann/fed_out.pdf" });
    expect(button("Print…")).toBeDisabled();
    await session.user.click(button("Fill out forms"));
    await screen.findByText(/^Filled out the forms/);
    return session;
  }

  afterEach(() => {
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
    renderPages.mockReset();
  });

  it("prints the PDF the window serves for the last fill, busy until the dialog is done", async () => {
    const { fetch, print } = stubPrinting(() => Promise.resolve(new Response(PDF)));
    let drawn = (_pictures: Blob[]) => {};
    renderPages.mockImplementation(() => new Promise((resolve) => (drawn = resolve)));
    const { user } = await filledReturn();
    await user.click(button("Print…"));
    await waitFor(() => expect(banner()).toBe(PREPARING_TO_PRINT));
    expect(button("Print…")).toBeDisabled();
    expect(fetch).toHaveBeenCalledWith("quillix://localhost/forms/filled.pdf", {
      cache: "no-store",
    });
    await waitFor(() => expect(renderPages).toHaveBeenCalledWith(PDF));
    drawn([new Blob(["page 1"])]);
    await waitFor(() => expect(print).toHaveBeenCalledTimes(1));
    await waitFor(() => expect(banner()).toBe(""));
    expect(button("Print…")).toBeEnabled();
  });

  it.each([
    [
      "a PDF pdf.js cannot read",
      () => Promise.resolve(new Response(PDF)),
      () => renderPages.mockRejectedValue(new Error("Invalid PDF structure.")),
      "Could not print the US 1040 forms: Invalid PDF structure.",
    ],
    [
      "forms the window no longer serves",
      () => Promise.resolve(new Response("", { status: 404 })),
      () => {},
      "Could not print the US 1040 forms: the window answered 404 for quillix://localhost/forms/filled.pdf",
    ],
  ])("says why it could not print %s", async (_case, answer, arrange, message) => {
    const { print } = stubPrinting(answer);
    arrange();
    const { user } = await filledReturn();
    await user.click(button("Print…"));
    expect(await screen.findByRole("alert")).toHaveTextContent(message);
    expect(print).not.toHaveBeenCalled();
    expect(button("Print…")).toBeEnabled();
  });
});
