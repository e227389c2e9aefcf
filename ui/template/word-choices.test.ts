import { describe, expect, it } from "vitest";

import { fieldWordChoices } from "./word-choices";

describe("fieldWordChoices", () => {
  it.each([
    [
      "Single, Married/Joint, Head_of_House, Married/Sep, Widow(er)",
      ["Single", "Married/Joint", "Head_of_House", "Married/Sep", "Widow(er)"],
    ],
    ["Blind? (answer: 0, 1, 2) - Enter 0 if not blind, 1 if you or spouse.", ["0", "1", "2"]],
    ["Number of Dependents, (answer: 0, 1, 2, 3, 4, 5, 6, 7, 8, ...)", null],
    ["Amount, if any, from line 18 of the worksheet", null],
    ["Bank Savings", null],
    ["Single", null],
    ["", null],
    ["Single,, Married", null],
  ])("finds in %j the words %j", (comment, words) => {
    expect(fieldWordChoices(comment)).toEqual(words);
  });
});
