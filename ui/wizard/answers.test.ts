import { describe, expect, it } from "vitest";
import { memoryStore } from "../storage";
import {
  ANSWERS_KEY,
  loadAnswers,
  saveAnswers,
  setAnswer,
  toggleOption,
  type WizardAnswers,
} from "./answers";

function loaded(text: string | undefined): WizardAnswers {
  return loadAnswers(memoryStore(text === undefined ? {} : { [ANSWERS_KEY]: text }));
}

function stored(answers: WizardAnswers): string | null {
  const store = memoryStore();
  saveAnswers(store, answers);
  return store.read(ANSWERS_KEY);
}

describe("loadAnswers", () => {
  it("reads texts, lists of texts and booleans, keeping the stored member order", () => {
    const text = '{"zeta":"z","5":["a","b"],"reviewedForAccuracy":false,"1":"","taxYear":"2025"}';
    const answers = loaded(text);
    expect([...answers]).toEqual([
      ["zeta", "z"],
      ["5", ["a", "b"]],
      ["reviewedForAccuracy", false],
      ["1", ""],
      ["taxYear", "2025"],
    ]);
    expect(stored(answers)).toBe(text);
  });

  it("reads member names with escapes and nested braces in values", () => {
    const text = '{ "a\\"}b" : "{,}" , "c":["]","\\\\"] }';
    expect([...loaded(text)]).toEqual([
      ['a"}b', "{,}"],
      ["c", ["]", "\\"]],
    ]);
  });

  it("keeps a member named __proto__ as an ordinary answer", () => {
    const answers = loaded('{"__proto__":"x","taxYear":"2025"}');
    expect([...answers.keys()]).toEqual(["__proto__", "taxYear"]);
    expect(stored(answers)).toBe('{"__proto__":"x","taxYear":"2025"}');
  });

  it("keeps the first place and the last value of a repeated member", () => {
    expect([...loaded('{"b":"1","a":"2","b":"3"}')]).toEqual([
      ["b", "3"],
      ["a", "2"],
    ]);
  });

  it.each([
    ["nothing stored", undefined],
    ["the empty text", ""],
    ["broken JSON", '{"taxYear":"2025"'],
    ["a JSON array", '["2025"]'],
    ["JSON null", "null"],
    ["a JSON text", '"2025"'],
    ["a number value", '{"taxYear":"2025","dependentCount":2}'],
    ["a null value", '{"taxYear":null}'],
    ["a nested object", '{"taxYear":{"year":"2025"}}'],
    ["a list holding a number", '{"lifeEvents":["Retired",3]}'],
    ["a list holding null", '{"lifeEvents":[null]}'],
    ["a list holding a list", '{"lifeEvents":[["Retired"]]}'],
  ])("discards every answer for %s", (_, text) => {
    expect(loaded(text).size).toBe(0);
  });
});

describe("saveAnswers", () => {
  it("writes the empty record as {}", () => {
    expect(stored(new Map())).toBe("{}");
  });

  it("writes members in first-set order, replacing values in place", () => {
    let answers: WizardAnswers = new Map();
    answers = setAnswer(answers, "taxYear", "2025");
    answers = setAnswer(
      answers,
      "lifeEvents",
      toggleOption(answers.get("lifeEvents"), "Retired", true),
    );
    answers = setAnswer(
      answers,
      "lifeEvents",
      toggleOption(answers.get("lifeEvents"), "Moved states", true),
    );
    expect(stored(answers)).toBe('{"taxYear":"2025","lifeEvents":["Retired","Moved states"]}');
    answers = setAnswer(answers, "7", true);
    answers = setAnswer(answers, "taxYear", "");
    expect(stored(answers)).toBe('{"taxYear":"","lifeEvents":["Retired","Moved states"],"7":true}');
  });
});

describe("setAnswer", () => {
  it("returns a new record and leaves the old one alone", () => {
    const before: WizardAnswers = new Map([["a", "1"]]);
    const after = setAnswer(before, "b", "2");
    expect([...before]).toEqual([["a", "1"]]);
    expect([...after]).toEqual([
      ["a", "1"],
      ["b", "2"],
    ]);
  });
});

describe("toggleOption", () => {
  it.each([
    ["ticks onto nothing", undefined, "A", true, ["A"]],
    ["appends in tick order", ["C", "A"], "B", true, ["C", "A", "B"]],
    ["does not tick twice", ["A", "B"], "A", true, ["A", "B"]],
    ["unticks", ["A", "B", "C"], "B", false, ["A", "C"]],
    ["unticks the last one into an empty list", ["A"], "A", false, []],
    ["unticks what is not there", ["A"], "B", false, ["A"]],
    ["treats a text as no list", "A", "B", true, ["B"]],
    ["treats a boolean as no list", true, "B", true, ["B"]],
    ["drops repeats already stored", ["A", "A", "B"], "C", true, ["A", "B", "C"]],
  ] as const)("%s", (_, current, option, ticked, expected) => {
    expect(toggleOption(current, option, ticked)).toEqual(expected);
  });

  it("does not change the stored list", () => {
    const current = ["A"];
    toggleOption(current, "B", true);
    expect(current).toEqual(["A"]);
  });
});
