import { describe, expect, it } from "vitest";

import { releaseAvailable } from "../../test/release";
import { releaseTemplate } from "../../test/review-forms";
import { STATUS_WORDS, statusWordIn } from "./status-words";

/** The words a template's Status comment lists, as written; the comment may run over lines. */
function statusWords(formId: string): string[] {
  const template = releaseTemplate(formId);
  const at = template.search(/^Status\b/m);
  expect(at, `${formId} has a Status`).toBeGreaterThanOrEqual(0);
  const comment = template.slice(template.indexOf("{", at), template.indexOf("}", at));
  return comment.split(/[\s,.{}]+/).filter((word) => word !== "");
}

describe("statusWordIn", () => {
  it.each([
    ["nj-1040", "Married/Joint", "Married/joint"],
    ["nj-1040", " head_of_house ", "Head_of_household"],
    ["va-760", "Married/Sep", "Married/separate"],
    ["pa-40", "Widow(er)", "Widow(er)"],
    ["form-8960", "Head_of_House", "Head_of_House"],
    // No word of their own for these.
    ["nj-1040", "Widow(er)", null],
    ["pa-40", "Head_of_House", null],
    ["mi-1040", "Head_of_House", null],
    // A form that takes the status from the 1040's results keeps none of its own.
    ["or-40", "Single", null],
    ["nj-1040", "Wed", null],
  ])("%s writes %j as %j", (formId, federal, word) => {
    expect(statusWordIn(formId, federal)).toBe(word);
  });
});

describe.runIf(releaseAvailable)("STATUS_WORDS against the release's templates", () => {
  it.each(Object.entries(STATUS_WORDS))(
    "%s spells each of the 1040's statuses as its template lists it",
    (formId, words) => {
      const federal = statusWords("us-1040").map((word) => word.toLowerCase());
      const listed = statusWords(formId);
      for (const [status, word] of Object.entries(words)) {
        expect(federal, "the 1040's statuses").toContain(status);
        // Spelled exactly, case and all: a solver may compare the words so.
        expect(listed, `${formId}'s statuses`).toContain(word);
      }
    },
  );
});
