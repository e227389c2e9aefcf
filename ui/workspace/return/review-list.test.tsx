// @vitest-environment jsdom
import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";

import { NOTHING_FOUND, type Finding } from "../../tax-return";
import { ReviewList } from "./review-list";

const FINDINGS: Finding[] = [
  {
    severity: "error",
    formId: "us-1040",
    key: "S1_13",
    text: "US 1040 takes an HSA deduction at schedule 1, line 13, but the return has no HSA Form 8889: add it.",
  },
  {
    severity: "warning",
    formId: "us-1040-sched-se",
    key: null,
    text: "Schedule SE has unsaved changes.",
  },
  {
    severity: "note",
    formId: "form-8829",
    key: null,
    text: "The return has no Form 8829, which your answers point to for a home office.",
  },
];

describe("ReviewList", () => {
  it("lists each finding under its heading, saying its severity, and shows its form and field", async () => {
    const onShow = vi.fn();
    render(<ReviewList findings={FINDINGS} onShow={onShow} />);
    const list = screen.getByRole("region", { name: "Check the return" });
    const items = within(list).getAllByRole("listitem");
    expect(items.map((item) => item.querySelector("p")?.textContent)).toEqual([
      `Error: ${FINDINGS[0]!.text}`,
      `Warning: ${FINDINGS[1]!.text}`,
      `Note: ${FINDINGS[2]!.text}`,
    ]);
    expect(items.map((item) => item.className)).toEqual([
      "review-finding review-finding--error",
      "review-finding review-finding--warning",
      "review-finding review-finding--note",
    ]);
    expect(within(items[0]!).getByText("Error:", { exact: false })).toHaveClass("visually-hidden");

    const user = userEvent.setup();
    await user.click(screen.getByRole("button", { name: "Show US 1040, schedule 1, line 13" }));
    await user.click(screen.getByRole("button", { name: "Show Schedule SE" }));
    expect(onShow.mock.calls).toEqual([
      ["us-1040", "S1_13"],
      ["us-1040-sched-se", null],
    ]);
    expect(screen.getAllByRole("button", { name: /^Show / }).map((b) => b.textContent)).toEqual([
      "Show",
      "Show",
      "Show",
    ]);
  });

  it("says so when nothing is found", () => {
    render(<ReviewList findings={[]} onShow={() => {}} />);
    const list = screen.getByRole("region", { name: "Check the return" });
    expect(within(list).getByText(NOTHING_FOUND)).toBeInTheDocument();
    expect(within(list).queryByRole("list")).toBeNull();
  });
});
