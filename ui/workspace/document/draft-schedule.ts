// When the unsaved text goes to its recovery draft: soon after a change, and never later than a
// set time behind it however long the typing goes on.

/** The timer functions the schedule uses; tests give their own. */
export interface Timers {
  set(run: () => void, ms: number): unknown;
  clear(timer: unknown): void;
}

const systemTimers: Timers = {
  set: (run, ms) => setTimeout(run, ms),
  clear: (timer) => clearTimeout(timer as ReturnType<typeof setTimeout>),
};

/** The schedule of one document's draft writes. */
export interface DraftSchedule {
  /** The text changed: it is written at most `delayMs` from the first change not yet written. */
  changed(): void;
  /** Writes a change not yet written at once (the page is about to be hidden or closed). */
  flush(): void;
  /** Drops a change not yet written (it was saved or discarded). */
  cancel(): void;
}

/** Calls `write` at most `delayMs` behind every change; unlike a debounce, typing never holds it back. */
export function draftSchedule(
  write: () => void,
  delayMs: number,
  timers: Timers = systemTimers,
): DraftSchedule {
  let pending: unknown = null;
  const fire = () => {
    pending = null;
    write();
  };
  return {
    changed() {
      if (pending === null) pending = timers.set(fire, delayMs);
    },
    flush() {
      if (pending === null) return;
      timers.clear(pending);
      fire();
    },
    cancel() {
      if (pending === null) return;
      timers.clear(pending);
      pending = null;
    },
  };
}
