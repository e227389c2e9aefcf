import { describe, expect, it } from "vitest";

import { FEDERAL_RESULTS_KEY, loadFederalResults, saveFederalResults } from "./federal-results";
import { memoryStore } from "./key-value-store";

describe("federal results record", () => {
  it("keeps a path across a save and a load", () => {
    const store = memoryStore();
    saveFederalResults(store, "/home/ann/fed_out.txt");
    expect(store.snapshot()).toEqual({ [FEDERAL_RESULTS_KEY]: '"/home/ann/fed_out.txt"' });
    expect(loadFederalResults(store)).toBe("/home/ann/fed_out.txt");
  });

  it.each([[undefined], ["not json"], ["42"], ['""'], ["null"]])(
    "reads %j as nothing stored",
    (stored) => {
      const store = memoryStore(stored === undefined ? {} : { [FEDERAL_RESULTS_KEY]: stored });
      expect(loadFederalResults(store)).toBeNull();
    },
  );
});
