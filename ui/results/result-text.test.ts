import { describe, expect, it } from "vitest";

import { outputPathWording, statusWording } from "./result-text";

describe("statusWording", () => {
  it.each([
    [0, "Completed"],
    [1, "Exit 1"],
    [255, "Exit 255"],
    [-3, "Exit -3"],
    [null, "Exit unknown"],
  ])("words %s as %s", (code, wording) => {
    expect(statusWording(code)).toBe(wording);
  });
});

describe("outputPathWording", () => {
  it("names a missing file, keeps an empty path empty and a path unchanged", () => {
    expect(outputPathWording(null)).toBe("No output file was produced");
    expect(outputPathWording("")).toBe("");
    expect(outputPathWording("C:\\w\\a_out.txt")).toBe("C:\\w\\a_out.txt");
  });
});
