// Undo and redo of the document's text: whole texts before each step, newest last.

/** Edits closer together than this make one step, so that undo takes back a word, not a key. */
export const MERGE_MS = 1000;

/** The most steps kept; a return is a few tens of KiB, so this stays a few megabytes. */
export const MAX_STEPS = 200;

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
  const past = merges ? history.past : [...history.past, before].slice(-MAX_STEPS);
  return { past, future: [], lastEditAt: at };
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
