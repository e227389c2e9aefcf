import { beforeAll, describe, expect, it } from "vitest";

import { FORM_CATALOG } from "../catalog";
import { formSchema, readReturn } from "../template";
import { previousReleaseAvailable, previousTemplate } from "../test/previous-release";
import { releaseAvailable, releaseFile } from "../test/release";
import { lastYearValues, sameComment } from "./last-year-values";
import { RENAMED_KEYS, thisYearsKey, underThisYearsKeys } from "./renamed-keys";

describe("renamed keys", () => {
  it.each([
    ["us-1040", "L13", "L13a"],
    ["us-1040", "ApplyTo2024", "ApplyTo2025"],
    ["us-1040", "CkMoreThan_4_Dependents:", "CkMoreThan4Dep:"],
    ["us-1040", "L12", "L12"],
    ["mi-1040", "L36", "L37"],
    ["or-40", "L13", "L13"],
  ])("names %s's key %s %s this year", (formId, key, now) => {
    expect(thisYearsKey(formId, key)).toBe(now);
  });

  it("puts last year's values under this year's keys, keeping the old name in the entry", () => {
    const last = lastYearValues("Title: x\nL12  5\nL13  7 { QBI }\nApplyTo2024  100\n");
    const moved = underThisYearsKeys("us-1040", last);
    expect([...moved.keys()]).toEqual(["L12", "L13a", "ApplyTo2025"]);
    expect(moved.get("L13a")).toMatchObject({ key: "L13", values: [{ value: "7", note: "QBI" }] });
  });

  it("leaves a key alone where last year's return had the new name too", () => {
    const last = lastYearValues("Title: x\nL13  7\nL13a  9\n");
    const moved = underThisYearsKeys("us-1040", last);
    expect(moved.get("L13")?.values).toEqual([{ value: "7", note: "" }]);
    expect(moved.get("L13a")?.values).toEqual([{ value: "9", note: "" }]);
  });
});

describe.skipIf(!releaseAvailable || !previousReleaseAvailable)(
  "renamed keys in the releases",
  () => {
    // Each catalog form both releases hold: last year's template and this year's, read for keys.
    const forms: {
      id: string;
      then: ReturnType<typeof readReturn>;
      now: ReturnType<typeof readReturn>;
    }[] = [];
    beforeAll(() => {
      for (const form of FORM_CATALOG) {
        const folder = form.templatePath.split("/")[1] as string;
        const previous = previousTemplate(folder);
        let current: string;
        try {
          current = releaseFile(form.templatePath.slice("tax_form_files/".length));
        } catch {
          continue;
        }
        if (previous === null) continue;
        forms.push({
          id: form.id,
          then: readReturn(previous, formSchema(previous)),
          now: readReturn(current, formSchema(current)),
        });
      }
    });

    it("pairs only a key that left with a key that came", () => {
      for (const [formId, pairs] of Object.entries(RENAMED_KEYS)) {
        const form = forms.find((candidate) => candidate.id === formId);
        expect(form, formId).toBeDefined();
        const then = new Set(form?.then.map((field) => field.key));
        const now = new Set(form?.now.map((field) => field.key));
        for (const [old, renamed] of Object.entries(pairs)) {
          expect([then.has(old), now.has(old)], `${formId} ${old}`).toEqual([true, false]);
          expect([then.has(renamed), now.has(renamed)], `${formId} ${renamed}`).toEqual([
            false,
            true,
          ]);
        }
      }
    });

    it("pairs every key that left with the key that came asking for the same line", () => {
      for (const form of forms) {
        const then = new Set(form.then.map((field) => field.key));
        const now = new Set(form.now.map((field) => field.key));
        const came = form.now.filter((field) => !then.has(field.key) && field.description !== "");
        for (const left of form.then.filter((field) => !now.has(field.key))) {
          if (left.description === "") continue;
          const same = came.find((field) => sameComment(field.description, left.description));
          if (same !== undefined) {
            expect(thisYearsKey(form.id, left.key), `${form.id} ${left.key}`).toBe(same.key);
          }
        }
      }
    });
  },
);
