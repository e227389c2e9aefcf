import fc from "fast-check";
import { describe, expect, it } from "vitest";

import { amountChange, amountValue, formatAmount, readAmount, writeUnits } from "./amount-format";

function change(before: string, after: string): string {
  return amountChange(readAmount(before)!, readAmount(after)!);
}

describe("formatAmount", () => {
  it.each([
    ["2819.70", "2,819.70"],
    ["57985.65", "57,985.65"],
    ["57,986", "57,986"],
    ["-1234.50", "-1,234.50"],
    ["1234567.5", "1,234,567.5"],
    ["114.18", "114.18"],
    ["0", "0"],
    [".5", "0.5"],
    ["-0.00", "0.00"],
    [" 61.00 ", "61.00"],
    ["Married/Joint (2)", "Married/Joint (2)"],
  ])("writes %j as %j", (printed, shown) => {
    expect(formatAmount(printed)).toBe(shown);
  });
});

describe("readAmount", () => {
  it.each(["", "-", "5.", "1.2.3", "12a", "1e5", "409 33 9408"])(
    "reads %j as no amount",
    (text) => {
      expect(readAmount(text)).toBeNull();
    },
  );

  it("reads back whatever writeUnits writes", () => {
    fc.assert(
      fc.property(
        fc.integer({ min: -1e12, max: 1e12 }),
        fc.integer({ min: 0, max: 3 }),
        (units, decimals) => {
          expect(readAmount(writeUnits(units, decimals))).toEqual({ units, decimals });
        },
      ),
    );
  });
});

describe("amountChange", () => {
  it.each([
    ["2669.70", "2819.70", "up 150.00"],
    ["2819.70", "2669.70", "down 150.00"],
    ["57985.65", "58985.65", "up 1,000.00"],
    ["57,986", "58,986", "up 1,000"],
    ["0", "2819.70", "up 2,819.70"],
    ["-50.00", "25.00", "up 75.00"],
    ["61", "161.5", "up 100.5"],
    ["10.0", "10.00", ""],
    ["114.18", "114.18", ""],
  ])("from %s to %s reads %j", (before, after, text) => {
    expect(change(before, after)).toBe(text);
  });
});

describe("amountValue", () => {
  it.each([
    ["2,819.70", 2819.7],
    ["-6100.00", -6100],
    ["none", null],
  ])("reads %j as %j", (printed, value) => {
    expect(amountValue(printed)).toBe(value);
  });
});
