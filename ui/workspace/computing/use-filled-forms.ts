import { useCallback, useRef, useState, type RefObject } from "react";

import { failureText, fileStatus, fillForms, type SolverRunResult } from "../../bridge";
import type { FormDefinition } from "../../catalog";
import { formPagesName } from "../../catalog";
import { roundsToWholeDollars } from "../../results/filled-forms";
import { useLatest } from "../use-latest";
import type { Status } from "../use-status";

/** The forms filled from one run's results: where the PDF lies, and which run it shows. */
export interface FilledForms {
  path: string;
  /** The run whose results the PDF holds; a later run or an edit leaves it out of date. */
  result: SolverRunResult;
  /** Counts fills, so that the viewer asks the window afresh for the same address. */
  version: number;
}

/** What one fill prints: the run's results as the text and form stood at the run. */
export interface FillRequest {
  otsRoot: string;
  form: FormDefinition;
  result: SolverRunResult;
  /** The text the results were computed from. */
  text: string;
  documentFile: string | null;
}

/** Notice after the forms were filled out. */
export function formsFilledNotice(path: string): string {
  return `Filled out the forms: ${path}.`;
}

/** The official forms filled out with the last clean run's results, and the action that fills them. */
export function useFilledForms(status: Status, cancelAskedRef: RefObject<boolean>) {
  const [filled, setFilled] = useState<FilledForms | null>(null);
  // Fills so far: a new fill's address is never one the viewer has shown before.
  const fills = useRef(0);
  // Fills under way, which "Cancel" can end.
  const [filling, setFilling] = useState(0);
  const { begin, end, setError, setNotice, setFolderUsed } = status;

  const fill = useCallback(
    async (request: FillRequest): Promise<void> => {
      const formDataName = formPagesName(request.form.id);
      if (formDataName === null) return;
      begin();
      cancelAskedRef.current = false;
      setFilling((count) => count + 1);
      try {
        const { path } = await fillForms({
          otsRoot: request.otsRoot,
          formDataName,
          resultsText: request.result.output_text ?? "",
          roundToWholeDollars: roundsToWholeDollars(request.text),
          returnPath: request.documentFile ?? "",
        });
        fills.current += 1;
        setFilled({ path, result: request.result, version: fills.current });
        setNotice(formsFilledNotice(path));
      } catch (failure) {
        if (cancelAskedRef.current) setNotice(failureText(failure));
        else setError(failureText(failure));
      } finally {
        cancelAskedRef.current = false;
        setFilling((count) => count - 1);
        // The folder's PDF tool and form pages filled them, or failed to.
        setFolderUsed(request.otsRoot);
        end();
      }
    },
    [begin, end, setError, setNotice, setFolderUsed, cancelAskedRef],
  );

  /** A new document or form: its forms are not these. */
  const clearFilled = useCallback(() => setFilled(null), []);

  const latestFilled = useLatest(filled);
  /**
   * Forgets the forms once their PDF is gone (a later run clears the work folder where forms of a
   * return without a file lie), so that nothing offers to open it. A failed look changes nothing.
   */
  const confirmFilled = useCallback(async (): Promise<void> => {
    const shown = latestFilled.current;
    if (shown === null) return;
    let exists: boolean;
    try {
      exists = (await fileStatus(shown.path)).exists;
    } catch {
      return;
    }
    if (!exists) setFilled((now) => (now?.version === shown.version ? null : now));
  }, [latestFilled]);

  return { filled, filling: filling > 0, fill, clearFilled, confirmFilled };
}
