// Undo and redo of the document's text: whole texts before each step, newest last.

/** Edits closer together than this make one step, so that undo takes back a word, not a key. */
export const MERGE_MS = 1000;

/** The most steps kept; a return is a few tens of KiB, so this stays a few megabytes. */
export const MAX_STEPS = 200;

/**
 * The most text the history holds, counted in UTF-16 code units as the page stores it: a huge
 * return keeps fewer steps rather than a copy of itself per edit. The newest step always stays.
 */
export const MAX_HISTORY_UNITS = 32 * 1024 * 1024;

/** The texts to go back to and forward to, and when the last edit was recorded. */
export interface UndoHistory {
  past: readonly string[];
  future: readonly string[];
  /** When the last edit was recorded; null after an undo or redo, which ends the step. */
  lastEditAt: number | null;
}

/** A history with nothing to undo or redo, as a newly loaded document has. */
export const EMPTY_HISTORY: UndoHistory = { past: [], future: [], lastEditAt: null };

/** Records an edit at time `at` that changed the text from `before`; redo is then gone. */
export function recordEdit(history: UndoHistory, before: string, at: number): UndoHistory {
  const merges =
    history.lastEditAt !== null && at - history.lastEditAt < MERGE_MS && history.past.length > 0;
  const past = merges ? history.past : withinBudget([...history.past, before].slice(-MAX_STEPS));
  return { past, future: [], lastEditAt: at };
}

/** The newest texts of `texts` that fit the history's budget, at least the newest one. */
function withinBudget(texts: readonly string[]): readonly string[] {
  let units = 0;
  let first = texts.length;
  while (first > 0) {
    units += (texts[first - 1] as string).length;
    if (units > MAX_HISTORY_UNITS && first < texts.length) break;
    first -= 1;
  }
  return first === 0 ? texts : texts.slice(first);
}

/** The text one step back from `current`, and the history after it; null when there is none. */
export function undoStep(
  history: UndoHistory,
  current: string,
): { history: UndoHistory; text: string } | null {
  const text = history.past.at(-1);
  if (text === undefined) return null;
  return {
    text,
    history: {
      past: history.past.slice(0, -1),
      future: [...history.future, current],
      lastEditAt: null,
    },
  };
}

/** The text one step forward from `current`, and the history after it; null when there is none. */
export function redoStep(
  history: UndoHistory,
  current: string,
): { history: UndoHistory; text: string } | null {
  const text = history.future.at(-1);
  if (text === undefined) return null;
  return {
    text,
    history: {
      past: [...history.past, current],
      future: history.future.slice(0, -1),
      lastEditAt: null,
    },
  };
}
