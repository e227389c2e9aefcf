// Runs the real solvers of the OpenTaxSolver 2025 release on its own example returns, in a copy
// of the folder that scripts/real-ots-folder.sh made, the way the release's own tools run them.
import { spawnSync } from "node:child_process";
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

import type { SolverRunResult } from "../bridge";

const repoDir = fileURLToPath(new URL("../..", import.meta.url));

/** The made folder. */
export const realFolder = join(repoDir, ".cache/real-ots-2025");

/** Whether the made folder is there; tests that need it are skipped, visibly, without it. */
export const realFolderReady = existsSync(join(realFolder, ".made"));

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
