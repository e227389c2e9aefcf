import { describe, expect, it } from "vitest";

import type { FileContentResult, WindowStart } from "../bridge";
import { startAnswered, type EarlyStart } from "./early-start";

/** An early start whose two requests answer when the test says. */
function pendingStart() {
  let answer: () => void = () => undefined;
  const answered = new Promise<void>((resolve) => (answer = resolve));
  const early: EarlyStart = {
    otsRoot: "__bundled__",
    formId: "us-1040",
    template: answered.then((): FileContentResult => ({ content: "Title\n" })),
    windowStart: answered.then(() => ({}) as WindowStart),
    answered: {},
  };
  return { early, answer };
}

/** Resolves to whether `promise` has settled once pending callbacks have run. */
async function settled(promise: Promise<unknown>): Promise<boolean> {
  let done = false;
  void promise.then(() => (done = true));
  await new Promise((resolve) => setTimeout(resolve, 0));
  return done;
}

describe("startAnswered", () => {
  it("waits for the start requests and for whatever else the first screen needs", async () => {
    const { early, answer } = pendingStart();
    let fontReady: () => void = () => undefined;
    const font = new Promise<void>((resolve) => (fontReady = resolve));
    const waiting = startAnswered(early, 10_000, [font]);

    expect(await settled(waiting)).toBe(false);
    answer();
    expect(await settled(waiting)).toBe(false);
    fontReady();
    expect(await settled(waiting)).toBe(true);
  });

  it("goes on when something it waits for fails", async () => {
    const { early, answer } = pendingStart();
    answer();
    await expect(
      startAnswered(early, 10_000, [Promise.reject(new Error("no font"))]),
    ).resolves.toBeUndefined();
  });

  it("waits no longer than its limit", async () => {
    const { early } = pendingStart();
    const waiting = startAnswered(early, 5, [new Promise(() => undefined)]);
    await expect(waiting).resolves.toBeUndefined();
  });
});
