// @vitest-environment jsdom
import { fireEvent, screen, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";

import { rawText, renderWorkspace } from "../../test/render-workspace";

const TEMPLATE = [
  "Title:  Small Return 2025",
  "{ --- Filing --- }",
  "Status   { Single, Married/Joint, Head_of_House }",
  "{ --- Income --- }",
  "{ -- Wages from W-2 forms -- }",
  "L1a",
  "\t\t;",
  "L1b\t\t; { Tips }",
  "A18\t\t; { Itemize? (answer: Yes, No) }",
  "L4b\t\t; { Taxable IRA distributions }",
  "Rollover\t{ Rollover? (answer: Yes, No) }",
  "L5b\t\t; { Taxable pensions }",
  "Rollover\t{ Rollover? (answer: Yes, No) }",
  "CapGains-A/D\t{ Sales }",
  "\t;",
  "",
].join("\n");

const RETURN = [
  "Title:  Small Return 2025",
  "{ --- Filing --- }",
  "Status   Single   { Single, Married/Joint, Head_of_House }",
  "{ --- Income --- }",
  "{ -- Wages from W-2 forms -- }",
  "L1a     20267.70",
  "\t28188.53\t { Spouse's }",
  "\t\t;",
  "L1b\t10\t; { Tips }",
  "A18\tN\t; { Itemize? (answer: Yes, No) }",
  "L4b\t\t; { Taxable IRA distributions }",
  "Rollover\t{ Rollover? (answer: Yes, No) }",
  "L5b\t\t; { Taxable pensions }",
  "Rollover\t{ Rollover? (answer: Yes, No) }",
  "CapGains-A/D\t{ Sales }",
  "\t-800.99\t6-20-21\t{ 40 Shares WMT }",
  "\t950.99\t10-12-21",
  "\t~\t~",
  "\t;",
  "",
].join("\n");

async function openReturn() {
  const session = await renderWorkspace({
    prepare(bridge) {
      bridge.answer("read_template", { content: TEMPLATE });
      bridge.answer("read_text_file", { content: RETURN });
    },
  });
  await screen.findByText("Loaded US 1040 template.");
  const loadPath = screen.getByRole("textbox", { name: "Load path" });
  await session.user.type(loadPath, "/r.txt");
  await session.user.click(screen.getByRole("button", { name: "Load file" }));
  await screen.findByText("Loaded /r.txt.");
  return session;
}

function rows(list: string): string[] {
  const group = screen.getByRole("group", { name: `${list} values` });
  return within(group)
    .getAllByRole("textbox", { name: /value \d+$/ })
    .map((box) => (box as HTMLInputElement).value);
}

function changedLines(before: string, after: string): number[] {
  const a = before.split("\n");
  const b = after.split("\n");
  return a.flatMap((line, index) => (line === b[index] ? [] : [index]));
}

describe("lists of values in the Fields view", () => {
  it("shows each value on its own row with its note, and the total the solver counts", async () => {
    await openReturn();
    expect(rows("L1a")).toEqual(["20267.70", "28188.53"]);
    expect(screen.getByRole("textbox", { name: "L1a note 2" })).toHaveValue("Spouse's");
    expect(screen.getByRole("textbox", { name: "L1a note 1" })).toHaveValue("");
    expect(screen.getByText("Total").textContent).toBe("Total 48456.23");
    // L1a has no comment of its own: the sub-heading above it describes it.
    expect(screen.getByRole("group", { name: "L1a values" })).toHaveAccessibleDescription(
      "Wages from W-2 forms",
    );
  });

  it("rewrites only the line of the value that is edited", async () => {
    const { user } = await openReturn();
    const spouse = screen.getByRole("textbox", { name: "L1a value 2" });
    await user.clear(spouse);
    expect(spouse).toHaveFocus();
    await user.type(spouse, "30,000.00");
    expect(spouse).toHaveValue("30,000.00");
    const after = await rawText(user);
    expect(changedLines(RETURN, after)).toEqual([6]);
    expect(after.split("\n")[6]).toBe("\t30,000.00\t { Spouse's }");
  });

  it("adds a value before the ; and removes it again byte for byte", async () => {
    const { user } = await openReturn();
    const group = screen.getByRole("group", { name: "L1a values" });
    await user.click(within(group).getByRole("button", { name: "Add value" }));
    const third = screen.getByRole("textbox", { name: "L1a value 3" });
    expect(third).toHaveFocus();
    await user.type(third, "500");
    await user.tab();
    expect(rows("L1a")).toEqual(["20267.70", "28188.53", "500"]);
    expect(screen.getByText("Total").textContent).toBe("Total 48956.23");
    expect((await rawText(user)).split("\n").slice(5, 9)).toEqual([
      "L1a     20267.70",
      "\t28188.53\t { Spouse's }",
      "\t500",
      "\t\t;",
    ]);
    await user.click(screen.getByRole("tab", { name: "Fields" }));
    await user.click(screen.getByRole("button", { name: "Remove value 3 of L1a" }));
    expect(await rawText(user)).toBe(RETURN);
  });

  it("leaves no line behind for a new value that was never typed or was emptied", async () => {
    const { user } = await openReturn();
    const group = screen.getByRole("group", { name: "L1a values" });
    await user.click(within(group).getByRole("button", { name: "Add value" }));
    // Past the new row's value and its note: the row was left untouched.
    await user.tab();
    await user.tab();
    await user.click(within(group).getByRole("button", { name: "Add value" }));
    const third = screen.getByRole("textbox", { name: "L1a value 3" });
    await user.type(third, "5");
    await user.clear(third);
    expect(screen.getByRole("textbox", { name: "L1a value 3" })).toHaveFocus();
    await user.tab();
    expect(await rawText(user)).toBe(RETURN);
  });

  it("refuses a value that would end the list, with a message, and keeps the text", async () => {
    const { user } = await openReturn();
    const spouse = screen.getByRole("textbox", { name: "L1a value 2" });
    await user.type(spouse, ";");
    expect(screen.getByRole("alert")).toHaveTextContent(
      "A value cannot hold ; { or }: they would end the list or start a note.",
    );
    expect(await rawText(user)).toBe(RETURN);
  });

  it("writes a note into a value line, and takes a note away again once emptied", async () => {
    const { user } = await openReturn();
    const note = screen.getByRole("textbox", { name: "L1a note 2" });
    await user.clear(note);
    await user.type(note, "Spouse, Globex");
    expect((await rawText(user)).split("\n")[6]).toBe("\t28188.53\t { Spouse, Globex }");
    await user.click(screen.getByRole("tab", { name: "Fields" }));
    await user.clear(screen.getByRole("textbox", { name: "L1a note 2" }));
    await user.tab();
    expect((await rawText(user)).split("\n")[6]).toBe("\t28188.53");
  });

  it("shows a one-value list as one box, with a button that opens a second row", async () => {
    const { user } = await openReturn();
    expect(screen.getByRole("textbox", { name: "Line 1b" })).toHaveValue("10");
    await user.click(screen.getByRole("button", { name: "Add a value to L1b" }));
    const second = screen.getByRole("textbox", { name: "L1b value 2" });
    expect(second).toHaveFocus();
    await user.type(second, "7");
    await user.tab();
    expect((await rawText(user)).split("\n").slice(8, 11)).toEqual([
      "L1b\t10\t { Tips }",
      "\t7",
      "\t;",
    ]);
  });

  it("offers the yes/no choices on a list key's one value", async () => {
    const { user } = await openReturn();
    await user.selectOptions(screen.getByRole("combobox", { name: "Schedule A, line 18" }), "Yes");
    expect((await rawText(user)).split("\n")[9]).toBe("A18\tYes\t; { Itemize? (answer: Yes, No) }");
  });

  it("offers the words a comment lists, and still takes any other word", async () => {
    const { user } = await openReturn();
    await user.selectOptions(
      screen.getByRole("combobox", { name: "Choices for Status" }),
      "Married/Joint",
    );
    expect(screen.getByRole("textbox", { name: "Status" })).toHaveValue("Married/Joint");
    const status = screen.getByRole("textbox", { name: "Status" });
    await user.clear(status);
    await user.type(status, "MFJ");
    expect((await rawText(user)).split("\n")[2]).toBe(
      "Status   MFJ           { Single, Married/Joint, Head_of_House }",
    );
  });

  it("describes fields by their sub-heading and tells repeated keys apart", async () => {
    await openReturn();
    const cards = [...document.querySelectorAll(".tax-field")].filter((card) =>
      card.textContent?.startsWith("Rollover"),
    );
    expect(cards.map((card) => card.querySelector(".tax-field__follows")?.textContent)).toEqual([
      "after Line 4b",
      "after Line 5b",
    ]);
    // The search finds a field through a description taken from its sub-heading.
    const search = screen.getByRole("searchbox", { name: "Search fields" });
    fireEvent.change(search, { target: { value: "w-2 forms" } });
    expect(screen.getByText("1 fields")).toBeInTheDocument();
    expect(screen.getByText("Wages from W-2 forms")).toHaveClass("tax-field__hint");
  });
});

describe("capital-gain entries in the Fields view", () => {
  it("shows each sale as an entry and writes its values in place", async () => {
    const { user } = await openReturn();
    const entries = screen.getByRole("group", { name: "CapGains-A/D entries" });
    expect(within(entries).getAllByRole("group")).toHaveLength(1);
    expect(screen.getByRole("textbox", { name: "CapGains-A/D entry 1 holding" })).toHaveValue(
      "40 Shares WMT",
    );
    expect(screen.getByRole("textbox", { name: "CapGains-A/D entry 1 Cost" })).toHaveValue(
      "-800.99",
    );
    const code = screen.getByRole("textbox", { name: "CapGains-A/D entry 1 Adjustment code" });
    expect(code).toHaveValue("");
    await user.type(code, "B");
    const amount = screen.getByRole("textbox", { name: "CapGains-A/D entry 1 Adjustment" });
    await user.type(amount, "12.34");
    expect((await rawText(user)).split("\n")[17]).toBe("\tB\t12.34");

    await user.click(screen.getByRole("tab", { name: "Fields" }));
    const sold = screen.getByRole("textbox", { name: "CapGains-A/D entry 1 Sold" });
    await user.clear(sold);
    expect((await rawText(user)).split("\n")[16]).toBe("\t950.99\t~");
  });

  it("refuses a blank inside one value of an entry", async () => {
    const { user } = await openReturn();
    await user.type(screen.getByRole("textbox", { name: "CapGains-A/D entry 1 Cost" }), " 5");
    expect(screen.getByRole("alert")).toHaveTextContent(
      "Each box takes one value, without blanks, ; { or }.",
    );
    expect(await rawText(user)).toBe(RETURN);
  });

  it("adds an entry, focuses its cost, and removes it again byte for byte", async () => {
    const { user } = await openReturn();
    await user.click(screen.getByRole("button", { name: "Add entry" }));
    const cost = screen.getByRole("textbox", { name: "CapGains-A/D entry 2 Cost" });
    expect(cost).toHaveFocus();
    // "~" stands for an empty value; the box shows it as its placeholder.
    expect(cost).toHaveValue("");
    expect(cost).toHaveAttribute("placeholder", "~");
    await user.click(screen.getByRole("button", { name: "Remove entry 2" }));
    expect(await rawText(user)).toBe(RETURN);
  });
});
