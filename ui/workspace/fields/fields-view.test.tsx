// @vitest-environment jsdom
import { screen, within } from "@testing-library/react";
import { describe, expect, it, onTestFinished, vi } from "vitest";

import { SAMPLE_TEMPLATE, rawText, renderWorkspace } from "../../test/render-workspace";

async function openFields(template = SAMPLE_TEMPLATE) {
  const session = await renderWorkspace({ template });
  await session.user.click(screen.getByRole("tab", { name: "Fields" }));
  return session;
}

function changedLines(before: string, after: string): number[] {
  const a = before.split("\n");
  const b = after.split("\n");
  expect(b).toHaveLength(a.length);
  return a.flatMap((line, index) => (line === b[index] ? [] : [index]));
}

describe("Fields view", () => {
  it("shows sections as headings and one card per field with its hint", async () => {
    await openFields();
    const sections = screen.getAllByRole("heading", { level: 3 }).map((h) => h.textContent);
    expect(sections).toEqual(["Filer", "Income"]);
    const filer = screen.getByRole("region", { name: "Filer" });
    expect(within(filer).getByRole("textbox", { name: "Status" })).toHaveValue("Single");
    expect(within(filer).getByRole("textbox", { name: "Status" })).toHaveAccessibleDescription(
      "Single, Married",
    );
    expect(screen.getByRole("textbox", { name: "Line 1" })).toHaveAccessibleDescription("from W-2");
    expect(screen.getByRole("textbox", { name: "Line 2b" })).not.toHaveAttribute(
      "aria-describedby",
    );
    expect(screen.getByRole("textbox", { name: "Line 1" })).toHaveAttribute("spellcheck", "false");
    expect(document.querySelectorAll(".tax-field")).toHaveLength(4);
  });

  it("draws only the rows in view of a very long return, and edits them as any", async () => {
    const lines = ["Title: Long Return 2025", "{ --- Amounts --- }"];
    for (let index = 0; index < 1200; index += 1) lines.push(`A${index}   ${index}   { Amount }`);
    const template = lines.join("\n");
    // jsdom lays nothing out: give the list a window's size, and each row a card's height.
    const sizes = [
      vi.spyOn(HTMLElement.prototype, "clientHeight", "get").mockReturnValue(700),
      vi.spyOn(HTMLElement.prototype, "clientWidth", "get").mockReturnValue(900),
      vi.spyOn(HTMLElement.prototype, "offsetHeight", "get").mockReturnValue(136),
    ];
    onTestFinished(() => sizes.forEach((size) => size.mockRestore()));
    const { user } = await openFields(template);
    expect(screen.getByText("1200 fields")).toBeInTheDocument();
    const drawn = document.querySelectorAll(".tax-field").length;
    expect(drawn).toBeGreaterThan(0);
    expect(drawn).toBeLessThan(100);
    const first = document.querySelector<HTMLInputElement>('.tax-field[data-field-key="A0"] input');
    if (first === null) throw new Error("the first field is not drawn");
    await user.clear(first);
    await user.type(first, "7");
    expect(changedLines(template, await rawText(user))).toEqual([2]);
  });

  it("rewrites exactly the edited field's line of the raw text", async () => {
    const { user } = await openFields();
    const wages = screen.getByRole("textbox", { name: "Line 1" });
    await user.clear(wages);
    await user.type(wages, "900");
    expect(wages).toHaveValue("900");
    const after = await rawText(user);
    expect(changedLines(SAMPLE_TEMPLATE, after)).toEqual([5]);
    expect(after.split("\n")[5]).toBe("L1      900    ; Wages {from W-2}");
  });

  it("keeps typed blanks in the box while it has focus and writes them into the line", async () => {
    const { user } = await openFields();
    const status = screen.getByRole("textbox", { name: "Status" });
    await user.clear(status);
    await user.type(status, "Mary Ann ");
    expect(status).toHaveValue("Mary Ann ");
    expect((await rawText(user)).split("\n")[2]).toBe("Status   Mary Ann  { Single, Married }");
    await user.click(screen.getByRole("tab", { name: "Fields" }));
    expect(screen.getByRole("textbox", { name: "Status" })).toHaveValue("Mary Ann");
  });

  it("names each field as the form names its line, with the key beside it, and finds it so", async () => {
    const template = [
      "{ --- Income --- }",
      "L1a  ; { Wages }",
      "S1_13  ; { Health savings account deduction }",
      "GPartic:  Yes  { Did you materially participate? }",
      "",
    ].join("\n");
    const { user } = await openFields(template);
    const heads = [...document.querySelectorAll(".tax-field__head")].map((head) =>
      [...head.children].map((child) => [child.className, child.textContent]),
    );
    expect(heads).toEqual([
      [
        ["tax-field__label", "Line 1a"],
        ["tax-field__key", "L1a"],
      ],
      [
        ["tax-field__label", "Schedule 1, line 13"],
        ["tax-field__key", "S1_13"],
      ],
      [["tax-field__label", "GPartic"]],
    ]);
    expect(screen.getByRole("textbox", { name: "Line 1a" })).toHaveAccessibleDescription("Wages");
    const search = screen.getByRole("searchbox", { name: "Search fields" });
    for (const [query, shown] of [
      ["schedule 1, line", ["S1_13"]],
      ["l1a", ["L1a"]],
      ["materially", ["GPartic:"]],
      ["line 1", ["L1a", "S1_13"]],
    ] as const) {
      await user.clear(search);
      await user.type(search, query);
      const keys = [...document.querySelectorAll(".tax-field")].map((card) =>
        card.getAttribute("data-field-key"),
      );
      expect(keys, query).toEqual(shown);
    }
  });

  it.each([
    ["N", "N"],
    ["n", "N"],
    ["yes", "Yes"],
    ["True", "Blank"],
  ])(
    "shows the yes/no value %j as the choice %j, writing nothing until one is picked",
    async (value, shown) => {
      const template = `Blind:   ${value}   { Blind? yes or no }\nL1 5 ;\n`;
      const { user } = await openFields(template);
      const blind = screen.getByRole("combobox", { name: "Blind" });
      expect(
        within(blind)
          .getAllByRole("option")
          .map((o) => o.textContent),
      ).toEqual(["Blank", "Yes", "No", "Y", "N"]);
      expect(blind).toHaveDisplayValue(shown);
      await user.type(screen.getByRole("textbox", { name: "Line 1" }), "0");
      expect((await rawText(user)).split("\n")[0]).toBe(`Blind:   ${value}   { Blind? yes or no }`);

      await user.click(screen.getByRole("tab", { name: "Fields" }));
      await user.selectOptions(screen.getByRole("combobox", { name: "Blind" }), "No");
      expect((await rawText(user)).split("\n")[0]).toMatch(/^Blind: +No +\{ Blind\? yes or no \}$/);
      await user.click(screen.getByRole("tab", { name: "Fields" }));
      await user.selectOptions(screen.getByRole("combobox", { name: "Blind" }), "Blank");
      expect((await rawText(user)).split("\n")[0]).toMatch(/^Blind: +\{ Blind\? yes or no \}$/);
    },
  );

  it("counts the shown fields and keeps the search across tabs and loads", async () => {
    const { user } = await openFields();
    const search = screen.getByRole("searchbox", { name: "Search fields" });
    expect(screen.getByText("4 fields")).toHaveClass("field-count");
    await user.type(search, "filer");
    expect(screen.getByText("2 fields")).toBeInTheDocument();
    await user.clear(search);
    await user.type(search, "w-2");
    expect(screen.getByText("1 fields")).toBeInTheDocument();
    expect(screen.getAllByRole("heading", { level: 3 }).map((h) => h.textContent)).toEqual([
      "Income",
    ]);
    await user.type(search, "x");
    expect(screen.getByText("0 fields")).toBeInTheDocument();
    expect(screen.queryAllByRole("heading", { level: 3 })).toEqual([]);

    await user.click(screen.getByRole("tab", { name: "Raw" }));
    await user.click(screen.getByRole("button", { name: "Blank template" }));
    await screen.findByText("Loaded US 1040 template.");
    await user.click(screen.getByRole("tab", { name: "Fields" }));
    expect(screen.getByRole("searchbox", { name: "Search fields" })).toHaveValue("w-2x");
    expect(screen.getByText("0 fields")).toBeInTheDocument();
  });

  it("parses the fields again after an edit of the raw text", async () => {
    const { user } = await openFields();
    await user.click(screen.getByRole("tab", { name: "Raw" }));
    const raw = screen.getByRole("textbox", { name: "Raw OpenTaxSolver template" });
    await user.type(raw, "L2b  12 ;");
    await user.click(screen.getByRole("tab", { name: "Fields" }));
    expect(screen.getByText("5 fields")).toBeInTheDocument();
    expect(
      screen.getAllByRole("textbox", { name: "Line 2b" }).map((box) => box.getAttribute("value")),
    ).toEqual(["", "12"]);
  });

  it("keeps its cards while another tab shows, and brings them up to date when shown again", async () => {
    const { user } = await openFields();
    const wages = screen.getByRole("textbox", { name: "Line 1" });
    await user.click(screen.getByRole("tab", { name: "Raw" }));
    // Out of sight and out of the accessibility tree, but not rebuilt.
    expect(screen.queryByRole("textbox", { name: "Line 1" })).toBeNull();
    expect(wages).toBeInTheDocument();
    const raw = screen.getByRole("textbox", { name: "Raw OpenTaxSolver template" });
    await user.clear(raw);
    await user.paste(SAMPLE_TEMPLATE.replace("L1      850", "L1      915"));
    expect(wages).toHaveValue("850");
    await user.click(screen.getByRole("tab", { name: "Fields" }));
    expect(screen.getByRole("textbox", { name: "Line 1" })).toBe(wages);
    expect(wages).toHaveValue("915");
  });

  it("names the lines that start like keys the form does not have, and shows no field for them", async () => {
    const { user } = await openFields();
    await user.click(screen.getByRole("tab", { name: "Raw" }));
    await user.type(
      screen.getByRole("textbox", { name: "Raw OpenTaxSolver template" }),
      "L3  12 ;",
    );
    await user.click(screen.getByRole("tab", { name: "Fields" }));
    expect(screen.getByText("4 fields")).toBeInTheDocument();
    expect(
      screen.getByText("Not fields of this form, kept in the text as they stand: L3 (line 8)."),
    ).toBeInTheDocument();
  });
});
