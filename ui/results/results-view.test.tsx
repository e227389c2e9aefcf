// @vitest-environment jsdom
import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it } from "vitest";

import { solverRun } from "../test/solver-run";
import { RESULTS_OUT_OF_DATE, ResultsView } from "./results-view";
import { CHANGED_LINES_HEADING, NOTHING_CHANGED } from "./summary-section";

function cellValue(caption: string): string | null {
  return screen.getByText(caption).nextElementSibling?.textContent ?? null;
}

const COMPACT = "The solver finished without an output text file.";

describe("ResultsView", () => {
  it("shows the large empty state before any run", () => {
    render(<ResultsView result={null} />);
    const box = screen.getByText("Run a solver to see the generated OpenTaxSolver output.");
    expect(box.parentElement).toHaveClass("empty-state");
    expect(box.parentElement).not.toHaveClass("empty-state--compact");
    expect(box.parentElement?.querySelector("svg")).toHaveAttribute("aria-hidden", "true");
    expect(screen.queryByText("Status")).toBeNull();
  });

  it("reads Completed and no output file for status 0 without a results file", () => {
    render(<ResultsView result={solverRun({})} />);
    expect(cellValue("Status")).toBe("Completed");
    expect(cellValue("Output file")).toBe("No output file was produced");
    expect(screen.getByText(COMPACT).parentElement).toHaveClass(
      "empty-state",
      "empty-state--compact",
    );
    expect(document.querySelector(".console-output")).toBeNull();
  });

  it("shows the exit status, the path and the verbatim text of a results file", () => {
    const text = "Line 1   850\n  Line 2\t12\n";
    render(
      <ResultsView
        result={solverRun({
          status_code: 1,
          output_path: "/w/US_1040_2025_out.txt",
          output_text: text,
        })}
      />,
    );
    expect(cellValue("Status")).toBe("Exit 1");
    expect(cellValue("Output file")).toBe("/w/US_1040_2025_out.txt");
    expect(screen.getByRole("region", { name: "Results text" }).textContent).toBe(text);
    expect(screen.queryByText(COMPACT)).toBeNull();
  });

  it.each([
    [null, "Exit unknown"],
    [-11, "Exit -11"],
  ])("words status %s as %s", (code, wording) => {
    render(<ResultsView result={solverRun({ status_code: code })} />);
    expect(cellValue("Status")).toBe(wording);
  });

  it("treats empty results text as missing but shows an empty path as an empty value", () => {
    render(<ResultsView result={solverRun({ output_path: "", output_text: "" })} />);
    expect(cellValue("Output file")).toBe("");
    expect(screen.getByText(COMPACT)).toBeInTheDocument();
  });

  it.each([
    ["both outputs", "out\n", "err\n", ["Stdout", "Stderr"]],
    ["only stderr", "", "bad input\n", ["Stderr"]],
    ["only stdout", "done\n", "", ["Stdout"]],
  ])("shows console sections for %s", (_case, stdout, stderr, headings) => {
    render(<ResultsView result={solverRun({ stdout, stderr })} />);
    expect(screen.getAllByRole("heading", { level: 3 }).map((h) => h.textContent)).toEqual(
      headings,
    );
    if (stderr !== "") {
      expect(screen.getByRole("region", { name: "Stderr" }).querySelector("pre")?.textContent).toBe(
        stderr,
      );
    }
  });
});

const US_1040_RESULTS = [
  "Title:  US Federal 1040 Tax Form - 2025",
  "L11a = 57985.65\t\tAdjusted Gross Income (AGI)",
  "L15 = 9337.65\t\tTaxable Income",
  "L16 =  61.00\t\tTax",
  "L24 = 114.18\t\tTotal Tax",
  "L33 = 4322.69\t\tTotal Payments",
  "L34 = 4208.51  Amount you Overpaid!!!",
  "L35a = 2819.70  Amount of overpayment you want refunded to you.",
  "",
].join("\n");

