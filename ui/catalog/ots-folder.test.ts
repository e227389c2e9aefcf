import { describe, expect, it } from "vitest";

import type { FormFilesResult } from "../bridge";
import { FORM_CATALOG } from "./form-catalog";
import { isBundledFolder, otsFolderProblem } from "./ots-folder";

/** A folder that holds these files, as find_form_files answers for it; the calls it got. */
function folderHolding(...files: string[]) {
  const calls: string[] = [];
  const find = (otsRoot: string, templatePath: string, solverName: string) => {
    calls.push(templatePath);
    const result: FormFilesResult = {
      template_path: `${otsRoot}/${templatePath}`,
      template_found: files.includes(templatePath),
      solver_path: `${otsRoot}/bin/${solverName}`,
      solver_found: files.includes(`bin/${solverName}`),
    };
    return Promise.resolve(result);
  };
  return { find, calls };
}

const WHAT_TO_DO =
  "Choose the folder that OpenTaxSolver 2025 was unpacked into: it holds tax_form_files and bin.";

describe("otsFolderProblem", () => {
  it.each([
    ["every form", FORM_CATALOG.flatMap((form) => [form.templatePath, `bin/${form.solverName}`])],
    ["one form's template", ["tax_form_files/OR_40/OR_40_2025_template.txt"]],
    ["one form's solver", ["bin/taxsolve_CA_540_2025"]],
  ])("takes a folder with %s", async (_, files) => {
    expect(await otsFolderProblem("/ots", folderHolding(...files).find)).toBeNull();
  });

  it("asks about every form of the catalog", async () => {
    const folder = folderHolding();
    await otsFolderProblem("/ots", folder.find);
    expect(folder.calls).toEqual(FORM_CATALOG.map((form) => form.templatePath));
  });

  it("says plainly that a folder with none of the forms is not an OpenTaxSolver folder", async () => {
    expect(await otsFolderProblem(" /home/me/Documents", folderHolding().find)).toBe(
      "/home/me/Documents is not an OpenTaxSolver folder: it has no tax_form_files and no bin " +
        `folder with the forms. ${WHAT_TO_DO}`,
    );
  });

  it.each([
    [
      "OpenTaxSolver folder does not exist: /nowhere",
      "OpenTaxSolver folder does not exist: /nowhere.",
    ],
    ["Path cannot be empty.", "Path cannot be empty."],
  ])("gives the folder's own reason once when it cannot be asked: %s", async (failure, said) => {
    const find = () => Promise.reject(failure);
    expect(await otsFolderProblem("/nowhere", find)).toBe(`${said} ${WHAT_TO_DO}`);
  });
});

describe("isBundledFolder", () => {
  it.each([
    ["__bundled__", true],
    [" __bundled__ ", true],
    ["", true],
    ["  ", true],
    ["/ots", false],
    ["__BUNDLED__", false],
  ])("reads %j as the shipped copy: %s", (text, bundled) => {
    expect(isBundledFolder(text)).toBe(bundled);
  });
});
