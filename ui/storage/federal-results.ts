import type { KeyValueStore } from "./key-value-store";

/** Where the federal results last computed are kept: the path as a JSON string. */
export const FEDERAL_RESULTS_KEY = "quillix.federalResults.v1";

/** The federal results file last computed, or null when none is stored or the record is bad. */
export function loadFederalResults(store: KeyValueStore): string | null {
  const stored = store.read(FEDERAL_RESULTS_KEY);
  if (stored === null) return null;
  try {
    const value: unknown = JSON.parse(stored);
    return typeof value === "string" && value !== "" ? value : null;
  } catch {
    return null;
  }
}

/** Remembers the federal results file last computed. */
export function saveFederalResults(store: KeyValueStore, path: string): void {
  store.write(FEDERAL_RESULTS_KEY, JSON.stringify(path));
}
