import type { SolverRunResult } from "../bridge";

/** A run that exited 0 with no output and no results file, changed by `overrides`. */
export function solverRun(overrides: Partial<SolverRunResult> = {}): SolverRunResult {
  return {
    status_code: 0,
    stdout: "",
    stderr: "",
    output_path: null,
    output_text: null,
    ...overrides,
  };
}
