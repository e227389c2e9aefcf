// Says once, before the test files run, why the tests that read the OpenTaxSolver releases beside
// the checkout are skipped when one is not there, as in a clone on its own.
import { previousReleaseMissing } from "./previous-release";
import { releaseMissing } from "./release";

export default function reportReleases(): void {
  for (const missing of [releaseMissing, previousReleaseMissing]) {
    if (missing !== null) {
      console.warn(`${missing}: the tests that read its templates and examples are skipped`);
    }
  }
}
