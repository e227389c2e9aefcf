import { useCallback, useState } from "react";

import { failureText, fillForms, type SolverRunResult } from "../bridge";
import type { FormDefinition } from "../catalog";
import { formPagesName } from "../catalog";
import { roundsToWholeDollars } from "../results/filled-forms";
import type { Status } from "./use-status";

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
export function useFilledForms(status: Status) {
  const [filled, setFilled] = useState<FilledForms | null>(null);
  const { begin, end, setError, setNotice, setFolderUsed } = status;

  const fill = useCallback(
    async (request: FillRequest): Promise<void> => {
      const formDataName = formPagesName(request.form.id);
      if (formDataName === null) return;
      begin();
      try {
        const { path } = await fillForms({
          otsRoot: request.otsRoot,
          formDataName,
          resultsText: request.result.output_text ?? "",
          roundToWholeDollars: roundsToWholeDollars(request.text),
          returnPath: request.documentFile ?? "",
        });
        setFilled((before) => ({
          path,
          result: request.result,
          version: (before?.version ?? 0) + 1,
        }));
        setNotice(formsFilledNotice(path));
      } catch (failure) {
        setError(failureText(failure));
      } finally {
        // The folder's PDF tool and form pages filled them, or failed to.
        setFolderUsed(request.otsRoot);
        end();
      }
    },
    [begin, end, setError, setNotice, setFolderUsed],
  );

  /** A new document or form: its forms are not these. */
  const clearFilled = useCallback(() => setFilled(null), []);

  return { filled, fill, clearFilled };
}
