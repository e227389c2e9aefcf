import { describe, expect, it } from "vitest";

import type { FileStatus } from "../../bridge";
import { federalResultsWarning } from "./federal-check";
import { returnNamesFolder } from "../user-path";

const OREGON =
  "Title: Oregon\nFileName1040:  {name}\t{ File-name of Form 1040 output file. }\nL1 5 ;\n";

function files(known: Record<string, number>) {
  return async (path: string): Promise<FileStatus> =>
    path in known
      ? { exists: true, modified: known[path] ?? null }
      : { exists: false, modified: null };
}

function check(name: string, known: Record<string, number>, formId = "or-40") {
  return federalResultsWarning(
    OREGON.replace("{name}", name),
    null,
    formId,
    "/ots",
    "/home/ann",
    files(known),
  );
}

describe("federalResultsWarning", () => {
  it("says nothing for results newer than their return, or a return that names none", async () => {
    expect(await check("/t/fed_out.txt", { "/t/fed_out.txt": 20, "/t/fed.txt": 10 })).toBe("");
    expect(await check("", {})).toBe("");
    expect(
      await federalResultsWarning(
        "Title: x\nL1 5 ;\n",
        null,
        "or-40",
        "/ots",
        "/home/ann",
        files({}),
      ),
    ).toBe("");
  });

  it("finds a relative name from the OpenTaxSolver folder and says when it does not exist", async () => {
    expect(await check("tax_form_files/US_1040/fed_out.txt", {})).toBe(
      "The federal results that FileName1040 names do not exist yet: /ots/tax_form_files/US_1040/fed_out.txt. Compute the federal return first.",
    );
    expect(await check("~/fed_out.txt", { "/home/ann/fed_out.txt": 5 })).toBe("");
  });

  it.each([
    ["or-40", "/t/my taxes/fed_out.txt"],
    ["ny-it201", '"/t/my taxes/fed_out.txt"'],
    ["ca-540", '"/t/my taxes/fed_out.txt"'],
  ])("reads the name %s's solver opens, %s, whole", async (formId, name) => {
    const known = { "/t/my taxes/fed_out.txt": 20, "/t/my taxes/fed.txt": 10 };
    expect(await check(name, known, formId)).toBe("");
  });

  it("warns of the name cut at its first blank that a one-word solver opens", async () => {
    expect(
      await check("/t/my taxes/fed_out.txt", { "/t/my taxes/fed_out.txt": 20 }, "ny-it201"),
    ).toBe(
      "The federal results that FileName1040 names do not exist yet: /t/my. Compute the federal return first.",
    );
  });

  it("says when the results are older than the federal return beside them", async () => {
    expect(await check("/t/fed_out.txt", { "/t/fed_out.txt": 10, "/t/fed.txt": 20 })).toBe(
      "The federal results in /t/fed_out.txt are older than their return /t/fed.txt: compute the federal return again.",
    );
  });

  it("finds relative names from the shipped folder when the bundled one is chosen", () => {
    expect(returnNamesFolder("__bundled__", "/usr/lib/quillix/vendor/opentaxsolver/2025")).toBe(
      "/usr/lib/quillix/vendor/opentaxsolver/2025",
    );
    expect(returnNamesFolder(" /ots ", "/x")).toBe("/ots");
  });
});