describe("ResultsView with a form's results", () => {
  it("shows the summary of the form's main lines above the full results", () => {
    render(
      <ResultsView
        result={solverRun({ output_path: "/w/r_out.txt", output_text: US_1040_RESULTS })}
        formId="us-1040"
      />,
    );
    const summary = screen.getByRole("region", { name: "Summary" });
    const rows = within(summary)
      .getAllByRole("term")
      .map((term) => [term.textContent, term.nextElementSibling?.textContent]);
    expect(rows).toEqual([
      ["Adjusted gross income L11a", "57,985.65"],
      ["Taxable income L15", "9,337.65"],
      ["Tax L16", "61.00"],
      ["Total tax L24", "114.18"],
      ["Total payments L33", "4,322.69"],
      ["Overpaid L34", "4,208.51"],
      ["Refund L35a", "2,819.70"],
    ]);
    // Without a previous computation there is nothing to compare.
    expect(document.querySelector(".result-summary__change")).toBeNull();
    expect(screen.queryByRole("heading", { name: CHANGED_LINES_HEADING })).toBeNull();
    expect(
      summary.compareDocumentPosition(screen.getByRole("region", { name: "Results text" })),
    ).toBe(Node.DOCUMENT_POSITION_FOLLOWING);
    expect(screen.getByRole("region", { name: "Results text" }).textContent).toBe(US_1040_RESULTS);
  });

  it.each([
    ["a form without a summary", "form-8606"],
    ["no form given", undefined],
  ])("shows no summary for %s", (_, formId) => {
    render(<ResultsView result={solverRun({ output_text: US_1040_RESULTS })} formId={formId} />);
    expect(screen.queryByRole("region", { name: "Summary" })).toBeNull();
  });

  it("shows only the lines that hold the search, marked, and all lines again when it is cleared", async () => {
    const user = userEvent.setup();
    render(<ResultsView result={solverRun({ output_text: US_1040_RESULTS })} formId="us-1040" />);
    const search = screen.getByRole("searchbox", { name: "Search results" });
    const panel = screen.getByRole("region", { name: "Results text" });

    await user.type(search, "total");
    expect(panel.textContent).toBe(
      "5L24 = 114.18\t\tTotal Tax\n6L33 = 4322.69\t\tTotal Payments\n",
    );
    expect([...panel.querySelectorAll("mark")].map((mark) => mark.textContent)).toEqual([
      "Total",
      "Total",
    ]);
    expect(screen.getByText("2 of 9 lines")).toBeInTheDocument();

    await user.type(search, "x");
    expect(panel.textContent).toBe("");
    expect(screen.getByText("No line matches")).toBeInTheDocument();

    await user.clear(search);
    expect(panel.textContent).toBe(US_1040_RESULTS);
    expect(screen.queryByText("No line matches")).toBeNull();
  });

  it("marks results that are out of date, and only those", () => {
    const { rerender } = render(
      <ResultsView result={solverRun({ output_text: US_1040_RESULTS })} outOfDate />,
    );
    expect(screen.getByRole("status")).toHaveTextContent(RESULTS_OUT_OF_DATE);
    expect(RESULTS_OUT_OF_DATE).toBe(
      "These results are for an earlier version of the text. Compute tax again to update them.",
    );
    rerender(<ResultsView result={solverRun({ output_text: US_1040_RESULTS })} />);
    expect(screen.queryByText(RESULTS_OUT_OF_DATE)).toBeNull();
    rerender(<ResultsView result={null} outOfDate />);
    expect(screen.queryByText(RESULTS_OUT_OF_DATE)).toBeNull();
  });

  it("offers no search without a results text", () => {
    render(<ResultsView result={solverRun({ stdout: "x\n" })} formId="us-1040" />);
    expect(screen.queryByRole("searchbox")).toBeNull();
  });
});

// The same return with the spouse's wages 1,000.00 higher, as the solver prints it.
const RAISED = US_1040_RESULTS.replace("L11a = 57985.65", "L11a = 58985.65")
  .replace("L15 = 9337.65", "L15 = 10337.65")
  .replace("L16 =  61.00", "L16 = 161.00");

