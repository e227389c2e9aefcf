// Makes the real OpenTaxSolver 2025 folder once before the test files run (see
// scripts/real-ots-folder.sh); the tests that need it skip, and say why, when it cannot be made.
import { execFileSync } from "node:child_process";
import { fileURLToPath } from "node:url";

export default function makeRealFolder(): void {
  const script = fileURLToPath(new URL("../../scripts/real-ots-folder.sh", import.meta.url));
  try {
    execFileSync("bash", [script], { stdio: "inherit" });
  } catch (error) {
    console.warn(`Could not make the real OpenTaxSolver folder: ${String(error)}`);
  }
}
