import { afterEach, describe, expect, it, vi } from "vitest";
import { browserStore, memoryStore } from "./key-value-store";

describe("memoryStore", () => {
  it("reads what was written, null for unknown keys, and starts from the given entries", () => {
    const store = memoryStore({ a: "1" });
    expect(store.read("a")).toBe("1");
    expect(store.read("b")).toBeNull();
    store.write("b", "");
    store.write("a", "2");
    expect(store.read("b")).toBe("");
    expect(store.snapshot()).toEqual({ a: "2", b: "" });
  });

  it("does not share state with the object it started from", () => {
    const initial = { a: "1" };
    memoryStore(initial).write("a", "2");
    expect(initial).toEqual({ a: "1" });
  });
});

describe("browserStore", () => {
  afterEach(() => {
    vi.unstubAllGlobals();
  });

  it("can be made without a page and looks up localStorage at each call", () => {
    const store = browserStore();
    const entries = new Map<string, string>();
    vi.stubGlobal("window", {
      localStorage: {
        getItem: (key: string) => entries.get(key) ?? null,
        setItem: (key: string, value: string) => entries.set(key, value),
      },
    });
    expect(store.read("k")).toBeNull();
    store.write("k", "v");
    expect(entries.get("k")).toBe("v");
    expect(store.read("k")).toBe("v");
  });
});
