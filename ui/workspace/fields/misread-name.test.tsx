// @vitest-environment jsdom
import { screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";

import { renderFields } from "./fields-harness";

// The rows of Form 8995 as its release template writes them: the third row's name has a ";".
const TEMPLATE = [
  "Title: 2025 Form 8995",
  "L1_ii_a: \t{ (a) Trade, business, or aggregation name }",
  "L1_ii_c  \t; { (c) Qualified business income or (loss) }",
  "L1_iii_a:\t; { (a) Trade, business, or aggregation name }",
  "L1_iii_c  \t; { (c) Qualified business income or (loss) }",
].join("\n");

const MESSAGE = "The solver reads ';' here as a name";

describe("a name the solver reads otherwise", () => {
  it("shows what the solver reads, says so at the box, and leaves the name empty in one click", async () => {
    const view = renderFields(TEMPLATE, { template: TEMPLATE });
    const box = screen.getByRole("textbox", { name: "Line 1(iii), column (a)" });
    expect(box).toHaveValue(";");
    expect(box).toHaveAccessibleDescription(expect.stringContaining(MESSAGE));
    // A name takes no list of values.
    expect(screen.queryByRole("button", { name: "Add a value to L1 iii a" })).toBeNull();
    expect(screen.getByRole("button", { name: "Add a value to L1 ii c" })).toBeInTheDocument();
    expect(screen.getAllByText(MESSAGE)).toHaveLength(1);

    await view.user.click(screen.getByRole("button", { name: "Leave the name empty" }));
    expect(view.lines()[3]).toBe("L1_iii_a:\t  { (a) Trade, business, or aggregation name }");
    expect(screen.getByRole("textbox", { name: "Line 1(iii), column (a)" })).toHaveValue("");
    expect(screen.queryByText(MESSAGE)).toBeNull();
    expect(screen.queryByRole("button", { name: "Leave the name empty" })).toBeNull();
  });

  it("writes a typed name so that the solver reads it alone", async () => {
    const view = renderFields(TEMPLATE, { template: TEMPLATE });
    const box = screen.getByRole("textbox", { name: "Line 1(iii), column (a)" });
    await view.user.clear(box);
    await view.user.type(box, "Acme Tools");
    await view.user.tab();
    expect(view.lines()[3]).toBe(
      "L1_iii_a:\tAcme Tools { (a) Trade, business, or aggregation name }",
    );
    expect(screen.getByRole("textbox", { name: "Line 1(iii), column (a)" })).toHaveValue(
      "Acme Tools",
    );
    expect(screen.queryByText(/The solver reads/)).toBeNull();
  });

  it("keeps the name before a stray ';' when asked", async () => {
    const text = TEMPLATE.replace("L1_iii_a:\t;", "L1_iii_a:\tAcme;");
    const view = renderFields(text, { template: TEMPLATE });
    expect(screen.getByRole("textbox", { name: "Line 1(iii), column (a)" })).toHaveValue("Acme;");
    expect(screen.getByText("The solver reads 'Acme;' here as a name")).toBeInTheDocument();
    await view.user.click(screen.getByRole("button", { name: "Read the name as 'Acme'" }));
    expect(view.lines()[3]).toBe("L1_iii_a:\tAcme  { (a) Trade, business, or aggregation name }");
  });
});
