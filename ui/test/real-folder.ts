// Runs the real solvers of the OpenTaxSolver 2025 release on its own example returns, in a copy
// of the ready folder that QUILLIX_OTS_FOLDER names, the way the release's own tools run them.
import { spawnSync } from "node:child_process";
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import type { SolverRunResult } from "../bridge";

/** The ready folder, as a user downloads it; never written to. */
export const realFolder = process.env.QUILLIX_OTS_FOLDER ?? "";

/** Why the tests that need the ready folder are skipped, or null when it is there. */
export const realFolderMissing: string | null =
  realFolder === ""
    ? "QUILLIX_OTS_FOLDER is not set"
    : (["bin/taxsolve_US_1040_2025", "tax_form_files/US_1040/US_1040_example.txt"]
        .filter((needed) => !existsSync(join(realFolder, needed)))
        .map((needed) => `QUILLIX_OTS_FOLDER=${realFolder} has no ${needed}`)[0] ?? null);

/** Whether the ready folder is there; tests that need it are skipped, visibly, without it. */
export const realFolderReady = realFolderMissing === null;

/** One solver run: the solver's name and the input below tax_form_files. */
export interface ExampleRun {
  solver: string;
  input: string;
}

/**
 * Runs each solver in turn in one fresh copy of the folder's tax_form_files, so that later runs
 * find what earlier ones wrote, and gives what each run left.
 */
export function runExamples(
  runs: readonly ExampleRun[],
  prepare?: (forms: string) => void,
): SolverRunResult[] {
  const work = mkdtempSync(join(tmpdir(), "quillix-real-runs-"));
  try {
    cpSync(join(realFolder, "tax_form_files"), join(work, "tax_form_files"), { recursive: true });
    prepare?.(join(work, "tax_form_files"));
    return runs.map(({ solver, input }) => {
      const relative = `tax_form_files/${input}`;
      const ran = spawnSync(join(realFolder, "bin", solver), [relative], {
        cwd: work,
        encoding: "utf8",
      });
      const outputPath = join(work, relative.replace(/\.[^./]*$/, "") + "_out.txt");
      const hasOutput = existsSync(outputPath);
      return {
        status_code: ran.status,
        stdout: ran.stdout,
        stderr: ran.stderr,
        output_path: hasOutput ? outputPath : null,
        output_text: hasOutput ? readFileSync(outputPath, "utf8") : null,
      };
    });
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
}
