import { describe, expect, it } from "vitest";

import { findForm } from "../catalog";
import {
  fieldCountText,
  fileLoadedNotice,
  fileSavedNotice,
  headerText,
  resultsNotKeptWarning,
  templateLoadedNotice,
} from "./workspace-text";

describe("headerText", () => {
  it("names the wizard on its tab and the current form elsewhere", () => {
    const oregon = findForm("or-40");
    expect(headerText("wizard", oregon)).toEqual({
      eyebrow: "IRS-guided checklist",
      heading: "Quillix tax filing wizard",
    });
    expect(headerText("results", oregon)).toEqual({ eyebrow: "State", heading: "Oregon 40" });
    expect(headerText("fields", findForm("form-8606"))).toEqual({
      eyebrow: "Federal",
      heading: "Form 8606",
    });
  });
});

describe("banner texts", () => {
  it.each([
    [0, "0 fields"],
    [1, "1 fields"],
    [312, "312 fields"],
  ])("counts %s as %s", (count, text) => {
    expect(fieldCountText(count)).toBe(text);
  });

  it("words the load and save notices", () => {
    expect(templateLoadedNotice("US 1040")).toBe("Loaded US 1040 template.");
    expect(fileLoadedNotice("/a b/c.txt")).toBe("Loaded /a b/c.txt.");
    expect(fileSavedNotice("/a/c.txt")).toBe("Saved /a/c.txt.");
  });

  it("says why results could not be kept beside the return", () => {
    expect(resultsNotKeptWarning("Could not write file /ro/a_out.txt: Read-only file system")).toBe(
      "The results could not be kept beside the return: Could not write file /ro/a_out.txt: Read-only file system",
    );
  });
});
