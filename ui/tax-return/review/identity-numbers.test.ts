import { describe, expect, it } from "vitest";

import { routingNumberFault, taxpayerNumberFault } from "./identity-numbers";

describe("taxpayerNumberFault", () => {
  it.each([
    ["409-31-7804", null],
    ["409317804", null],
    ["409 31 7804", null],
    // An ITIN: nine digits starting with 9.
    ["987-65-4321", null],
    ["409-31-780", "not-nine-digits"],
    ["409-31-78045", "not-nine-digits"],
    ["409-31-78O4", "not-nine-digits"],
    ["409.31.7804", "not-nine-digits"],
    ["000-31-7804", "never-issued"],
    ["666-31-7804", "never-issued"],
    ["409-00-7804", "never-issued"],
    ["409-31-0000", "never-issued"],
  ])("%j: %j", (value, fault) => {
    expect(taxpayerNumberFault(value)).toBe(fault);
  });
});

describe("routingNumberFault", () => {
  it.each([
    // 3·(0+0+0) + 7·(1+0+1) + (1+0+5) = 20.
    ["011000015", null],
    ["021000021", null],
    ["0210-0002 1", null],
    // 3·(1+4+7) + 7·(2+5+8) + (3+6+9) = 159.
    ["123456789", "check-digit"],
    ["011000016", "check-digit"],
    ["01100001", "not-nine-digits"],
    ["0110000150", "not-nine-digits"],
    ["01100001x", "not-nine-digits"],
  ])("%j: %j", (value, fault) => {
    expect(routingNumberFault(value)).toBe(fault);
  });
});
