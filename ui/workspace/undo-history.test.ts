import fc from "fast-check";
import { describe, expect, it } from "vitest";

import {
  EMPTY_HISTORY,
  MAX_HISTORY_UNITS,
  MAX_STEPS,
  MERGE_MS,
  recordEdit,
  redoStep,
  undoStep,
  type UndoHistory,
} from "./undo-history";

/** Applies edits to "t0" at the given times; the texts are "t1", "t2", … */
function edited(times: number[]): { history: UndoHistory; text: string } {
  let history = EMPTY_HISTORY;
  let text = "t0";
  times.forEach((at, index) => {
    history = recordEdit(history, text, at);
    text = `t${index + 1}`;
  });
  return { history, text };
}

describe("undo history", () => {
  it.each([
    { times: [0], back: "t0" },
    { times: [0, 5000], back: "t1" },
    // Typing in one run is one step.
    { times: [0, 100, 200, 300], back: "t0" },
    { times: [0, 100, 100 + MERGE_MS], back: "t2" },
  ])("takes back one step of edits at $times", ({ times, back }) => {
    const { history, text } = edited(times);
    expect(undoStep(history, text)?.text).toBe(back);
  });

  it("has nothing to undo or redo at first", () => {
    expect(undoStep(EMPTY_HISTORY, "t0")).toBeNull();
    expect(redoStep(EMPTY_HISTORY, "t0")).toBeNull();
  });

  it("redoes what it undid, and a new edit drops the redo", () => {
    const { history, text } = edited([0, 5000]);
    const back = undoStep(history, text);
    expect(back?.text).toBe("t1");
    const forward = redoStep(back!.history, back!.text);
    expect(forward?.text).toBe("t2");
    const again = undoStep(forward!.history, forward!.text)!;
    const branched = recordEdit(again.history, again.text, 20000);
    expect(redoStep(branched, "new")).toBeNull();
    expect(undoStep(branched, "new")?.text).toBe("t1");
  });

  it("starts a new step after an undo, however soon the next edit comes", () => {
    const { history, text } = edited([0, 5000]);
    const back = undoStep(history, text)!;
    const next = recordEdit(back.history, back.text, 5001);
    expect(undoStep(next, "t9")?.text).toBe("t1");
  });

  it("keeps the newest steps only", () => {
    const { history } = edited(Array.from({ length: MAX_STEPS + 10 }, (_, i) => i * MERGE_MS));
    expect(history.past).toHaveLength(MAX_STEPS);
    expect(history.past.at(-1)).toBe(`t${MAX_STEPS + 9}`);
  });

  it("holds a huge return's steps within its budget, keeping the newest", () => {
    // Each text a third of the budget: three fit, the fourth and older go.
    const size = Math.floor(MAX_HISTORY_UNITS / 3);
    let history = EMPTY_HISTORY;
    for (let step = 0; step < 8; step += 1) {
      history = recordEdit(history, String(step).repeat(size), step * MERGE_MS);
    }
    expect(history.past.map((text) => text[0])).toEqual(["5", "6", "7"]);
  });

  it("keeps the newest step of a return larger than the budget", () => {
    const huge = "x".repeat(MAX_HISTORY_UNITS + 1);
    let history = recordEdit(EMPTY_HISTORY, huge, 0);
    history = recordEdit(history, `${huge}y`, MERGE_MS);
    expect(history.past).toEqual([`${huge}y`]);
    expect(undoStep(history, "now")?.text).toBe(`${huge}y`);
  });

  it("undoes every step back to the first text and redoes them all", () => {
    fc.assert(
      fc.property(
        fc.array(fc.integer({ min: 0, max: 3 * MERGE_MS }), { maxLength: 30 }),
        (gaps) => {
          let at = 0;
          const { history, text } = edited(gaps.map((gap) => (at += gap)));
          let state = { history, text };
          let step: { history: UndoHistory; text: string } | null;
          while ((step = undoStep(state.history, state.text)) !== null) state = step;
          expect(state.text).toBe("t0");
          while ((step = redoStep(state.history, state.text)) !== null) state = step;
          expect(state.text).toBe(text);
        },
      ),
    );
  });
});
