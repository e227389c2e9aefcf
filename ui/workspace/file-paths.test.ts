import { describe, expect, it } from "vitest";

import {
  documentName,
  fileName,
  resultsPathFor,
  returnPathFor,
  saveSuggestion,
  windowTitle,
  folderOf,
} from "./file-paths";
import { isInside, userPath } from "./user-path";

describe("windowTitle", () => {
  it.each([
    [null, false, "Quillix"],
    [null, true, "*Quillix"],
    ["/home/ann/taxes/return.txt", false, "return.txt \u2014 Quillix"],
    ["/home/ann/taxes/return.txt", true, "*return.txt \u2014 Quillix"],
    ["C:\\Users\\ann\\return.txt", false, "return.txt \u2014 Quillix"],
  ])("names %j (unsaved %j) %j", (path, unsaved, title) => {
    expect(windowTitle(path, unsaved)).toBe(title);
  });

  it("names the document in questions by its file, or as this return", () => {
    expect(documentName(null)).toBe("this return");
    expect(documentName("/a/b.txt")).toBe("b.txt");
    expect(fileName("plain.txt")).toBe("plain.txt");
  });
});

describe("saveSuggestion", () => {
  it.each([
    [null, "/home/ann/taxes", "/home/ann/taxes/US_1040_2025.txt"],
    [null, "/", "/US_1040_2025.txt"],
    [null, "C:\\Users\\ann\\taxes", "C:\\Users\\ann\\taxes\\US_1040_2025.txt"],
    [null, "", "/home/ann/US_1040_2025.txt"],
    ["/srv/r.txt", "/home/ann/taxes", "/srv/r.txt"],
  ])("for the file %j after a save into %j: %j", (file, folder, expected) => {
    expect(saveSuggestion(file, folder, "/home/ann", "US_1040_2025.txt")).toBe(expected);
  });

  it("suggests the bare name where no folder is known", () => {
    expect(saveSuggestion(null, "", "", "CA_540_2025.txt")).toBe("CA_540_2025.txt");
  });
});

describe("userPath", () => {
  it.each([
    ["~/taxes/r.txt", { path: "/home/ann/taxes/r.txt" }],
    ["~", { path: "/home/ann" }],
    ["/srv/r.txt", { path: "/srv/r.txt" }],
    ["C:\\taxes\\r.txt", { path: "C:\\taxes\\r.txt" }],
    [
      "~ann/r.txt",
      {
        error: "Use a full path, such as ~/taxes/return.txt: ~ann/r.txt does not say where it is.",
      },
    ],
    [
      "r.txt",
      { error: "Use a full path, such as ~/taxes/return.txt: r.txt does not say where it is." },
    ],
    [
      "./r.txt",
      { error: "Use a full path, such as ~/taxes/return.txt: ./r.txt does not say where it is." },
    ],
  ])("reads %j as %j", (text, expected) => {
    expect(userPath(text, "/home/ann/")).toEqual(expected);
  });

  it("keeps a leading ~ when the home folder is not known", () => {
    expect(userPath("~/r.txt", "")).toEqual({
      error: "Use a full path, such as ~/taxes/return.txt: ~/r.txt does not say where it is.",
    });
  });

  it("tells whether a path lies inside a folder", () => {
    expect(isInside("/opt/q/ots/tax_form_files/a.txt", "/opt/q/ots")).toBe(true);
    expect(isInside("/opt/q/ots2/a.txt", "/opt/q/ots")).toBe(false);
    expect(isInside("/a.txt", "")).toBe(false);
    expect(isInside("/a.txt", "/")).toBe(true);
    expect(isInside("/opt/q/ots/a.txt", "/opt/q/ots/")).toBe(true);
    expect(isInside("/opt/q/ots", "/opt/q/ots")).toBe(false);
    expect(isInside("C:\\OTS\\tax_form_files\\a.txt", "C:\\OTS\\tax_form_files")).toBe(true);
    expect(isInside("C:\\OTS2\\a.txt", "C:\\OTS")).toBe(false);
  });
});

describe("results kept beside a return", () => {
  it.each([
    ["/home/ann/taxes/US_1040_example.txt", "/home/ann/taxes/US_1040_example_out.txt"],
    ["/home/ann/fed.2025.txt", "/home/ann/fed.2025_out.txt"],
    ["/home/ann/return", "/home/ann/return_out.txt"],
    ["/home/ann/.hidden", "/home/ann/.hidden_out.txt"],
  ])("keeps %j's results as %j", (path, results) => {
    expect(resultsPathFor(path)).toBe(results);
  });

  it("finds the return of a results file", () => {
    expect(returnPathFor("/a/fed_out.txt")).toBe("/a/fed.txt");
    expect(returnPathFor("/a/fed.txt")).toBeNull();
  });
});

describe("folderOf", () => {
  it.each([
    ["/home/ann/taxes/federal.txt", "/home/ann/taxes"],
    ["/federal.txt", "/"],
    ["C:\\Users\\ann\\federal.txt", "C:\\Users\\ann"],
    ["C:\\federal.txt", "C:\\"],
    ["federal.txt", null],
  ])("%s lies in %s", (path, folder) => {
    expect(folderOf(path)).toBe(folder);
  });
});
