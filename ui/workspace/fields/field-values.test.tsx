// @vitest-environment jsdom
import { act, screen, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";

import { renderFields } from "./fields-harness";

const TEMPLATE = [
  "Title:  Small Return 2025",
  "{ --- Income --- }",
  "{ -- Wages from W-2 forms -- }",
  "L1a",
  "\t\t;",
  "L1b\t\t; { Tips }",
  "L1h_type:\t{ Type of other earned income }",
  "",
].join("\n");

function card(key: string): HTMLElement {
  const found = document.querySelector<HTMLElement>(`.tax-field[data-field-key="${key}"]`);
  if (!found) throw new Error(`no card ${key}`);
  return found;
}

describe("notes beside values", () => {
  it("shows the note of a single value and of a list's first value, with the description", () => {
    renderFields(
      [
        "Title:  Small Return 2025",
        "{ --- Income --- }",
        "{ -- Wages from W-2 forms -- }",
        "L1a  52000 { Acme Corp }",
        "\t1200 { Spouse's }",
        "\t;",
        "L1b\t10\t; { Tips }",
        "L1h_type:  Fringe   { Type of other earned income }",
      ].join("\n"),
      { template: TEMPLATE },
    );
    expect(screen.getByRole("textbox", { name: "L1a note 1" })).toHaveValue("Acme Corp");
    expect(screen.getByRole("textbox", { name: "L1a note 2" })).toHaveValue("Spouse's");
    expect(within(card("L1a")).getByText("Wages from W-2 forms")).toBeInTheDocument();
    // A comment that only repeats the description is shown once, as the description.
    expect(screen.getByRole("textbox", { name: "L1b note" })).toHaveValue("");
    expect(within(card("L1b")).getByText("Tips", { selector: "p" })).toBeInTheDocument();
    expect(screen.getByRole("textbox", { name: "L1h type note" })).toHaveValue("");
    expect(
      within(card("L1h_type:")).getByText("Type of other earned income", { selector: "p" }),
    ).toBeInTheDocument();
  });

  it("shows a question's answers once, at the end of its description, and no note", () => {
    const text = "{ Accounting method: }\nFmethod:  Cash  { (answer: Cash, Accrual, Other) }\n";
    renderFields(text, { template: text });
    expect(screen.getByRole("textbox", { name: "Fmethod note" })).toHaveValue("");
    expect(
      within(card("Fmethod:")).getByText("Accounting method: (answer: Cash, Accrual, Other)"),
    ).toBeInTheDocument();
  });

  it("puts a note typed over a comment that repeats the description into the line", async () => {
    const view = renderFields("Title: T\nL1h_type:  Fringe   { Type of other earned income }", {
      template: TEMPLATE,
    });
    await view.user.type(screen.getByRole("textbox", { name: "L1h type note" }), "Board");
    await view.user.tab();
    expect(view.lines()[1]).toBe("L1h_type:  Fringe   { Board }");
    expect(screen.getByRole("textbox", { name: "L1h type note" })).toHaveValue("Board");
    expect(within(card("L1h_type:")).getByText("Type of other earned income")).toBeInTheDocument();
  });

  it("writes a note typed after a single value into its line, and keeps the description", async () => {
    const view = renderFields("Title: T\nL1h_type:  Fringe   { Type of other earned income }", {
      template: TEMPLATE,
    });
    const note = screen.getByRole("textbox", { name: "L1h type note" });
    await view.user.type(note, "Board and lodging");
    await view.user.tab();
    expect(view.lines()[1]).toBe("L1h_type:  Fringe   { Board and lodging }");
    expect(within(card("L1h_type:")).getByText("Type of other earned income")).toBeInTheDocument();
  });

  it("adds a note to a value that has none, and takes it away when emptied", async () => {
    const view = renderFields("Title: T\nL1b\t10\t;", { template: TEMPLATE });
    const note = screen.getByRole("textbox", { name: "L1b note" });
    await view.user.type(note, "cash");
    expect(view.lines()[1]).toBe("L1b\t10\t;\t{ cash }");
    await view.user.clear(note);
    await view.user.tab();
    expect(view.lines()[1]).toBe("L1b\t10\t;");
  });

  it("keeps a note typed into a new row before its value, and puts the value before it", async () => {
    const view = renderFields("Title: T\nL1a  52000 { Acme Corp }\n\t;", { template: TEMPLATE });
    await view.user.click(screen.getByRole("button", { name: "Add a value to L1a" }));
    await view.user.click(screen.getByRole("textbox", { name: "L1a note 2" }));
    await view.user.type(screen.getByRole("textbox", { name: "L1a note 2" }), "Spouse's");
    await view.user.tab();
    expect(view.lines()).toEqual(["Title: T", "L1a  52000 { Acme Corp }", "\t{ Spouse's }", "\t;"]);
    expect(screen.getByRole("textbox", { name: "L1a note 2" })).toHaveValue("Spouse's");
    await view.user.type(screen.getByRole("textbox", { name: "L1a value 2" }), "1200");
    await view.user.tab();
    expect(view.lines()[2]).toBe("\t1200 { Spouse's }");
    expect(within(card("L1a")).getByText("53200.00")).toBeInTheDocument();
  });

  it("refuses a brace in a note, plainly", async () => {
    const view = renderFields("Title: T\nL1h_type:  Fringe", { template: TEMPLATE });
    await view.user.type(screen.getByRole("textbox", { name: "L1h type note" }), "a{{");
    expect(screen.getByRole("alert")).toHaveTextContent(
      "A note cannot hold { or }: they would end the note.",
    );
    expect(view.lines()[1]).toBe("L1h_type:  Fringe\t{ a }");
  });
});

describe("several values on one line", () => {
  it.each([
    ["on the key line", "Title: T\nL1a  7150 6300 ;", "L1a value 1"],
    ["on a further line", "Title: T\nL1a\n\t7150 6300 { two W-2s }\n\t;", "L1a value 1"],
  ])("shows each value and their total %s", (_, text, name) => {
    renderFields(text, { template: TEMPLATE });
    const parts = screen.getByRole("list", { name: `Values the solver adds in ${name}` });
    expect(
      within(parts)
        .getAllByRole("listitem")
        .map((item) => item.textContent),
    ).toEqual(["7150", "6300"]);
    expect(within(card("L1a")).getByText("13450.00")).toBeInTheDocument();
  });
});

describe("value layout", () => {
  it.each([
    ["a list's key line", "L1b 52000   ; { Tips }", "Line 1b", "61", "L1b 61      ; { Tips }"],
    [
      "a single value",
      "L1h_type: Fringe   { Type }",
      "Line 1h, type",
      "Board",
      "L1h_type: Board    { Type }",
    ],
    [
      "the first of several values",
      "L1a  52000   { Acme }\n\t7150\n\t;",
      "L1a value 1",
      "61000",
      "L1a  61000   { Acme }",
    ],
  ])(
    "keeps the blanks before the comment when %s is retyped",
    async (_, line, name, typed, after) => {
      const view = renderFields(`Title: T\n${line}`, { template: TEMPLATE });
      const box = screen.getByRole("textbox", { name });
      await view.user.clear(box);
      await view.user.type(box, typed);
      expect(view.lines()[1]).toBe(after);
    },
  );
});

describe("amount checks", () => {
  it("says at the value when the solver would not read it as a number", async () => {
    const view = renderFields("Title: T\nL1a  52000 { Acme }\n\t;", { template: TEMPLATE });
    const box = screen.getByRole("textbox", { name: "Line 1a" });
    await view.user.clear(box);
    await view.user.type(box, "12,3OO");
    expect(box).toHaveAccessibleDescription(/^not a number the solver reads/);
    expect(box).toHaveAttribute("aria-invalid", "true");
    await view.user.clear(box);
    await view.user.type(box, "12,300");
    expect(box).not.toHaveAttribute("aria-invalid");
    expect(screen.queryByText("not a number the solver reads")).toBeNull();
  });
});

describe("a request to show a field", () => {
  it("puts the focus in the field's box, clearing a search that hides it", async () => {
    const view = renderFields("Title: T\nL1a  52000 { Acme }\n\t;\nL1b\t10\t;", {
      template: TEMPLATE,
    });
    await view.user.type(screen.getByRole("searchbox", { name: "Search fields" }), "l1a");
    expect(screen.queryByRole("textbox", { name: "L1b value 1" })).toBeNull();
    act(() => view.rerender({ focusRequest: { key: "L1b" } }));
    expect(await screen.findByRole("textbox", { name: "Line 1b" })).toHaveFocus();
    expect(screen.getByRole("searchbox", { name: "Search fields" })).toHaveValue("");
  });
});

describe("the search", () => {
  it("clears when the form changes, and stays while it does not", async () => {
    const view = renderFields("Title: T\nL1a  52000 { Acme }\n\t;\nL1b\t10\t;", {
      template: TEMPLATE,
      formId: "us-1040",
    });
    const search = screen.getByRole("searchbox", { name: "Search fields" });
    await view.user.type(search, "zzz");
    expect(screen.getByText("0 fields")).toBeInTheDocument();
    act(() => view.rerender({ formId: "us-1040" }));
    expect(search).toHaveValue("zzz");
    act(() => view.rerender({ formId: "pa-40" }));
    expect(search).toHaveValue("");
    expect(screen.getByText("2 fields")).toBeInTheDocument();
  });
});
