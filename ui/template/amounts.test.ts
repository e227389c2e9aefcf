import { describe, expect, it } from "vitest";

import { listTotal, parseAmount, valueRows } from "./amounts";
import { formSchema } from "./form-schema";
import { readReturn } from "./read-return";
import type { ValueList } from "./return-field";

function list(text: string): ValueList {
  const found = readReturn(text, formSchema("L1 ;\n"))[0];
  if (!found?.list) throw new Error("no list");
  return found.list;
}

describe("parseAmount", () => {
  it.each([
    ["20267.70", 20267.7],
    ["1,771.05", 1771.05],
    ["$4,000", 4000],
    ["-800.99", -800.99],
    ["+5", 5],
    [".5", 0.5],
    ["12.", 12],
    ["1e3", 1000],
    ["-.5", null],
    [".", null],
    ["1O0", null],
    ["~", null],
    ["6-20-21", null],
    ["$-5", -5],
    ["", null],
  ])("reads %j as %j", (word, amount) => {
    expect(parseAmount(word)).toBe(amount);
  });
});

describe("listTotal", () => {
  it("adds up a list of single amounts to the cent, as the solver prints it", () => {
    expect(listTotal(list("L1 20267.70 { Wages }\n 28188.53\n ;"))).toEqual({
      kind: "total",
      total: "48456.23",
    });
    expect(listTotal(list("L1 0.1\n 0.2\n 1,000\n ;"))).toEqual({
      kind: "total",
      total: "1000.30",
    });
  });

  it("names the values the solver will refuse as numbers", () => {
    expect(listTotal(list("L1 100\n 1O0\n ;"))).toEqual({ kind: "not-amounts", words: ["1O0"] });
  });

  it.each([
    ["one value", "L1 5 ;"],
    ["entries that carry dates", "L10 -300 1-2-23\n 400 02-10-24\n ;"],
    ["words that are no amounts at all", "L1 Fringe\n Benefits\n ;"],
  ])("gives no total for %s", (_, text) => {
    expect(listTotal(list(text))).toEqual({ kind: "none" });
  });

  it.each([
    ["two values on the key line", "L1 7150 6300 ;", "13450.00"],
    ["several values on further lines", "L1\n 7150 6300 { Acme }\n 100\n ;", "13550.00"],
  ])("adds every value of %s", (_, text, total) => {
    expect(listTotal(list(text))).toEqual({ kind: "total", total });
  });
});

describe("valueRows", () => {
  it("leaves out an empty key line when further lines hold the values", () => {
    expect(valueRows(list("L1\n 70.90\n 14.36\n ;")).map((row) => row.value)).toEqual([
      "70.90",
      "14.36",
    ]);
    expect(valueRows(list("L1\n ;")).map((row) => row.lineIndex)).toEqual([0]);
  });
});
