// @vitest-environment jsdom
import { render, screen, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";

import { renderWorkspace } from "../test/render-workspace";
import { ANSWERS_KEY } from "../wizard";
import { WizardView } from "./wizard-view";

function stepButtons(): HTMLElement[] {
  return within(screen.getByRole("navigation", { name: "Tax filing steps" })).getAllByRole(
    "button",
  );
}

function stepCounts(): string[] {
  return stepButtons().map((button) => button.querySelector("small")?.textContent ?? "");
}

function progress(): string {
  return screen.getByRole("heading", { name: /% complete$/ }).textContent ?? "";
}

async function openWizard(stored: Record<string, string> = {}) {
  const session = await renderWorkspace({ stored });
  const answers = () => session.store.snapshot()[ANSWERS_KEY];
  return { ...session, answers };
}

describe("filing wizard", () => {
  it("starts on step 1 with no answers", async () => {
    await openWizard();
    expect(stepCounts()).toEqual(["0/4", "0/4", "0/7", "0/4", "0/3", "0/4", "0/3"]);
    expect(stepButtons().map((b) => b.querySelector(".wizard-steps__badge")?.textContent)).toEqual([
      "1",
      "2",
      "3",
      "4",
      "5",
      "6",
      "7",
    ]);
    expect(progress()).toBe("0% complete");
    expect(screen.getByRole("progressbar", { name: "Wizard completion" })).toHaveAttribute(
      "aria-valuenow",
      "0",
    );
    expect(
      screen.getByRole("heading", { level: 3, name: "Check your filing situation" }),
    ).toBeInTheDocument();
    expect(stepButtons()[0]).toHaveAttribute("aria-current", "step");
    expect(stepButtons()[0]).toHaveClass("is-active");
    expect(screen.getByRole("button", { name: "Back" })).toBeDisabled();
    expect(screen.getByRole("button", { name: "Next" })).toBeEnabled();
    expect(screen.getByText("Saved as you go")).toBeInTheDocument();
    expect(screen.getByText("Answers saved locally")).toHaveClass("wizard-saved");
  });

  it("counts a chosen option and stores the empty text when Choose one is picked again", async () => {
    const { user, answers } = await openWizard();
    const year = screen.getByRole("combobox", { name: "Tax year" });
    expect(
      within(year)
        .getAllByRole("option")
        .map((o) => o.textContent),
    ).toEqual(["Choose one", "2025"]);
    await user.selectOptions(year, "2025");
    expect(stepCounts()[0]).toBe("1/4");
    expect(progress()).toBe("3% complete");
    expect(screen.getByRole("progressbar")).toHaveAttribute("aria-valuenow", "3");
    expect(answers()).toBe('{"taxYear":"2025"}');

    await user.selectOptions(year, "Choose one");
    expect(stepCounts()[0]).toBe("0/4");
    expect(answers()).toBe('{"taxYear":""}');
  });

  it("stores ticked options in ticking order and an empty list when all are unticked", async () => {
    const { user, answers } = await openWizard();
    const group = screen.getByRole("group", { name: "Life events that may affect your taxes" });
    await user.click(within(group).getByRole("checkbox", { name: "Retired" }));
    await user.click(within(group).getByRole("checkbox", { name: "Moved states" }));
    expect(answers()).toBe('{"lifeEvents":["Retired","Moved states"]}');
    expect(stepCounts()[0]).toBe("1/4");

    await user.click(within(group).getByRole("checkbox", { name: "Retired" }));
    await user.click(within(group).getByRole("checkbox", { name: "Moved states" }));
    expect(answers()).toBe('{"lifeEvents":[]}');
    expect(stepCounts()[0]).toBe("0/4");
    expect(within(group).getByRole("checkbox", { name: "Retired" })).not.toBeChecked();
  });

  it("shows the helper under its question as the control's description", async () => {
    await openWizard();
    expect(
      screen.getByRole("combobox", { name: "Do you expect to need more time to file?" }),
    ).toHaveAccessibleDescription("An extension to file is not an extension to pay tax owed.");
  });

  it("counts text answers only when they hold more than blanks, and a typed 0 as answered", async () => {
    const { user, answers } = await openWizard();
    await user.click(stepButtons()[2]!);
    expect(
      screen.getByRole("heading", { level: 3, name: "Confirm people on the return" }),
    ).toBeInTheDocument();
    expect(stepButtons()[2]).toHaveAttribute("aria-current", "step");

    await user.type(screen.getByRole("textbox", { name: "Primary taxpayer name" }), "  ");
    expect(stepCounts()[2]).toBe("0/7");
    await user.type(
      screen.getByRole("spinbutton", { name: "Number of dependents you plan to claim" }),
      "0",
    );
    expect(stepCounts()[2]).toBe("1/7");
    await user.type(
      screen.getByRole("textbox", { name: "Dependent names and relationship notes" }),
      "Ann{Enter}Bob",
    );
    expect(answers()).toBe(
      '{"taxpayerName":"  ","dependentCount":"0","dependentNotes":"Ann\\nBob"}',
    );
    expect(screen.getByRole("textbox", { name: "Primary taxpayer name" })).toHaveAttribute(
      "spellcheck",
      "false",
    );
  });

  it("stores true and false from the Done box, and only true counts", async () => {
    const { user, answers } = await openWizard();
    await user.click(stepButtons()[6]!);
    expect(screen.getByRole("button", { name: "Next" })).toBeDisabled();
    const done = screen.getByRole("checkbox", { name: /^I reviewed names.*Done$/ });
    await user.click(done);
    expect(answers()).toBe('{"reviewedForAccuracy":true}');
    expect(stepCounts()[6]).toBe("1/3");
    await user.click(done);
    expect(answers()).toBe('{"reviewedForAccuracy":false}');
    expect(stepCounts()[6]).toBe("0/3");
  });

  it("moves with Back and Next and keeps the step across tab switches", async () => {
    const { user } = await openWizard();
    await user.click(screen.getByRole("button", { name: "Next" }));
    await user.click(screen.getByRole("button", { name: "Next" }));
    await user.click(screen.getByRole("button", { name: "Back" }));
    expect(
      screen.getByRole("heading", { level: 3, name: "Gather your documents" }),
    ).toBeInTheDocument();
    await user.click(screen.getByRole("tab", { name: "Raw" }));
    await user.click(screen.getByRole("tab", { name: "Wizard" }));
    expect(stepButtons()[1]).toHaveAttribute("aria-current", "step");
  });

  it("shows stored answers, and a stored text that matches no option as Choose one", async () => {
    const { answers } = await openWizard({
      [ANSWERS_KEY]: '{"lifeEvents":["Retired"],"taxYear":"2024","filingNeed":"Yes","x":"kept"}',
    });
    expect(screen.getByRole("combobox", { name: "Tax year" })).toHaveDisplayValue("Choose one");
    expect(screen.getByRole("combobox", { name: /need to file/ })).toHaveValue("Yes");
    expect(screen.getByRole("checkbox", { name: "Retired" })).toBeChecked();
    expect(stepCounts()[0]).toBe("3/4");
    expect(answers()).toBe(
      '{"lifeEvents":["Retired"],"taxYear":"2024","filingNeed":"Yes","x":"kept"}',
    );
  });

  it("discards a stored record with a number and writes the empty record", async () => {
    const { answers } = await openWizard({
      [ANSWERS_KEY]: '{"taxYear":"2025","dependentCount":2}',
    });
    expect(answers()).toBe("{}");
    expect(progress()).toBe("0% complete");
  });

  it("links the two IRS pages in a new window without a referrer", async () => {
    await openWizard();
    const links = within(screen.getByRole("tabpanel")).getAllByRole("link");
    expect(links.map((link) => [link.textContent, link.getAttribute("href")])).toEqual([
      ["IRS individual tax filing", "https://www.irs.gov/individual-tax-filing"],
      ["IRS step-by-step filing guide", "https://www.irs.gov/how-to-file-your-taxes-step-by-step"],
    ]);
    for (const link of links) {
      expect(link).toHaveAttribute("target", "_blank");
      expect(link.getAttribute("rel")?.split(" ").sort()).toEqual(["noopener", "noreferrer"]);
    }
  });

  it.each([-1, 7, 40])("shows step 1 for the out-of-range index %s", (index) => {
    const steps: number[] = [];
    render(
      <WizardView
        stepIndex={index}
        answers={new Map()}
        onAnswer={() => undefined}
        onStep={(next) => steps.push(next)}
      />,
    );
    expect(
      screen.getByRole("heading", { level: 3, name: "Check your filing situation" }),
    ).toBeInTheDocument();
    expect(stepButtons()[0]).toHaveAttribute("aria-current", "step");
    screen.getByRole("button", { name: "Next" }).click();
    expect(steps).toEqual([1]);
  });
});