describe("ResultsView beside the previous computation", () => {
  function showRaised(previous: string) {
    render(
      <ResultsView
        result={solverRun({ output_text: RAISED })}
        formId="us-1040"
        previousText={previous}
      />,
    );
  }

  it("says how each figure moved, and nothing for a figure that did not", () => {
    showRaised(US_1040_RESULTS);
    const summary = screen.getByRole("region", { name: "Summary" });
    const rows = within(summary)
      .getAllByRole("term")
      .map((term) => term.parentElement?.textContent);
    expect(rows).toEqual([
      "Adjusted gross income L11a58,985.65, up 1,000.00",
      "Taxable income L1510,337.65, up 1,000.00",
      "Tax L16161.00, up 100.00",
      "Total tax L24114.18",
      "Total payments L334,322.69",
      "Overpaid L344,208.51",
      "Refund L35a2,819.70",
    ]);
  });

  it("lists every results line that changed, with the old and the new value", () => {
    showRaised(US_1040_RESULTS);
    const list = screen.getByRole("list", { name: CHANGED_LINES_HEADING });
    expect(CHANGED_LINES_HEADING).toBe("Changed since the last computation");
    expect(
      within(list)
        .getAllByRole("listitem")
        .map((item) => item.textContent),
    ).toEqual([
      "L11aAdjusted Gross Income (AGI)57,985.65→ to 58,985.65",
      "L15Taxable Income9,337.65→ to 10,337.65",
      "L16Tax61.00→ to 161.00",
    ]);
  });

  it("says so when no line changed", () => {
    showRaised(RAISED);
    expect(screen.getByRole("heading", { name: CHANGED_LINES_HEADING })).toBeInTheDocument();
    expect(screen.getByText(NOTHING_CHANGED)).toBeInTheDocument();
    expect(NOTHING_CHANGED).toBe("No line of the results changed.");
    expect(document.querySelector(".result-summary__change")).toBeNull();
  });

  it("draws the chart above the summary, described in words with both computations", async () => {
    showRaised(US_1040_RESULTS);
    const chart = await screen.findByRole("img", { name: /^Where the income went, this/ });
    expect(chart).toHaveAccessibleName(
      "Where the income went, this computation beside the previous one: " +
        "Adjusted gross income 58,985.65, previously 57,985.65; " +
        "Taxable income 10,337.65, previously 9,337.65; Tax 161.00, previously 61.00; " +
        "Total tax 114.18, unchanged; Total payments 4,322.69, unchanged; " +
        "Refund 2,819.70, unchanged.",
    );
    expect(chart.querySelectorAll(".return-chart__current path").length).toBe(6);
    expect(chart.querySelectorAll(".return-chart__previous path").length).toBe(6);
    expect(screen.getByText("Previous computation")).toBeInTheDocument();
    expect(screen.getByText("This computation")).toBeInTheDocument();
    expect(chart.compareDocumentPosition(screen.getByRole("region", { name: "Summary" }))).toBe(
      Node.DOCUMENT_POSITION_FOLLOWING,
    );
  });

  it.each([
    ["a form whose lines are not known", "form-8606", US_1040_RESULTS],
    ["the stand-in's results", "us-1040", "Title: x\n\nL24\t114.18\nL15\t9.00\n"],
  ])("draws no chart and leaves no empty box for %s", async (_, formId, text) => {
    render(<ResultsView result={solverRun({ output_text: text })} formId={formId} />);
    await screen.findByRole("region", { name: "Results text" });
    expect(document.querySelector(".return-chart")).toBeNull();
  });
});

describe("ResultsView after a solver error that names a line", () => {
  const FAILED = solverRun({
    status_code: 1,
    stdout: "ERROR: Bad float '123OO', reading L1b.\n",
    output_text: "ERROR: Bad float '123OO', reading L1b.\n",
  });

  it("links to the field the error names, and shows it when pressed", async () => {
    const shown: string[] = [];
    render(
      <ResultsView
        result={FAILED}
        fieldKeys={new Set(["L1a", "L1b"])}
        onShowField={(key) => shown.push(key)}
      />,
    );
    await userEvent.setup().click(screen.getByRole("button", { name: "Go to field L1b" }));
    expect(shown).toEqual(["L1b"]);
  });

  it.each([
    ["a key the form does not have", FAILED, new Set(["L1a"])],
    ["a run that completed", solverRun({ status_code: 0, stdout: "reading L1b" }), null],
  ])("links nothing for %s", (_, result, keys) => {
    render(<ResultsView result={result} fieldKeys={keys} onShowField={() => undefined} />);
    expect(screen.queryByRole("button", { name: /^Go to field/ })).toBeNull();
  });
});
