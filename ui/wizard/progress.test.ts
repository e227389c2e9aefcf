import { describe, expect, it } from "vitest";
import type { AnswerValue } from "./answers";
import { answeredCount, completionPercent, isAnswered } from "./progress";
import { WIZARD_STEPS } from "./wizard-steps";

const questionIds = WIZARD_STEPS.flatMap((step) => step.questions.map((q) => q.id));

describe("isAnswered", () => {
  it.each([
    [undefined, false],
    ["", false],
    ["   ", false],
    ["\t\n\u00a0", false],
    ["0", true],
    [" x ", true],
    [true, true],
    [false, false],
    [[], false],
    [[""], true],
    [["Retired"], true],
  ] as [AnswerValue | undefined, boolean][])("%j is answered: %j", (value, expected) => {
    expect(isAnswered(value)).toBe(expected);
  });
});

describe("answeredCount", () => {
  it("counts only the step's own answered questions", () => {
    const answers = new Map<string, AnswerValue>([
      ["taxYear", "2025"],
      ["filingNeed", ""],
      ["lifeEvents", []],
      ["extensionPlan", "No"],
      ["hasTin", "Yes"],
      ["unknown", "x"],
    ]);
    expect(WIZARD_STEPS.map((step) => answeredCount(step, answers))).toEqual([2, 1, 0, 0, 0, 0, 0]);
  });
});

describe("completionPercent", () => {
  it.each([
    [0, 0],
    [1, 3],
    [2, 7],
    [13, 45],
    [14, 48],
    [28, 97],
    [29, 100],
  ])("%i answered questions give %i", (count, percent) => {
    const answers = new Map<string, AnswerValue>(
      questionIds.slice(0, count).map((id) => [id, "x"]),
    );
    answers.set("notAQuestion", "x");
    expect(completionPercent(answers)).toBe(percent);
  });

  it("ignores unanswered values", () => {
    const answers = new Map<string, AnswerValue>(questionIds.map((id) => [id, " "]));
    answers.set("reviewedForAccuracy", false);
    expect(completionPercent(answers)).toBe(0);
  });
});
