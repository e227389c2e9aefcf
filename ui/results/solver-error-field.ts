import type { SolverRunResult } from "../bridge";

// How the solvers name the key they stopped at: "Bad float '123OO', reading L1b.", "Found 'L2'
// when expecting 'L1b'", and "Cannot read the value "12,3OO" of key L1b on line 10".
const NAMED_KEY = /\breading\s+'?([^\s']+)|\bexpecting\s+'([^']+)'|\bof key\s+([^\s"]+)/g;

/** The key a name stands for among the form's keys: as written, or without trailing marks. */
function knownKey(name: string, keys: ReadonlySet<string> | null): string | null {
  if (keys === null) {
    // Without the form's keys, a sentence's marks after the name are no part of it.
    const bare = name.replace(/[.,;)'"]+$/, "");
    return /^[A-Za-z][\w?#+/&.:-]*$/.test(bare) ? bare : null;
  }
  for (let candidate = name; candidate !== ""; candidate = candidate.slice(0, -1)) {
    if (keys.has(candidate)) return candidate;
    if (keys.has(`${candidate}:`)) return `${candidate}:`;
    if (!/[.,;:)'"]$/.test(candidate)) return null;
  }
  return null;
}

/** The first key of the form that a solver message names as where it stopped, or null. */
export function keyNamedIn(message: string, keys: ReadonlySet<string> | null): string | null {
  for (const match of message.matchAll(NAMED_KEY)) {
    const found = knownKey(match[1] ?? match[2] ?? match[3] ?? "", keys);
    if (found !== null) return found;
  }
  return null;
}

/** The key a failed run names, from its error output, its console output or its results file. */
export function solverErrorKey(
  result: SolverRunResult,
  keys: ReadonlySet<string> | null,
): string | null {
  if (result.status_code === 0) return null;
  for (const text of [result.stderr, result.stdout, result.output_text ?? ""]) {
    const found = keyNamedIn(text, keys);
    if (found !== null) return found;
  }
  return null;
}
