import { describe, expect, it } from "vitest";

import type { SolverRunResult } from "../bridge";
import { keyNamedIn, solverErrorKey } from "./solver-error-field";

const KEYS = new Set(["L1a", "L1b", "YourName:", "Sched.C"]);

function run(fields: Partial<SolverRunResult>): SolverRunResult {
  return {
    status_code: 1,
    stdout: "",
    stderr: "",
    output_path: null,
    output_text: null,
    ...fields,
  };
}

describe("keyNamedIn", () => {
  it.each([
    ["a bad number", "ERROR: Bad float '123OO', reading L1b.", "L1b"],
    ["a name without its full stop", "Bad float 'x', reading L1b", "L1b"],
    ["a key found out of order", "Error: Found 'L2' when expecting 'L1a'", "L1a"],
    ["a key whose colon the message drops", "Bad value, reading YourName.", "YourName:"],
    ["a key with a full stop in it", "Bad float '1.2.3', reading Sched.C.", "Sched.C"],
    [
      "a value the solver cannot read",
      'Cannot read the value "12,3OO" of key L1b on line 10: it is neither a number nor a date.',
      "L1b",
    ],
  ])("finds the key of %s", (_, message, key) => {
    expect(keyNamedIn(message, KEYS)).toBe(key);
  });

  it.each([
    ["no key named", "Solver completed."],
    ["a key the form does not have", "Bad float '5x', reading L99."],
    ["reading without a key after it", "Error reading file."],
  ])("finds nothing for %s", (_, message) => {
    expect(keyNamedIn(message, KEYS)).toBeNull();
  });

  it("takes the named word as it stands when the form's keys are not known", () => {
    expect(keyNamedIn("Bad float '123OO', reading L1b.", null)).toBe("L1b");
    expect(keyNamedIn("reading 'file.txt'", null)).toBe("file.txt");
    expect(keyNamedIn("reading 123", null)).toBeNull();
  });
});

describe("solverErrorKey", () => {
  it("looks in the error output, the console output and the results file", () => {
    expect(solverErrorKey(run({ stderr: "Bad float '1O', reading L1a." }), KEYS)).toBe("L1a");
    expect(solverErrorKey(run({ stdout: "Bad float '1O', reading L1b." }), KEYS)).toBe("L1b");
    expect(solverErrorKey(run({ output_text: "Bad float '1O', reading L1a." }), KEYS)).toBe("L1a");
  });

  it("names no field for a run that completed", () => {
    expect(solverErrorKey(run({ status_code: 0, stdout: "reading L1a" }), KEYS)).toBeNull();
  });
});
