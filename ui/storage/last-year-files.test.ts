import { describe, expect, it } from "vitest";

import { memoryStore } from "./key-value-store";
import { LAST_YEAR_FILES_KEY, loadLastYearFile, saveLastYearFile } from "./last-year-files";

describe("last-year files", () => {
  it("remembers each document's last-year return, and forgets one on null", () => {
    const store = memoryStore();
    saveLastYearFile(store, "/home/a/2025.txt", "/home/a/2024.txt");
    saveLastYearFile(store, "/home/b/2025.txt", "/home/b/2024.txt");
    expect(loadLastYearFile(store, "/home/a/2025.txt")).toBe("/home/a/2024.txt");
    expect(loadLastYearFile(store, "/home/b/2025.txt")).toBe("/home/b/2024.txt");
    saveLastYearFile(store, "/home/a/2025.txt", null);
    expect(loadLastYearFile(store, "/home/a/2025.txt")).toBeNull();
    expect(loadLastYearFile(store, "/home/b/2025.txt")).toBe("/home/b/2024.txt");
  });

  it.each([
    ["no record", undefined],
    ["a record that is no JSON", "{"],
    ["a list", '["/a"]'],
    ["entries that are no paths", '{"/doc": 5, "/other": ""}'],
    ["a key an object has of its own", "{}"],
  ])("reads nothing from %s", (_, stored) => {
    const store = memoryStore(stored === undefined ? {} : { [LAST_YEAR_FILES_KEY]: stored });
    expect(loadLastYearFile(store, "/doc")).toBeNull();
    expect(loadLastYearFile(store, "/other")).toBeNull();
    expect(loadLastYearFile(store, "toString")).toBeNull();
  });
});
