import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { draftSchedule } from "./draft-schedule";

describe("draftSchedule", () => {
  beforeEach(() => void vi.useFakeTimers());
  afterEach(() => void vi.useRealTimers());

  it("writes once per interval while the typing goes on, never more than the interval behind", () => {
    const write = vi.fn();
    const schedule = draftSchedule(write, 500);
    // A key every 100 ms for two seconds: a debounce would wait for the last one.
    for (let key = 0; key < 20; key += 1) {
      schedule.changed();
      vi.advanceTimersByTime(100);
    }
    expect(write).toHaveBeenCalledTimes(4);
    vi.advanceTimersByTime(1000);
    expect(write).toHaveBeenCalledTimes(4);
  });

  it("writes a change 500 ms after it, and nothing without one", () => {
    const write = vi.fn();
    const schedule = draftSchedule(write, 500);
    vi.advanceTimersByTime(2000);
    expect(write).not.toHaveBeenCalled();
    schedule.changed();
    vi.advanceTimersByTime(499);
    expect(write).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(write).toHaveBeenCalledTimes(1);
  });

  it("writes a pending change at once when flushed, and drops it when cancelled", () => {
    const write = vi.fn();
    const schedule = draftSchedule(write, 500);
    schedule.flush();
    expect(write).not.toHaveBeenCalled();
    schedule.changed();
    schedule.flush();
    expect(write).toHaveBeenCalledTimes(1);
    vi.advanceTimersByTime(1000);
    expect(write).toHaveBeenCalledTimes(1);
    schedule.changed();
    schedule.cancel();
    vi.advanceTimersByTime(1000);
    expect(write).toHaveBeenCalledTimes(1);
  });
});
