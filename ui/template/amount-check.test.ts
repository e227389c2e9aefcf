import fc from "fast-check";
import { describe, expect, it } from "vitest";

import { NOT_A_NUMBER, amountMessage, isAmountField, unreadableAmounts } from "./amount-check";
import { readReturn } from "./read-return";
import type { ReturnField } from "./return-field";

function fieldOf(text: string, key: string): ReturnField {
  const found = readReturn(`Title: T\n${text}`, null).find((field) => field.key === key);
  if (found === undefined) throw new Error(`no field ${key}`);
  return found;
}

describe("unreadableAmounts", () => {
  it.each([
    ["12,3OO", ["12,3OO"]],
    ["123OO", ["123OO"]],
    ["1.2.3", ["1.2.3"]],
    ["$", ["$"]],
    ["7150 6300", []],
    ["$1,250.50", []],
    ["-800.99", []],
    ["1-2-23", []],
    ["03/30/2024", []],
    ["Bank Savings", []],
    ["", []],
  ])("in %j finds %j", (value, words) => {
    expect(unreadableAmounts(value)).toEqual(words);
  });

  it("finds nothing in a row of numbers as the solver writes them", () => {
    fc.assert(
      fc.property(fc.array(fc.double({ noNaN: true, noDefaultInfinity: true })), (amounts) => {
        expect(unreadableAmounts(amounts.map((amount) => amount.toFixed(2)).join(" "))).toEqual([]);
      }),
    );
  });
});

describe("amountMessage", () => {
  it("checks a list of amounts", () => {
    const wages = fieldOf("L1a 52000 { Acme }\n\t;", "L1a");
    expect(isAmountField(wages)).toBe(true);
    expect(amountMessage(wages, "12,3OO")).toBe(NOT_A_NUMBER);
    expect(amountMessage(wages, "12,300")).toBe("");
  });

  it.each([
    ["a single value", "Status Single { Single, Married }", "Status"],
    ["a yes/no answer", "A18 N ; { Itemize? (answer: Yes, No) }", "A18"],
    ["capital gains", "CapGains-A/D -800 1-2-23 { 40 Shares }\n\t;", "CapGains-A/D"],
  ])("leaves %s alone", (_, text, key) => {
    const field = fieldOf(text, key);
    expect(isAmountField(field)).toBe(false);
    expect(amountMessage(field, "12,3OO")).toBe("");
  });
});
