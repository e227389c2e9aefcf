import { describe, expect, it } from "vitest";

import { FORM_CATALOG } from "../catalog";
import { previousReleaseAvailable, previousTemplate } from "../test/previous-release";
import { releaseAvailable, releaseFile } from "../test/release";
import { formSchema } from "../template";
import { isFilerAnswer, isIdentityKey } from "./identity-keys";

describe("isIdentityKey", () => {
  it.each([
    // The US 1040: names, numbers, address, filing status and dependents carry over.
    ["us-1040", "Status", true],
    ["us-1040", "Your1stName:", true],
    ["us-1040", "YourLastName:", true],
    ["us-1040", "YourSocSec#:", true],
    ["us-1040", "Spouse1stName:", true],
    ["us-1040", "SpouseSocSec#:", true],
    ["us-1040", "Number&Street:", true],
    ["us-1040", "Apt#:", true],
    ["us-1040", "Town/City:", true],
    ["us-1040", "State:", true],
    ["us-1040", "ZipCode:", true],
    ["us-1040", "YourOccupat:", true],
    ["us-1040", "Dependents", true],
    ["us-1040", "Dep1_FirstName:", true],
    ["us-1040", "Dep3_SocSec#:", true],
    ["us-1040", "Dep4_Relation:", true],
    // Asked afresh each year, or money: never carried.
    ["us-1040", "CkDep1_ChildTxCrd:", false],
    ["us-1040", "CkDep2_FTS:", false],
    ["us-1040", "You_65+Over?", false],
    ["us-1040", "L1a", false],
    ["us-1040", "ApplyTo2025", false],
    ["us-1040", "L35d:", false],
    ["us-1040", "PIN_Your:", false],
    ["us-1040", "VirtCurr?", false],
    // State forms name the same people and places, some with keys of their own.
    ["nj-1040", "Town:", true],
    ["nj-1040", "Zipcode:", true],
    ["nj-1040", "HomeOwner:", false],
    ["or-40", "Dep2DOB:", true],
    ["or-40", "Dep2Code:", true],
    ["or-40", "CkDep2Dis", false],
    ["or-40", "Phone:", true],
    ["ny-it201", "County", true],
    ["ny-it201", "YourDOB", true],
    ["ny-it201", "Dependent", false],
    ["ca-540", "CountyName:", true],
    ["ca-540", "L10", false],
    ["az-140", "L11b_PG1_FirstName:", true],
    ["az-140", "L11b_PG1_Months:", false],
    ["va-760", "YourDrivLic:", true],
    ["us-1040-sched-c", "BusinessEIN:", true],
    // A form's own keys are its own: another form's key of the same name is not taken.
    ["us-1040", "Phone:", false],
    ["us-1040", "County", false],
    ["us-1040", "Dep1DOB:", false],
  ])("%s %s: %s", (formId, key, expected) => {
    expect(isIdentityKey(formId, key)).toBe(expected);
  });
});

/** Each catalog form's 2025 template with the 2024 one of the same folder, where both exist. */
function templatePairs(): { formId: string; current: string; previous: string }[] {
  if (!releaseAvailable || !previousReleaseAvailable) return [];
  return FORM_CATALOG.flatMap((form) => {
    const folder = form.templatePath.split("/")[1] ?? "";
    const previous = previousTemplate(folder);
    if (previous === null) return [];
    try {
      const current = releaseFile(form.templatePath.replace(/^tax_form_files\//, ""));
      return [{ formId: form.id, current, previous }];
    } catch {
      // A form of our own (Form 2441) has no template in the release.
      return [];
    }
  });
}

describe.runIf(releaseAvailable && previousReleaseAvailable)(
  "identity keys of the releases",
  () => {
    const pairs = templatePairs();

    it("finds most of the catalog's forms in both releases", () => {
      expect(pairs.length).toBeGreaterThan(20);
    });

    it.each(pairs.map((pair) => [pair.formId, pair] as const))(
      "%s: every identity key of the 2025 template was a key in 2024, and none takes a list",
      (_, { formId, current, previous }) => {
        const now = formSchema(current);
        const before = formSchema(previous).keys;
        const identity = [...now.keys].filter((key) => isIdentityKey(formId, key));
        // Keys new this year have nothing to carry; a list is an amount's shape.
        const newThisYear: Record<string, string[]> = {
          "pa-40": ["AddressLine2:", "CountryCode:"],
        };
        expect(identity.filter((key) => !before.has(key))).toEqual(newThisYear[formId] ?? []);
        expect(identity.filter((key) => now.listKeys.has(key))).toEqual([]);
      },
    );

    it("finds the filer, the spouse, the address and the dependents of the US 1040", () => {
      const us = pairs.find((pair) => pair.formId === "us-1040");
      const keys = [...formSchema(us?.current ?? "").keys].filter((key) =>
        isIdentityKey("us-1040", key),
      );
      expect(keys).toHaveLength(31);
      expect(keys.slice(0, 4)).toEqual(["Status", "Dependents", "Your1stName:", "YourLastName:"]);
    });
  },
);

describe("isFilerAnswer", () => {
  it.each([
    ["Spouse_65+Over?", "Was Spouse born before January 2, 1961 ? (answer: Yes, No)", true],
    ["You_Blind?", "Are you blind ? (answer: Yes, No)", true],
    ["CkDep1_ChildTxCrd:", "Child Tax Credit ? (answer: Yes, No)", true],
    ["CkDep2_AndInUSA:", "... And in USA ? (answer: Yes, No)", true],
    ["CkDep3_FTS:", "Full Time Student ? (answer: Yes, No)", true],
    ["CkMoreThan4Dep:", "More than 4 dependents ? (answer: Yes, No)", true],
    ["Age65You", "Are you 65 or older? (answer: True, False)", true],
    ["YouBlind", "(answer: Y, N )", true],
    ["YouVeteran", "You Veteran? (answer: yes, no)", true],
    ["CkDep1Dis", "Dependent 1 has a qualifying disability? (answer: Yes, No)", true],
    // Asked afresh each year, or no answer at all.
    [
      "CkHomeInUS",
      "Was your main home in USA for more than half of 2025 ? (answer: Yes, No)",
      false,
    ],
    [
      "VirtCurr?",
      "During 2025, did you receive/exchange/sell any Digital Asset? (answer: Yes, No)",
      false,
    ],
    [
      "CkSepLivedApart",
      "If status is MFS or HoH, and lived apart for last 6-months? (answer: Yes, No)",
      false,
    ],
    ["Dep1_Age", "Dependent's age", false],
    ["L65", "Amount from line 65", false],
  ])("%s (%s): %s", (key, description, expected) => {
    expect(isFilerAnswer(key, description)).toBe(expected);
  });
});
