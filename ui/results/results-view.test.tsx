// @vitest-environment jsdom
import { render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";

import type { SolverRunResult } from "../bridge";
import { ResultsView } from "./results-view";

function result(overrides: Partial<SolverRunResult>): SolverRunResult {
  return {
    status_code: 0,
    stdout: "",
    stderr: "",
    output_path: null,
    output_text: null,
    ...overrides,
  };
}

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
    render(<ResultsView result={result({})} />);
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
        result={result({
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
    render(<ResultsView result={result({ status_code: code })} />);
    expect(cellValue("Status")).toBe(wording);
  });

  it("treats empty results text as missing but shows an empty path as an empty value", () => {
    render(<ResultsView result={result({ output_path: "", output_text: "" })} />);
    expect(cellValue("Output file")).toBe("");
    expect(screen.getByText(COMPACT)).toBeInTheDocument();
  });

  it.each([
    ["both outputs", "out\n", "err\n", ["Stdout", "Stderr"]],
    ["only stderr", "", "bad input\n", ["Stderr"]],
    ["only stdout", "done\n", "", ["Stdout"]],
  ])("shows console sections for %s", (_case, stdout, stderr, headings) => {
    render(<ResultsView result={result({ stdout, stderr })} />);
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
