import { describe, expect, it } from "vitest";
import { fieldChoices, shownChoice } from "./field-choices";
import type { TemplateField } from "./template-field";

function withProbe(value: string, comment: string): TemplateField {
  return {
    id: "0:K",
    key: "K",
    label: "K",
    value,
    comment,
    section: "General",
    lineIndex: 0,
    prefix: "",
    separator: "\t",
    suffix: "",
  };
}

const YES_NO = ["", "Yes", "No", "Y", "N"];
const YES_NO_NA = ["", "Yes", "No", "n/a", "Y", "N"];

describe("fieldChoices", () => {
  it.each([
    ["", "Enter amount if known", null],
    ["", "yes or no, n/a if not filing", YES_NO_NA],
    ["", "Blind? yes or no", YES_NO],
    ["", "YES or NO", YES_NO],
    ["", "your eyes, none", YES_NO],
    ["yes/no", "", YES_NO],
    ["Yes", "", null],
    ["", "number of children, or none", null],
    ["", "yes", null],
    ["no", "N/A yes", YES_NO_NA],
    ["ye", "s no", null],
    ["", "Yes or No or N/A", YES_NO_NA],
  ])("value %j with comment %j gives %j", (value, comment, choices) => {
    expect(fieldChoices(withProbe(value, comment))).toEqual(choices);
  });

  it("joins value and comment with a blank before probing", () => {
    expect(fieldChoices(withProbe("n", "o yes"))).toBeNull();
    expect(fieldChoices(withProbe("y", "es no"))).toBeNull();
  });
});

describe("shownChoice", () => {
  it.each([
    ["N", YES_NO, "N"],
    ["n", YES_NO, "N"],
    ["y", YES_NO, "Y"],
    ["yes", YES_NO, "Yes"],
    ["NO", YES_NO, "No"],
    ["N/A", YES_NO_NA, "n/a"],
    ["n/a", YES_NO, ""],
    ["True", YES_NO, ""],
    ["", YES_NO, ""],
  ])("shows %j among %j as %j", (value, choices, shown) => {
    expect(shownChoice(choices, value)).toBe(shown);
  });
});
