import { describe, expect, it } from "vitest";
import { SOURCE_LINKS } from "./source-links";
import { WIZARD_STEPS } from "./wizard-steps";

const allQuestions = WIZARD_STEPS.flatMap((step) => step.questions);

function question(id: string) {
  return allQuestions.find((candidate) => candidate.id === id);
}

describe("WIZARD_STEPS", () => {
  it("holds seven steps with 4, 4, 7, 4, 3, 4 and 3 questions", () => {
    expect(WIZARD_STEPS.map((step) => [step.id, step.questions.length])).toEqual([
      ["need-to-file", 4],
      ["documents", 4],
      ["people", 7],
      ["income", 4],
      ["credits-deductions", 3],
      ["file-pay-refund", 4],
      ["review", 3],
    ]);
    expect(new Set(allQuestions.map((q) => q.id)).size).toBe(29);
  });

  it("gives options exactly to the select and multiselect questions", () => {
    for (const q of allQuestions) {
      const listed = q.type === "select" || q.type === "multiselect";
      expect(q.options !== undefined, q.id).toBe(listed);
    }
    expect(allQuestions.filter((q) => q.helper !== undefined).map((q) => q.id)).toEqual([
      "extensionPlan",
      "hasTin",
      "freeFileEligible",
    ]);
  });

  it.each([
    [0, "title", "Check your filing situation"],
    [2, "plainEnglish", "Choose filing status and identify everyone who belongs on the return."],
    [
      3,
      "irsBasis",
      "The IRS notes that wages use Form 1040 and business or side income may require Form 1040 with Schedule C.",
    ],
    [5, "title", "Choose how to file, pay, or receive a refund"],
    [
      6,
      "plainEnglish",
      "Review your return, save key numbers, and keep notes that will make next year's return easier.",
    ],
  ] as const)("step %i has the %s text", (index, member, text) => {
    expect(WIZARD_STEPS[index]?.[member]).toBe(text);
  });

  it("spells the questions as written", () => {
    expect(question("extensionPlan")).toEqual({
      id: "extensionPlan",
      label: "Do you expect to need more time to file?",
      helper: "An extension to file is not an extension to pay tax owed.",
      type: "select",
      options: ["No", "Yes", "Not sure"],
    });
    expect(question("lifeEvents")?.options).toEqual([
      "Employment changed",
      "Married or divorced",
      "Had or supported a dependent",
      "Moved states",
      "Retired",
      "Disaster impact",
      "Started side income",
    ]);
    expect(question("possibleCredits")?.options).toHaveLength(13);
    expect(question("documentsReady")?.options?.[2]).toBe(
      "1099-NEC, 1099-K, or side income records",
    );
    expect(question("dependentCount")).toEqual({
      id: "dependentCount",
      label: "Number of dependents you plan to claim",
      type: "number",
    });
    expect(question("reviewedForAccuracy")).toEqual({
      id: "reviewedForAccuracy",
      label:
        "I reviewed names, taxpayer IDs, income, withholding, credits, deductions, bank details, and signature requirements.",
      type: "checkbox",
    });
    expect(question("freeFileEligible")?.helper).toBe(
      "IRS pages mention Free File AGI limits and volunteer programs for qualifying filers.",
    );
  });
});

describe("SOURCE_LINKS", () => {
  it("names the two IRS pages in order", () => {
    expect(SOURCE_LINKS).toEqual([
      { label: "IRS individual tax filing", href: "https://www.irs.gov/individual-tax-filing" },
      {
        label: "IRS step-by-step filing guide",
        href: "https://www.irs.gov/how-to-file-your-taxes-step-by-step",
      },
    ]);
  });
});
