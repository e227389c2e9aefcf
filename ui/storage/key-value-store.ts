/** A small persistent text store, local to the device and the user. */
export interface KeyValueStore {
  read(key: string): string | null;
  write(key: string, value: string): void;
}

/** The web view's local storage, looked up at each call so importing needs no page. */
export function browserStore(): KeyValueStore {
  return {
    read: (key) => window.localStorage.getItem(key),
    write: (key, value) => window.localStorage.setItem(key, value),
  };
}

/** An in-memory store, for tests and for running without a page. */
export function memoryStore(
  initial: Record<string, string> = {},
): KeyValueStore & { snapshot(): Record<string, string> } {
  const entries = new Map<string, string>(Object.entries(initial));
  return {
    read: (key) => entries.get(key) ?? null,
    write: (key, value) => {
      entries.set(key, value);
    },
    snapshot: () => Object.fromEntries(entries),
  };
}
