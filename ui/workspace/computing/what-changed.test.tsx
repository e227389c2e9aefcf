// @vitest-environment jsdom
import { screen, waitFor, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";

import type { SolverRunResult } from "../../bridge";
import { STAND_IN_LINE } from "../../results/outcome-banner";
import { CHANGED_LINES_HEADING } from "../../results/summary-section";
import { button, renderWorkspace } from "../../test/render-workspace";

// Results in the US 1040 solver's shape, and the same return with 1,000.00 more wages.
const FIRST = [
  "L1a = 48456.23",
  "L11a = 57985.65\t\tAdjusted Gross Income (AGI)",
  "L15 = 9337.65\t\tTaxable Income",
  "L24 = 114.18\t\tTotal Tax",
  "L33 = 4322.69\t\tTotal Payments",
  "L35a = 2819.70  Amount of overpayment you want refunded to you.",
  "",
].join("\n");
const SECOND = FIRST.replace("48456.23", "49456.23").replace("57985.65", "58985.65");

function run(overrides: Partial<SolverRunResult>): SolverRunResult {
  return {
    status_code: 0,
    stdout: "",
    stderr: "",
    output_path: "/tmp/quillix-tax-work/US_1040_2025_out.txt",
    output_text: FIRST,
    ...overrides,
  };
}

type Session = Awaited<ReturnType<typeof renderWorkspace>>;

/** Computes with the solver answering `result`, and waits until the run is shown. */
async function compute({ bridge, user }: Session, result: SolverRunResult): Promise<void> {
  const runs = bridge.calls.filter((call) => call.command === "run_solver").length;
  bridge.answer("run_solver", result);
  await user.click(button("Compute tax"));
  await waitFor(() =>
    expect(bridge.calls.filter((call) => call.command === "run_solver")).toHaveLength(runs + 1),
  );
  await waitFor(() => expect(button("Compute tax")).toBeEnabled());
}

/** The changed lines as the list names them, or null without the list. */
function changedLines(): string[] | null {
  const heading = screen.queryByRole("heading", { name: CHANGED_LINES_HEADING });
  if (heading === null) return null;
  const list = heading.parentElement!.querySelector("ul");
  return list === null
    ? []
    : within(list)
        .getAllByRole("listitem")
        .map((item) => item.textContent!);
}

const AGI_UP = [
  "L1a48,456.23→ to 49,456.23",
  "L11aAdjusted Gross Income (AGI)57,985.65→ to 58,985.65",
];

describe("what changed since the document's previous computation", () => {
  it("compares a computation with the last real one, past failed and stand-in runs", async () => {
    const session = await renderWorkspace();
    await compute(session, run({}));
    expect(changedLines()).toBeNull();

    // Neither run is kept, and neither is compared with the first.
    await compute(
      session,
      run({ status_code: 1, stdout: "ERROR: Bad float '1O0', reading L1b.\n" }),
    );
    expect(changedLines()).toBeNull();
    await compute(session, run({ stdout: `${STAND_IN_LINE}\n`, output_text: SECOND }));
    expect(changedLines()).toBeNull();

    await compute(session, run({ output_text: SECOND }));
    expect(changedLines()).toEqual(AGI_UP);
    expect(screen.getByText("up 1,000.00")).toBeInTheDocument();
  });

  it("forgets the previous computation when another document is put in place", async () => {
    const session = await renderWorkspace();
    await compute(session, run({}));
    await compute(session, run({ output_text: SECOND }));
    expect(changedLines()).toEqual(AGI_UP);

    await session.user.click(button("Blank template"));
    await screen.findByText(/^Loaded .* template\.$/);
    await compute(session, run({ output_text: SECOND }));
    expect(changedLines()).toBeNull();
    await compute(session, run({}));
    expect(changedLines()).toHaveLength(2);
  });
});
