import { describe, expect, it } from "vitest";

import { inReviewOrder, type Finding, type Severity } from "./finding";

function finding(severity: Severity, formId: string, text: string): Finding {
  return { severity, formId, key: null, text };
}

describe("inReviewOrder", () => {
  it("puts errors before warnings before notes, then the forms in the catalog's order", () => {
    const findings = [
      finding("note", "us-1040", "a"),
      finding("warning", "or-40", "b"),
      finding("error", "hsa-8889", "c"),
      finding("warning", "us-1040-sched-c", "d"),
      finding("error", "us-1040", "e"),
      finding("note", "form-8812", "f"),
    ];
    expect(inReviewOrder(findings).map((each) => each.text)).toEqual([
      "e",
      "c",
      "d",
      "b",
      "a",
      "f",
    ]);
  });

  it("keeps the checks' own order within a form, and a form the catalog lacks last", () => {
    const findings = [
      finding("error", "no-such-form", "a"),
      finding("error", "or-40", "b"),
      finding("error", "or-40", "c"),
      finding("error", "us-1040", "d"),
    ];
    expect(inReviewOrder(findings).map((each) => each.text)).toEqual(["d", "b", "c", "a"]);
  });
});
