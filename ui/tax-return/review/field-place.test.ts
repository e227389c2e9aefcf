import { describe, expect, it } from "vitest";

import { fieldPlace } from "./field-place";

describe("fieldPlace", () => {
  it.each([
    ["us-1040", "S1_13", "US 1040, schedule 1, line 13"],
    ["form-8995", "L1_iii_a:", "Form 8995, line 1(iii), column (a)"],
    ["or-40", "FileName1040:", "Oregon 40, FileName1040"],
    ["or-40", "CkL6bRegular", "Oregon 40, CkL6bRegular"],
    ["hsa-8889", null, "HSA Form 8889"],
  ])("%s %j: %j", (formId, key, place) => {
    expect(fieldPlace(formId, key)).toBe(place);
  });
});
