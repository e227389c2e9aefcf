// Says once, before the test files run, whether the tests that run the real OpenTaxSolver 2025
// solvers have the ready folder that QUILLIX_OTS_FOLDER names, or why they are skipped.
import { realFolder, realFolderMissing } from "./real-folder";

export default function reportRealFolder(): void {
  if (realFolderMissing === null) {
    console.info(`OpenTaxSolver folder: ${realFolder}`);
  } else {
    console.warn(
      `${realFolderMissing}: the tests that run the OpenTaxSolver 2025 solvers are skipped`,
    );
  }
}
