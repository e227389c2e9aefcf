import type { SolverRunResult } from "../bridge";

/** How a banner shows: a notice, a warning, or an error. */
export type BannerKind = "notice" | "warning" | "error";

/** The banner above the view after a run. */
export interface OutcomeBanner {
  kind: BannerKind;
  text: string;
}

/** The first line that the bundled stand-in solver prints, saying that it computes no tax. */
export const STAND_IN_LINE = "Substitute solver: each key's values added up; no tax is computed.";

/** The banner after a run of the bundled stand-in solver. */
export const STAND_IN_NOTICE =
  "Computed with the bundled stand-in solver: it only adds up the values of each line and " +
  "computes no tax. Choose an OpenTaxSolver folder to compute a real return.";

/** The banner after a run that went well. */
export const COMPLETED_NOTICE = "Solver completed.";

/** The banner after a run that went well but whose results file held bytes that are not UTF-8
 * (a return may name a spreadsheet in another encoding, whose text the solver copies). */
export const NOT_UTF8_WARNING =
  "Solver completed, but its results file held bytes that are not UTF-8; they are shown as \uFFFD.";

// The solvers report a problem on a line of its own that starts with "ERROR:", "Error:",
// "ERROR1:", "DATA ERROR:" or "Error reading ...".
const ERROR_LINE = /^(?:DATA\s+)?(?:ERROR|Error)\d*(?::|\s|$)/;

function lines(text: string | null): string[] {
  return text === null ? [] : text.split(/\r?\n/).map((line) => line.trim());
}

/** The first line in which the solver reports an error: in its standard output, its error output,
 * then its results file. */
export function firstErrorLine(result: SolverRunResult): string | null {
  for (const text of [result.stdout, result.stderr, result.output_text]) {
    const found = lines(text).find((line) => ERROR_LINE.test(line));
    if (found !== undefined) return found;
  }
  return null;
}

/** True when the run was one of the bundled stand-in solver. */
export function isStandInRun(result: SolverRunResult): boolean {
  return lines(result.stdout)[0] === STAND_IN_LINE;
}

/**
 * The banner for a finished run: an error with the solver's own reason when it failed, a warning
 * when it exited 0 but reported an error or its results file held bytes that are not UTF-8, and
 * otherwise a notice, which for the stand-in says that no tax was computed.
 */
export function outcomeBanner(result: SolverRunResult): OutcomeBanner {
  const errorLine = firstErrorLine(result);
  if (result.status_code !== 0) {
    const status = result.status_code === null ? "unknown" : String(result.status_code);
    // A solver may give its reason on its error output without the usual prefix.
    const reason = errorLine ?? lines(result.stderr).find((line) => line !== "") ?? null;
    return {
      kind: "error",
      text:
        reason === null
          ? `Solver exited with status ${status}.`
          : `Solver exited with status ${status}: ${reason}`,
    };
  }
  if (errorLine !== null) {
    return { kind: "warning", text: `Solver completed, but reported an error: ${errorLine}` };
  }
  if (result.output_not_utf8 === true) {
    return { kind: "warning", text: NOT_UTF8_WARNING };
  }
  if (isStandInRun(result)) {
    return { kind: "notice", text: STAND_IN_NOTICE };
  }
  return { kind: "notice", text: COMPLETED_NOTICE };
}
