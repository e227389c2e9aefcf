import { describe, expect, it } from "vitest";

import type { FileStatus } from "../../bridge";
import { besideName, changedOnDisk, stampOf } from "./disk-stamp";

const at = (modifiedNs: string, size: number): FileStatus => ({
  exists: true,
  modified: Math.floor(Number(modifiedNs) / 1e6),
  modifiedNs,
  size,
});
const gone: FileStatus = { exists: false, modified: null, modifiedNs: null, size: null };
const loaded = stampOf(at("1767500000123456789", 2048));

describe("changedOnDisk", () => {
  it.each([
    ["the same time and size", at("1767500000123456789", 2048), false],
    ["a later time within the same millisecond", at("1767500000123456790", 2048), true],
    ["a later time", at("1767500001000000000", 2048), true],
    ["another size at the same time", at("1767500000123456789", 2047), true],
    ["no file any more", gone, false],
  ])("after a load, %s is %j", (_, now, changed) => {
    expect(changedOnDisk(loaded, now)).toBe(changed);
  });

  it("finds no change for a file the document never read or wrote", () => {
    expect(changedOnDisk(null, at("1", 1))).toBe(false);
    expect(stampOf(gone)).toBeNull();
  });

  it("compares milliseconds where the window gives no finer time", () => {
    const coarse = stampOf({ exists: true, modified: 1767500000123 });
    expect(coarse).toEqual({ modified: "1767500000123", size: null });
    expect(changedOnDisk(coarse, { exists: true, modified: 1767500000123 })).toBe(false);
    expect(changedOnDisk(coarse, { exists: true, modified: 1767500000124 })).toBe(true);
  });
});

describe("besideName", () => {
  it.each([
    ["/home/ann/federal.txt", 2, "/home/ann/federal (2).txt"],
    ["/home/ann/federal.txt", 3, "/home/ann/federal (3).txt"],
    ["/home/ann/return", 2, "/home/ann/return (2)"],
    ["/home/ann/.return", 2, "/home/ann/.return (2)"],
    ["/home/ann.d/return.v2.txt", 2, "/home/ann.d/return.v2 (2).txt"],
    ["C:\\Users\\ann\\federal.txt", 2, "C:\\Users\\ann\\federal (2).txt"],
  ])("names %j's copy %j %j", (path, count, name) => {
    expect(besideName(path, count)).toBe(name);
  });
});
