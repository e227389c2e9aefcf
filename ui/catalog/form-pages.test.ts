import { describe, expect, it } from "vitest";

import { FORM_CATALOG } from "./form-catalog";
import { formPagesName } from "./form-pages";

describe("formPagesName", () => {
  it.each([
    ["us-1040", "f1040"],
    ["hsa-8889", "f8889"],
    ["nc-d400", "NC"],
    ["oh-it1040", "OH_PIT_IT1040"],
    ["ny-it201", "NY_it201"],
    // OpenTaxSolver 2025 has no Form 2441 at all.
    ["form-2441", null],
    ["no-such-form", null],
  ])("%s prints with %s", (id, name) => {
    expect(formPagesName(id)).toBe(name);
  });

  it("knows every form of the catalog but Form 2441", () => {
    const without = FORM_CATALOG.filter((form) => formPagesName(form.id) === null);
    expect(without.map((form) => form.id)).toEqual(["form-2441"]);
  });
});
