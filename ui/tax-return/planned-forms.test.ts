import { describe, expect, it } from "vitest";

import type { AnswerValue } from "../wizard";
import { planText, plannedForms } from "./planned-forms";

function planned(answers: Record<string, AnswerValue>): string[] {
  return plannedForms(new Map(Object.entries(answers))).map((form) => form.formId);
}

describe("plannedForms", () => {
  it("plans the household's forms from its answers, in the catalog's order", () => {
    expect(
      planned({
        filingStatus: "Married filing jointly",
        dependentCount: "1",
        incomeTypes: ["Wages or salary", "Self-employment or side income"],
        possibleCredits: ["HSA deduction"],
        stateOfResidence: "Oregon",
      }),
    ).toEqual([
      "us-1040",
      "us-1040-sched-c",
      "us-1040-sched-se",
      "form-8812",
      "form-8995",
      "hsa-8889",
      "or-40",
    ]);
  });

  it.each([
    ["no answers", {}, ["us-1040"]],
    [
      "side income begun this year",
      { lifeEvents: ["Started side income"] },
      ["us-1040", "us-1040-sched-c", "us-1040-sched-se", "form-8995"],
    ],
    ["a home office", { possibleCredits: ["Home office deduction"] }, ["us-1040", "form-8829"]],
    [
      "the QBI deduction alone",
      { possibleCredits: ["Qualified business income deduction"] },
      ["us-1040", "form-8995"],
    ],
    [
      "a dependent by event",
      { lifeEvents: ["Had or supported a dependent"] },
      ["us-1040", "form-8812"],
    ],
    ["the child tax credit", { possibleCredits: ["Child Tax Credit"] }, ["us-1040", "form-8812"]],
    ["no dependents counted", { dependentCount: "0" }, ["us-1040"]],
    ["a count that is no number", { dependentCount: "two" }, ["us-1040"]],
    [
      "a move between states",
      { stateOfResidence: "Oregon", formerState: "California" },
      ["us-1040", "ca-540", "or-40"],
    ],
    ["a state the release does not compute", { stateOfResidence: "Another state" }, ["us-1040"]],
    [
      "the same state twice",
      { stateOfResidence: "Ohio", formerState: "Ohio" },
      ["us-1040", "oh-it1040"],
    ],
    [
      "capital gains, on the 1040's own lists",
      { incomeTypes: ["Capital gains or losses"] },
      ["us-1040"],
    ],
  ])("plans for %s", (_, answers, forms) => {
    expect(planned(answers as Record<string, AnswerValue>)).toEqual(forms);
  });

  it("says why each form is planned", () => {
    const plan = plannedForms(
      new Map([
        ["stateOfResidence", "Oregon"],
        ["formerState", "Ohio"],
      ]),
    );
    expect(plan.map((form) => form.because)).toEqual([
      "every return",
      "the state you moved from",
      "your state",
    ]);
  });
});

describe("planText", () => {
  it.each([
    [["form-8829"], "Your answers point to Form 8829", "Add it"],
    [
      ["us-1040-sched-c", "us-1040-sched-se"],
      "Your answers point to Schedule C and Schedule SE",
      "Add both",
    ],
    [
      ["hsa-8889", "form-8812", "or-40"],
      "Your answers point to HSA Form 8889, Form 8812 and Oregon 40",
      "Add all 3",
    ],
  ])("names %j", (formIds, text, button) => {
    expect(planText(formIds.map((formId) => ({ formId, because: "" })))).toEqual({ text, button });
  });
});
