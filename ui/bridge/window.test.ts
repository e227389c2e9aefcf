import { afterEach, describe, expect, it } from "vitest";
import { installBridge, type BridgeInvoke } from "./call-command";
import { fileStatus } from "./window";

function fakeBridge(answer: unknown) {
  const calls: [string, Record<string, unknown>][] = [];
  const invoke: BridgeInvoke = (command, args) => {
    calls.push([command, args]);
    return Promise.resolve(answer);
  };
  installBridge(invoke);
  return calls;
}

afterEach(() => {
  installBridge(null);
});

const FOLDER = {
  exists: true,
  modified: 1767500000123,
  modifiedNs: "1767500000123456789",
  size: 4096,
  folder: true,
  link: false,
};

describe("the window's file status", () => {
  it("says whether the path is a folder", async () => {
    const calls = fakeBridge(FOLDER);
    await expect(fileStatus("/home/ann/taxes/2025")).resolves.toEqual(FOLDER);
    expect(calls).toEqual([["file_exists", { path: "/home/ann/taxes/2025" }]]);
    const missing = {
      exists: false,
      modified: null,
      modifiedNs: null,
      size: null,
      folder: false,
      link: false,
    };
    fakeBridge(missing);
    await expect(fileStatus("/home/ann/none")).resolves.toEqual(missing);
  });

  it("takes an answer without the folder member, as a window built before it gives", async () => {
    fakeBridge({ exists: true, modified: 1765000000000 });
    await expect(fileStatus("/home/ann/r.txt")).resolves.toEqual({
      exists: true,
      modified: 1765000000000,
    });
  });

  it("refuses a folder member that is no boolean", async () => {
    fakeBridge({ ...FOLDER, folder: "yes" });
    await expect(fileStatus("/home/ann/taxes/2025")).rejects.toThrow(
      'At path: folder -- Expected a value of type `boolean`, but received: `"yes"`',
    );
  });
});
