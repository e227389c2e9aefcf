import type { KeyValueStore } from "./key-value-store";

/** Where each document's last-year return is kept: an object from document path to file path. */
export const LAST_YEAR_FILES_KEY = "quillix.lastYearFiles.v1";

function readAll(store: KeyValueStore): Record<string, string> {
  const stored = store.read(LAST_YEAR_FILES_KEY);
  if (stored === null) return {};
  try {
    const value: unknown = JSON.parse(stored);
    if (typeof value !== "object" || value === null || Array.isArray(value)) return {};
    const entries = Object.entries(value as Record<string, unknown>).filter(
      (entry): entry is [string, string] => typeof entry[1] === "string" && entry[1] !== "",
    );
    return Object.fromEntries(entries);
  } catch {
    return {};
  }
}

/** The last-year return named for the document at `documentPath`, or null. */
export function loadLastYearFile(store: KeyValueStore, documentPath: string): string | null {
  const all = readAll(store);
  return Object.hasOwn(all, documentPath) ? (all[documentPath] ?? null) : null;
}

/** Remembers the last-year return of a document; null forgets it. */
export function saveLastYearFile(
  store: KeyValueStore,
  documentPath: string,
  lastYearPath: string | null,
): void {
  const all = readAll(store);
  if (lastYearPath === null) delete all[documentPath];
  else all[documentPath] = lastYearPath;
  store.write(LAST_YEAR_FILES_KEY, JSON.stringify(all));
}
