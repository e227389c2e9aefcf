// The OpenTaxSolver 2024 release beside the checkout, read by the tests of last year's returns.
import { existsSync, readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

const repoDir = fileURLToPath(new URL("../..", import.meta.url));

/** The 2024 release's tax_form_files folder. */
const previousForms = join(repoDir, "../shared/opentaxsolver-2024/tax_form_files");

/** Whether the 2024 release is there; tests that need it are skipped, visibly, without it. */
export const previousReleaseAvailable = existsSync(previousForms);

/** Why the tests that read the 2024 release are skipped, or null when it is there. */
export const previousReleaseMissing: string | null = previousReleaseAvailable
  ? null
  : `the OpenTaxSolver 2024 release's forms are not at ${previousForms}`;

/** One file of the 2024 release, by its path below tax_form_files. */
export function previousReleaseFile(relative: string): string {
  return readFileSync(join(previousForms, relative), "utf8");
}

/** The blank template of a form folder of the 2024 release, or null when it has none. */
export function previousTemplate(folder: string): string | null {
  const path = join(previousForms, folder);
  if (!existsSync(path)) return null;
  const name = readdirSync(path).find((file) => file.includes("template"));
  return name === undefined ? null : readFileSync(join(path, name), "utf8");
}
