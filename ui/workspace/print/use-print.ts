import { useCallback } from "react";

import type { Status } from "../use-status";
import { printFailureReason, printFailureText, printPdf } from "./print-pdf";

/** Said in the banner while the pages are drawn for the printer. */
export const PREPARING_TO_PRINT = "Preparing to print…";

/**
 * Prints the PDF that a loader reads through the system's dialog, as a workspace action: busy and
 * "Preparing to print…" while the pages are drawn, a failure in the banner naming the title.
 */
export function usePrint(status: Status) {
  const { begin, end, setError, setNotice } = status;

  return useCallback(
    async (title: string, load: () => Promise<Uint8Array>): Promise<void> => {
      begin();
      setNotice(PREPARING_TO_PRINT);
      try {
        let bytes: Uint8Array;
        try {
          bytes = await load();
        } catch (failure) {
          throw new Error(printFailureText(title, printFailureReason(failure)), { cause: failure });
        }
        await printPdf(bytes, title);
        setNotice((shown) => (shown === PREPARING_TO_PRINT ? "" : shown));
      } catch (failure) {
        setError(printFailureReason(failure));
        setNotice("");
      } finally {
        end();
      }
    },
    [begin, end, setError, setNotice],
  );
}
