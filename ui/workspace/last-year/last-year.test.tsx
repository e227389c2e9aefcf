// @vitest-environment jsdom
import { screen, waitFor, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";

import { LAST_YEAR_FILES_KEY } from "../../storage";
import { sent, type FakeBridge } from "../../test/fake-bridge";
import { banner, box, button, rawText, renderWorkspace } from "../../test/render-workspace";

const TEMPLATE_2025 = [
  "Title:  US Federal 1040 Tax Form - 2025",
  "{ --- Filer --- }",
  "Status   Single   { Single, Married/Joint }",
  "{ --- Income --- }",
  "L1a",
  "\t;",
  "L2b\t;",
  " Your1stName:\t",
  " YourSocSec#:\t",
  " Dep1_FirstName:\t{ First Dependent's first-name. }",
  "",
].join("\n");

const RETURN_2024 = [
  "Title:  US Federal 1040 Tax Form - 2024",
  "Status  Married/Joint  { Single, Married/Joint }",
  "L1a  20267.70  { Wages }",
  "\t28188.53  { Spouse's }",
  "\t;",
  "L2b 37.71 ;",
  " Your1stName:\tFred, D.",
  " YourSocSec#:\t409-31-7804",
  " Dep1_FirstName:\tEmma\t{ First Dependent's first-name. }",
  " ApplyTo2024:\t100",
  "",
].join("\n");

/** The card of one field in the Fields view. */
function card(key: string): HTMLElement {
  const found = document.querySelector<HTMLElement>(`.tax-field[data-field-key="${key}"]`);
  if (found === null) throw new Error(`no card for ${key}`);
  return found;
}

function lastYearLine(key: string): string {
  return card(key).querySelector(".tax-field__last-year-text")?.textContent ?? "";
}

/** The window's last title and unsaved mark. */
function shownTitle(bridge: FakeBridge): unknown {
  return sent(bridge, "show_document").at(-1);
}

async function startFromLastYear(content = RETURN_2024) {
  const rendered = await renderWorkspace({ template: TEMPLATE_2025 });
  const { bridge, user } = rendered;
  bridge.answer("choose_file", { path: "/home/ann/US_1040_2024.txt" });
  bridge.answer("read_text_file", { content });
  await user.click(button("Start from last year's return"));
  return rendered;
}

describe("Start from last year's return", () => {
  it("shows a key renamed since last year beside its new name, and no sold lot", async () => {
    const template = TEMPLATE_2025.replace("L2b\t;", "L2b\t;\nL13a\t;\nCapGains-A/D\n\t;");
    const rendered = await renderWorkspace({ template });
    rendered.bridge.answer("choose_file", { path: "/home/ann/US_1040_2024.txt" });
    rendered.bridge.answer("read_text_file", {
      content: RETURN_2024.replace(
        "L2b 37.71 ;",
        "L2b 37.71 ;\nL13  409.37 ;\nCapGains-A/D\n  -800  6-20-21 { WMT }\n  950  10-12-24\n  ~ ~\n  ;",
      ),
    });
    await rendered.user.click(button("Start from last year's return"));
    await screen.findByText(/^New US 1040 return started from/);
    // Last year's values come beside the fields once the new return is in place.
    await waitFor(() => expect(lastYearLine("L13a")).toBe("Last year: 409.37"));
    expect(lastYearLine("CapGains-A/D")).toBe("Last year: 1 lot sold, nothing to carry");
    expect(within(card("CapGains-A/D")).queryByRole("button", { name: /^Carry over/ })).toBeNull();
    const panel = screen.getByRole("region", { name: "Last year's return" });
    expect(within(panel).queryByText(/left behind: .*L13\b/)).toBeNull();
  });

  it("makes a new, unsaved return of the form that carries who the filer is", async () => {
    const { bridge, user } = await startFromLastYear();
    await screen.findByText(/^New US 1040 return started from/);
    expect(banner()).toBe(
      'New US 1040 return started from "US_1040_2024.txt": 4 fields carried over, last year\'s values shown beside the fields. Nothing is saved until you save it.',
    );
    expect(sent(bridge, "choose_file")).toEqual([{ mode: "open", path: "" }]);
    expect(sent(bridge, "read_text_file")).toEqual([{ path: "/home/ann/US_1040_2024.txt" }]);
    // The new return's fields are shown at once.
    expect(screen.getByRole("tab", { name: "Fields" })).toHaveAttribute("aria-selected", "true");
    expect((await rawText(user)).split("\n")).toEqual([
      "Title:  US Federal 1040 Tax Form - 2025",
      "{ --- Filer --- }",
      "Status   Married/Joint { Single, Married/Joint }",
      "{ --- Income --- }",
      "L1a",
      "\t;",
      "L2b\t;",
      " Your1stName:\tFred, D.",
      " YourSocSec#:\t409-31-7804",
      " Dep1_FirstName:\tEmma { First Dependent's first-name. }",
      "",
    ]);
    // No file yet, and changes to save: closing or replacing it asks first.
    expect(shownTitle(bridge)).toEqual({ title: "*Quillix", unsaved: true });
    expect(box("Save path").value).toBe("");
    expect(sent(bridge, "write_text_file")).toEqual([]);
  });

  it("shows last year's values beside each field, what was carried and what was left", async () => {
    const { user } = await startFromLastYear();
    await screen.findByText(/^New US 1040 return started from/);
    await user.click(screen.getByRole("tab", { name: "Fields" }));
    const panel = screen.getByRole("region", { name: "Last year's return" });
    expect(within(panel).getByText("US_1040_2024.txt")).toBeInTheDocument();
    expect(
      within(panel).getByText("Carried over: Status, Your1stName, YourSocSec#, Dep1_FirstName."),
    ).toBeInTheDocument();
    expect(
      within(panel).getByText("Not in the 2025 US 1040, left behind: ApplyTo2024."),
    ).toBeInTheDocument();
    expect(lastYearLine("L1a")).toBe("Last year: 20267.70 (Wages); 28188.53 (Spouse's)");
    expect(lastYearLine("L2b")).toBe("Last year: 37.71");
    expect(lastYearLine("Your1stName:")).toBe("Last year: Fred, D.");
  });

  it("carries a further field in one click", async () => {
    const { user } = await startFromLastYear();
    await screen.findByText(/^New US 1040 return started from/);
    await user.click(screen.getByRole("tab", { name: "Fields" }));
    // Carried values need no button; the amounts do.
    expect(within(card("Your1stName:")).queryByRole("button", { name: /^Carry over/ })).toBeNull();
    await user.click(button("Carry over last year's L1a"));
    const lines = (await rawText(user)).split("\n");
    expect(lines.slice(4, 8)).toEqual([
      "L1a",
      "\t20267.70\t{ Wages }",
      "\t28188.53\t{ Spouse's }",
      "\t;",
    ]);
    await user.click(screen.getByRole("tab", { name: "Fields" }));
    expect(within(card("L1a")).queryByRole("button", { name: /^Carry over/ })).toBeNull();
  });

  it("refuses a file that is no return and changes nothing", async () => {
    const { bridge, user } = await startFromLastYear("some notes\n");
    await waitFor(() =>
      expect(banner()).toBe(
        '"US_1040_2024.txt" is not a tax return Quillix knows: its first line names no form. Nothing was changed.',
      ),
    );
    expect(await rawText(user)).toBe(TEMPLATE_2025);
    expect(sent(bridge, "read_template")).toHaveLength(1);
    expect(shownTitle(bridge)).toEqual({ title: "Quillix", unsaved: false });
  });

  it("takes a return of this year with a word that says so", async () => {
    await startFromLastYear(RETURN_2024.replace("- 2024", "- 2025"));
    await waitFor(() =>
      expect(banner()).toBe(
        '"US_1040_2024.txt" is a 2025 return, not one of 2024: its values are shown as last year\'s all the same.',
      ),
    );
  });

  it("remembers last year's return once the new return is saved", async () => {
    const { bridge, store, user } = await startFromLastYear();
    await screen.findByText(/^New US 1040 return started from/);
    bridge.answer("file_exists", { exists: false, modified: null });
    bridge.answer("write_text_file", { path: "/home/ann/US_1040_2025.txt" });
    await user.type(box("Save path"), "/home/ann/US_1040_2025.txt");
    await user.click(button("Save file"));
    await screen.findByText("Saved /home/ann/US_1040_2025.txt.");
    expect(JSON.parse(store.read(LAST_YEAR_FILES_KEY) ?? "{}")).toEqual({
      "/home/ann/US_1040_2025.txt": "/home/ann/US_1040_2024.txt",
    });
  });

  it("asks before it would drop unsaved changes, and Cancel keeps them", async () => {
    const { bridge, user } = await renderWorkspace({ template: TEMPLATE_2025 });
    await user.click(screen.getByRole("tab", { name: "Fields" }));
    await user.type(box("Your1stName"), "Ann");
    const edited = await rawText(user);
    bridge.answer("choose_file", { path: "/home/ann/US_1040_2024.txt" });
    bridge.answer("read_text_file", { content: RETURN_2024 });
    await user.click(button("Start from last year's return"));
    await screen.findByRole("alertdialog", { name: "Save changes to this return?" });
    await user.click(button("Cancel"));
    expect(await rawText(user)).toBe(edited);
    expect(sent(bridge, "read_template")).toHaveLength(1);
    await user.click(screen.getByRole("tab", { name: "Fields" }));
    expect(screen.getByText("Last year's values are not shown.")).toBeInTheDocument();
  });

  it("does nothing when the chooser is closed", async () => {
    const { bridge, user } = await renderWorkspace({ template: TEMPLATE_2025 });
    bridge.answer("choose_file", { path: null });
    await user.click(button("Start from last year's return"));
    await waitFor(() => expect(sent(bridge, "choose_file")).toHaveLength(1));
    expect(sent(bridge, "read_text_file")).toEqual([]);
    expect(await rawText(user)).toBe(TEMPLATE_2025);
  });
});

describe("last year beside an open return", () => {
  async function openReturn() {
    const rendered = await renderWorkspace({ template: TEMPLATE_2025 });
    const { bridge, user } = rendered;
    bridge.answer("read_text_file", { content: TEMPLATE_2025.replace("L2b\t;", "L2b 40 ;") });
    await user.type(box("Load path"), "/home/ann/mine-2025.txt");
    await user.click(button("Load file"));
    await screen.findByText("Loaded /home/ann/mine-2025.txt.");
    return rendered;
  }

  it("shows the named return's values and remembers it for the document's file", async () => {
    const { bridge, store, user } = await openReturn();
    bridge.answer("choose_file", { path: "/home/ann/mine-2024.txt" });
    bridge.answer("read_text_file", { content: RETURN_2024 });
    await user.click(button("Show last year's return"));
    await screen.findByText(
      'Last year\'s values from "mine-2024.txt" are shown beside the fields.',
    );
    expect(lastYearLine("L2b")).toBe("Last year: 37.71");
    expect(JSON.parse(store.read(LAST_YEAR_FILES_KEY) ?? "{}")).toEqual({
      "/home/ann/mine-2025.txt": "/home/ann/mine-2024.txt",
    });
    // The document is untouched: naming last year's return is no edit.
    expect(shownTitle(bridge)).toEqual({ title: "mine-2025.txt \u2014 Quillix", unsaved: false });

    // Another document has none; the first one brings its own back.
    await user.click(button("Blank template"));
    await screen.findByText("Last year's values are not shown.");
    expect(document.querySelector(".tax-field__last-year")).toBeNull();
    await user.click(button("Load file"));
    await waitFor(() => expect(lastYearLine("L2b")).toBe("Last year: 37.71"));
    expect(sent(bridge, "read_text_file").at(-1)).toEqual({ path: "/home/ann/mine-2024.txt" });

    await user.click(button("Hide"));
    expect(document.querySelector(".tax-field__last-year")).toBeNull();
    expect(JSON.parse(store.read(LAST_YEAR_FILES_KEY) ?? "{}")).toEqual({});
  });

  it("refuses last year's return of another form, keeping what was shown", async () => {
    const { bridge, user } = await openReturn();
    bridge.answer("choose_file", { path: "/home/ann/nj.txt" });
    bridge.answer("read_text_file", { content: "Title:  NJ-1040 State Tax Form - 2024\n" });
    await user.click(button("Show last year's return"));
    await waitFor(() =>
      expect(banner()).toBe(
        '"nj.txt" is a New Jersey 1040 return, not a US 1040 one: choose last year\'s US 1040 return. Nothing was changed.',
      ),
    );
    expect(screen.getByText("Last year's values are not shown.")).toBeInTheDocument();
    expect(await rawText(user)).toContain("L2b 40 ;");
  });

  it("says when the remembered return cannot be read", async () => {
    const { bridge, user } = await renderWorkspace({
      template: TEMPLATE_2025,
      stored: {
        [LAST_YEAR_FILES_KEY]: JSON.stringify({ "/home/ann/mine-2025.txt": "/gone/2024.txt" }),
      },
    });
    const document = bridge.hold("read_text_file");
    const remembered = bridge.hold("read_text_file");
    await user.type(box("Load path"), "/home/ann/mine-2025.txt");
    await user.click(button("Load file"));
    document.resolve({ content: TEMPLATE_2025 });
    await waitFor(() => expect(remembered.args).toEqual({ path: "/gone/2024.txt" }));
    remembered.reject("No such file or directory.");
    await user.click(screen.getByRole("tab", { name: "Fields" }));
    expect(
      await screen.findByText(
        'Last year\'s return "/gone/2024.txt" could not be read: No such file or directory.',
      ),
    ).toBeInTheDocument();
  });
});
