import { useCallback, useRef, useState } from "react";

/** A question the workspace asks before it goes on. */
export type Question =
  | { kind: "unsaved"; name: string }
  | { kind: "replace"; name: string }
  | { kind: "replace-empty"; name: string }
  | { kind: "create-folder"; folder: string }
  | { kind: "changed-on-disk"; name: string }
  | { kind: "restore-draft"; name: string };

/** What the user answered. */
export type QuestionAnswer =
  "save" | "discard" | "replace" | "create" | "keep-both" | "restore" | "cancel";

/** One question at a time, asked as a promise that the dialog settles. */
export function useQuestion() {
  const [question, setQuestion] = useState<Question | null>(null);
  const settle = useRef<((answer: QuestionAnswer) => void) | null>(null);

  const ask = useCallback((next: Question): Promise<QuestionAnswer> => {
    // A newer question (closing the window, say) withdraws the one still open.
    settle.current?.("cancel");
    return new Promise((resolve) => {
      settle.current = resolve;
      setQuestion(next);
    });
  }, []);

  const answer = useCallback((reply: QuestionAnswer) => {
    const resolve = settle.current;
    settle.current = null;
    setQuestion(null);
    resolve?.(reply);
  }, []);

  return { question, ask, answer };
}
