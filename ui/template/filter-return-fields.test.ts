import { describe, expect, it } from "vitest";

import { filterReturnFields } from "./filter-return-fields";
import { readReturn } from "./read-return";

const RETURN = [
  "{ -- Wages from W-2 forms -- }",
  "L1a  52000 { Acme Corp }",
  "\t;",
  "S1_13  ; { Health savings account deduction }",
  "D4 ; { Short-term gain from 6252 }",
  "GPartic:  Yes  { Did you materially participate? }",
].join("\n");

describe("filterReturnFields", () => {
  const fields = readReturn(RETURN, null);

  it.each([
    ["line 1a", ["L1a"]],
    ["Schedule 1, LINE 13", ["S1_13"]],
    ["schedule d", ["D4"]],
    ["s1_13", ["S1_13"]],
    ["gpartic", ["GPartic:"]],
    ["materially", ["GPartic:"]],
    ["wages", ["L1a"]],
    ["acme", ["L1a"]],
    ["line 4", ["D4"]],
    ["  ", ["L1a", "S1_13", "D4", "GPartic:"]],
    ["line 2", []],
  ])("finds %j in %j", (query, keys) => {
    expect(filterReturnFields(fields, query).map((field) => field.key)).toEqual(keys);
  });
});
