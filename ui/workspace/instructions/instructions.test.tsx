// @vitest-environment jsdom
import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it } from "vitest";

import { parseInstructions } from "../../instructions";
import { PREFERENCES_KEY } from "../../storage";
import { formSchema } from "../../template";
import { sent } from "../../test/fake-bridge";
import { renderWorkspace } from "../../test/render-workspace";
import { FieldsView } from "../fields/fields-view";
import { InstructionsContext } from "../use-form-instructions";

const TEMPLATE = [
  "Title: 2025 Oregon Form OR-40",
  "{ --- Dependents --- }",
  "Dep1Code: { Enter Dependent 1 code. Click label for code info.}",
  "Dep2Code: { Enter Dependent 2 code }",
  "CkStdDedOverride No { Override? Click label for line help. (answer: Yes, No) }",
  "L12 ; { Oregon income tax refund included in federal income }",
].join("\n");

const INSTRUCTIONS = [
  "Instructions:",
  "[Dep1Code:] Dependent codes are:",
  " SD Biological or adopted child.",
  " SC Stepchild.",
  "",
  "[Dep2Code:] See instructions for Dep1Code.",
  "[L12] Enter the refund.",
].join("\n");

function renderCards() {
  const user = userEvent.setup();
  render(
    <InstructionsContext.Provider value={parseInstructions(INSTRUCTIONS)}>
      <FieldsView
        templateText={TEMPLATE}
        schema={formSchema(TEMPLATE)}
        searchText=""
        onSearch={() => {}}
        onEdit={() => {}}
      />
    </InstructionsContext.Provider>,
  );
  return user;
}

describe("a field whose comment sends the user to its label", () => {
  it("opens its part of the instructions in its card, and closes it with Escape", async () => {
    const user = renderCards();
    const label = screen.getByRole("button", { name: "Dep1Code" });
    expect(label).toHaveAttribute("aria-expanded", "false");
    // The box keeps its name.
    expect(screen.getByRole("textbox", { name: "Dep1Code" })).toBeInTheDocument();

    await user.click(label);
    const part = screen.getByRole("region", { name: "Instructions for Dep1Code" });
    expect(part).toHaveTextContent("Dependent codes are: SD Biological or adopted child.");
    expect(label).toHaveAttribute("aria-expanded", "true");
    expect(label).toHaveAttribute("aria-controls", part.id);

    await user.keyboard("{Escape}");
    expect(screen.queryByRole("region", { name: "Instructions for Dep1Code" })).toBeNull();
    expect(label).toHaveFocus();

    await user.click(label);
    await user.click(screen.getByRole("button", { name: "Close the instructions for Dep1Code" }));
    expect(screen.queryByRole("region", { name: "Instructions for Dep1Code" })).toBeNull();
    expect(label).toHaveFocus();
  });

  it("is a plain label where the comment does not ask, or the file has no part for it", () => {
    renderCards();
    // Dep2Code and L12 have parts, but their comments do not send the user to the label;
    // CkStdDedOverride asks, but this file has no part of it.
    for (const name of ["Dep2Code", "Line 12", "CkStdDedOverride"]) {
      expect(screen.queryByRole("button", { name })).toBeNull();
      expect(screen.getByText(name, { selector: "label" })).toBeInTheDocument();
    }
  });
});

function stored(otsRoot: string) {
  return { [PREFERENCES_KEY]: JSON.stringify({ otsRoot, selectedFormId: "or-40" }) };
}

describe("the form's instructions", () => {
  it("are one click from the heading, in a panel that Escape closes", async () => {
    const { bridge, user } = await renderWorkspace({
      stored: stored("/home/ann/ots"),
      prepare: (fake) => {
        fake.hold("read_template").resolve({ content: TEMPLATE });
        fake.hold("read_template").resolve({ content: INSTRUCTIONS });
      },
    });
    await screen.findByText("Loaded Oregon 40 template.");
    expect(sent(bridge, "read_template")).toEqual([
      { otsRoot: "/home/ann/ots", templatePath: "tax_form_files/OR_40/OR_40_2025_template.txt" },
      { otsRoot: "/home/ann/ots", templatePath: "src/formdata/OR_40_instructions.dat" },
    ]);
    // The wizard's heading is no form's.
    expect(screen.queryByRole("button", { name: "Instructions" })).toBeNull();
    await user.click(screen.getByRole("tab", { name: "Fields" }));
    const open = await screen.findByRole("button", { name: "Instructions" });
    expect(screen.getByRole("button", { name: "Dep1Code" })).toBeInTheDocument();

    await user.click(open);
    const panel = screen.getByRole("dialog", { name: "Instructions for Oregon 40" });
    expect(within(panel).getByRole("heading", { name: "Dep2Code" })).toBeInTheDocument();
    expect(panel).toHaveTextContent("See instructions for Dep1Code.");
    expect(within(panel).getByRole("button", { name: "Close the instructions" })).toHaveFocus();
    await user.keyboard("{Escape}");
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(open).toHaveFocus();
  });

  it("show nothing where the folder has no instructions file", async () => {
    const { bridge, user } = await renderWorkspace({
      stored: stored("/home/ann/ots"),
      prepare: (fake) => {
        fake.hold("read_template").resolve({ content: TEMPLATE });
        fake.hold("read_template").reject("Could not read template /home/ann/ots/x: gone");
      },
    });
    await screen.findByText("Loaded Oregon 40 template.");
    await waitFor(() => expect(sent(bridge, "read_template")).toHaveLength(2));
    await user.click(screen.getByRole("tab", { name: "Fields" }));
    expect(screen.queryByRole("button", { name: "Instructions" })).toBeNull();
    expect(screen.queryByRole("button", { name: "Dep1Code" })).toBeNull();
    // A missing file is no error of the user's.
    expect(screen.queryByText(/gone/)).toBeNull();
  });

  it("are not looked for in the shipped stand-in folder", async () => {
    const { bridge, user } = await renderWorkspace({
      stored: stored("__bundled__"),
      template: TEMPLATE,
    });
    await user.click(screen.getByRole("tab", { name: "Fields" }));
    expect(sent(bridge, "read_template")).toHaveLength(1);
    expect(screen.queryByRole("button", { name: "Instructions" })).toBeNull();
  });
});
