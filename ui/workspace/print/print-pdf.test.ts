// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";

import { printFailureText, printPdf } from "./print-pdf";

const renderPages = vi.hoisted(() => vi.fn<(bytes: Uint8Array) => Promise<Blob[]>>());
const printPictures = vi.hoisted(() => vi.fn<(pictures: Blob[], title: string) => Promise<void>>());
// pdf.js draws nothing in jsdom: its pictures are stood in for here, and drawn in the real window.
vi.mock("./render-pages", () => ({ renderPages }));
vi.mock("./print-sheets", () => ({ printPictures }));

afterEach(() => vi.resetAllMocks());

describe("printPdf", () => {
  it("prints the pictures of the PDF's pages under its title", async () => {
    const pictures = [new Blob(["page 1"]), new Blob(["page 2"])];
    renderPages.mockResolvedValue(pictures);
    printPictures.mockResolvedValue();
    const bytes = new Uint8Array([37, 80, 68, 70]);
    await printPdf(bytes, "the US 1040 forms");
    expect(renderPages).toHaveBeenCalledWith(bytes);
    expect(printPictures).toHaveBeenCalledWith(pictures, "the US 1040 forms");
  });

  it.each([
    ["pdf.js cannot read the PDF", "Invalid PDF structure.", "", "Invalid PDF structure."],
    ["printing fails", "", "no printer", "no printer"],
    ["pdf.js fails without a reason", " ", "", "the PDF could not be read"],
  ])(
    "says which PDF could not be printed and why when %s",
    async (_case, readFailure, printFailure, reason) => {
      if (readFailure === "") renderPages.mockResolvedValue([]);
      else renderPages.mockRejectedValue(new Error(readFailure));
      printPictures.mockRejectedValue(new Error(printFailure));
      await expect(printPdf(new Uint8Array(), "the US 1040 forms")).rejects.toThrow(
        `Could not print the US 1040 forms: ${reason}`,
      );
    },
  );
});

describe("printFailureText", () => {
  it("names the PDF and the reason", () => {
    expect(printFailureText("the OR 40 forms", "Invalid PDF structure.")).toBe(
      "Could not print the OR 40 forms: Invalid PDF structure.",
    );
  });
});
