// The real OpenTaxSolver 2025 release beside the checkout, read by tests; never copied in.
import { existsSync, readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

const repoDir = fileURLToPath(new URL("../..", import.meta.url));

/** The release's tax_form_files folder. */
export const releaseForms = join(
  process.env.QUILLIX_OTS_RELEASE ?? join(repoDir, "../shared/opentaxsolver-2025"),
  "tax_form_files",
);

/** Whether the release is there; tests that need it are skipped, visibly, without it. */
export const releaseAvailable = existsSync(releaseForms);

/** Why the tests that read the release are skipped, or null when it is there. */
export const releaseMissing: string | null = releaseAvailable
  ? null
  : `the OpenTaxSolver 2025 release's forms are not at ${releaseForms}`;

/** One file of the release, by its path below tax_form_files. */
export function releaseFile(relative: string): string {
  return readFileSync(join(releaseForms, relative), "utf8");
}

/**
 * Each form folder of the release with its blank template and its example returns; none without
 * the release (skipped suites still run their bodies to collect their tests).
 */
export function releaseFormFiles(): { template: string; examples: string[] }[] {
  if (!releaseAvailable) return [];
  return readdirSync(releaseForms).flatMap((folder) => {
    const files = readdirSync(join(releaseForms, folder));
    const template = files.find((file) => file.includes("template"));
    if (template === undefined) return [];
    return [
      {
        template: `${folder}/${template}`,
        examples: files
          .filter((file) => /example.*\.txt$/.test(file))
          .map((file) => `${folder}/${file}`),
      },
    ];
  });
}
