import { describe, expect, it } from "vitest";

import type { FormFilesResult } from "../bridge";
import { catalogAvailability, formAvailability } from "./form-availability";
import { FORM_CATALOG, findForm } from "./form-catalog";

const form2441 = findForm("form-2441");

function files(templateFound: boolean, solverFound: boolean): FormFilesResult {
  return {
    template_path: "/ots/tax_form_files/Form_2441/Form_2441_template.txt",
    template_found: templateFound,
    solver_path: "/ots/bin/taxsolve_f2441_2025",
    solver_found: solverFound,
  };
}

describe("formAvailability", () => {
  it.each([
    [true, true, true, ""],
    [
      false,
      false,
      false,
      "This OpenTaxSolver folder has neither a template nor a solver for Form 2441.",
    ],
    [
      false,
      true,
      false,
      "This OpenTaxSolver folder has no template for Form 2441: " +
        "/ots/tax_form_files/Form_2441/Form_2441_template.txt does not exist.",
    ],
    [
      true,
      false,
      false,
      "This OpenTaxSolver folder has no solver for Form 2441: " +
        "/ots/bin/taxsolve_f2441_2025 does not exist.",
    ],
  ])("template %s and solver %s: available %s", (template, solver, available, reason) => {
    expect(formAvailability(form2441, { files: files(template, solver) })).toEqual({
      available,
      reason,
    });
  });

  it("gives a failed check's text as the reason", () => {
    expect(
      formAvailability(form2441, { failure: "OpenTaxSolver folder does not exist: /gone" }),
    ).toEqual({ available: false, reason: "OpenTaxSolver folder does not exist: /gone" });
  });
});

describe("catalogAvailability", () => {
  it("asks about every form with its own template and solver and keys the answers by id", async () => {
    const asked: string[][] = [];
    const availability = await catalogAvailability("/ots", (otsRoot, templatePath, solverName) => {
      asked.push([otsRoot, templatePath, solverName]);
      if (solverName === "taxsolve_f2441_2025") return Promise.resolve(files(false, false));
      if (solverName === "taxsolve_OR_40_2025") return Promise.reject("Path cannot be empty.");
      if (solverName === "taxsolve_VA_760_2025") return Promise.reject(new Error("At path: x"));
      return Promise.resolve(files(true, true));
    });
    expect(asked).toEqual(FORM_CATALOG.map((form) => ["/ots", form.templatePath, form.solverName]));
    expect([...availability.keys()]).toEqual(FORM_CATALOG.map((form) => form.id));
    expect(availability.get("us-1040")).toEqual({ available: true, reason: "" });
    expect(availability.get("form-2441")?.available).toBe(false);
    expect(availability.get("or-40")).toEqual({
      available: false,
      reason: "Path cannot be empty.",
    });
    expect(availability.get("va-760")?.reason).toBe("At path: x");
  });
});
