import { describe, expect, it } from "vitest";

import { readReturn } from "../template";
import { dateYear, soldLotLines } from "./sold-lots";

// Three lots as the 2024 example writes them: sold in 2021, in 2024, and one still held.
const RETURN = [
  "Title:  US Federal 1040 Tax Form - 2024",
  "CapGains-A/D\t{ Capital Gains/Losses }",
  "   -800.99   6-20-21   { 40 Shares WMT }",
  "    950.99   10-12-21",
  "\t~\t~",
  "",
  "   -1800.99  6-21-2024 { 40 Shares AAP }",
  "    1950.99  10-2-2024",
  "\t~\t~",
  "",
  "   -500      3-1-2023  { 10 Shares HLD }",
  "    ~        ~",
  "\t~\t~",
  "\t;",
  "L2b  5 ;",
].join("\n");

const [gains, amount] = readReturn(RETURN, null);

describe("dates of sale", () => {
  it.each([
    ["10-12-21", 2021],
    ["2/2/2024", 2024],
    ["12-31-99", 2099],
    ["~", null],
    ["2024", null],
    ["B", null],
  ])("reads %s as the year %s", (word, year) => {
    expect(dateYear(word)).toBe(year);
  });
});

describe("sold lots", () => {
  it("are the lines of lots sold by the end of the year, the lot still held staying", () => {
    const sold = soldLotLines(gains!, 2024);
    expect(sold.lots).toBe(2);
    expect([...sold.lines].sort((a, b) => a - b)).toEqual([2, 3, 4, 6, 7, 8]);
  });

  it("before a year count only the lots sold by then", () => {
    const sold = soldLotLines(gains!, 2023);
    expect(sold.lots).toBe(1);
    expect([...sold.lines].sort((a, b) => a - b)).toEqual([2, 3, 4]);
  });

  it("are none in a field of amounts", () => {
    expect(soldLotLines(amount!, 2024)).toEqual({ lines: new Set(), lots: 0 });
  });
});
