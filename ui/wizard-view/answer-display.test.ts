import { describe, expect, it } from "vitest";

import { isDone, isTicked, shownChoice, shownText } from "./answer-display";

describe("answer display", () => {
  it("shows only stored texts in text controls", () => {
    expect(shownText("  a\nb ")).toBe("  a\nb ");
    expect(shownText(undefined)).toBe("");
    expect(shownText(true)).toBe("");
    expect(shownText(["x"])).toBe("");
  });

  it("selects a stored option and falls back to Choose one otherwise", () => {
    const options = ["No", "Yes", "Not sure"];
    expect(shownChoice("Yes", options)).toBe("Yes");
    expect(shownChoice("yes", options)).toBe("");
    expect(shownChoice(["Yes"], options)).toBe("");
    expect(shownChoice(undefined, options)).toBe("");
  });

  it("ticks boxes only from a stored list and Done only from true", () => {
    expect(isTicked(["Retired"], "Retired")).toBe(true);
    expect(isTicked("Retired", "Retired")).toBe(false);
    expect(isTicked([], "Retired")).toBe(false);
    expect(isDone(true)).toBe(true);
    expect(isDone("true")).toBe(false);
    expect(isDone(false)).toBe(false);
  });
});
