import { describe, expect, it } from "vitest";

import { filesJointly, holdsAmount, saysYes } from "./solver-values";

describe("saysYes", () => {
  it.each([
    ["Yes", true],
    ["y", true],
    [" TRUE ", true],
    ["1", true],
    ["No", false],
    ["N/A", false],
    ["0", false],
    ["Yesterday", false],
    ["", false],
    [undefined, false],
  ])("%j: %j", (value, yes) => {
    expect(saysYes(value)).toBe(yes);
  });
});

describe("holdsAmount", () => {
  it.each([
    ["3760", true],
    ["$1,200.50", true],
    ["-45", true],
    ["100 -100", false],
    ["0.00", false],
    ["", false],
    ["none", false],
    [undefined, false],
  ])("%j: %j", (value, holds) => {
    expect(holdsAmount(value)).toBe(holds);
  });
});

describe("filesJointly", () => {
  it.each([
    ["Married/Joint", true],
    [" married/JOINT ", true],
    ["Married/Sep", false],
    ["Married/joint-ish", false],
    [undefined, false],
  ])("%j: %j", (status, joint) => {
    expect(filesJointly(status)).toBe(joint);
  });
});
