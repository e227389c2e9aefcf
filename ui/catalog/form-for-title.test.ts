import { existsSync, readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";

import { releaseAvailable, releaseFile, releaseFormFiles } from "../test/release";
import { FORM_CATALOG } from "./form-catalog";
import { formForTitle } from "./form-for-title";

const bundled = join(
  new URL("../..", import.meta.url).pathname,
  "vendor/opentaxsolver/2025/tax_form_files",
);

describe("formForTitle", () => {
  it("finds the form of each of our templates by its title line", () => {
    const ours = FORM_CATALOG.map((form) => ({
      form,
      path: join(bundled, form.templatePath.replace("tax_form_files/", "")),
    })).filter(({ path }) => existsSync(path));
    expect(ours.length).toBe(FORM_CATALOG.length);
    for (const { form, path } of ours) {
      expect(formForTitle(readFileSync(path, "utf8"))?.id, form.templatePath).toBe(form.id);
    }
  });

  it.each([
    ["Title:  US Federal 1040 Tax Form - 2025 -- EXAMPLE\r\nStatus x", "us-1040"],
    ["Title:  1040 Schedule C - 2025 - EXAMPLE", "us-1040-sched-c"],
    ["Title:  NJ-1040 State 2025 Tax Form\t{ EXAMPLE }", "nj-1040"],
    ["Title: Oregon Form OR-40 - 2025", "or-40"],
    ["Title:  Fed-1040 Schedule 1-A Tax Form - 2025", null],
    ["Title:  MI-1040 State Tax Form for 2025", "mi-1040"],
    ["Title:  AZ State Tax Form 140 - 2024 - EXAMPLE", "az-140"],
    ["Title:  Form 5805 for Tax Year 2025", "ca-5805"],
    ["Title:  My own notes", null],
    ["US Federal 1040 Tax Form", null],
    ["", null],
  ])("reads %j as %j", (text, id) => {
    expect(formForTitle(text)?.id ?? null).toBe(id);
  });
});

describe.runIf(releaseAvailable)("formForTitle on the release", () => {
  it("finds the catalog form of every template and example whose folder it offers", () => {
    const byFolder = new Map(
      FORM_CATALOG.map((form) => [form.templatePath.split("/")[1] ?? "", form.id]),
    );
    for (const { template, examples } of releaseFormFiles()) {
      const folder = template.split("/")[0] ?? "";
      for (const file of [template, ...examples]) {
        expect(formForTitle(releaseFile(file))?.id ?? null, file).toBe(
          byFolder.get(folder) ?? null,
        );
      }
    }
    expect(readdirSync(bundled).length).toBeGreaterThan(20);
  });
});
