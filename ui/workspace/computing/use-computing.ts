import { useCallback, useEffect, useState, type RefObject } from "react";
import { flushSync } from "react-dom";

import {
  failureText,
  fileStatus,
  keepResults as keepResultsBeside,
  runSolver,
  type SolverRunResult,
} from "../../bridge";
import type { FormDefinition } from "../../catalog";
import {
  NO_COMPUTATIONS,
  previousResultsText,
  recordComputation,
} from "../../results/computation-history";
import { isStandInRun, outcomeBanner } from "../../results/outcome-banner";
import type { FormSchema } from "../../template";
import { loadFederalResults, saveFederalResults, type KeyValueStore } from "../../storage";
import { federalResultsWarning } from "./federal-check";
import { returnNamesFolder } from "../user-path";
import type { Status } from "../use-status";
import { resultsNotKeptWarning } from "../workspace-text";

/** What one computation runs on: the document and the form as they stand at the click. */
export interface ComputeRequest {
  text: string;
  form: FormDefinition;
  otsRoot: string;
  inputFileName: string;
  /** The document's file, beside which clean results are kept; null for a text with no file. */
  documentFile: string | null;
  schema: FormSchema | null;
  home: string;
  shippedFolder: string;
}

/** A run of the document, and whether its results were kept beside its file. */
export interface ComputeOutcome {
  result: SolverRunResult;
  kept: boolean;
}

/** Keeps a run's results beside the document's file, as the release's tools do, never through
 * a link or over the return; gives where, or why they could not be kept. */
async function keepResults(
  result: SolverRunResult,
  documentFile: string,
): Promise<{ kept: string } | { failure: string }> {
  try {
    const kept = await keepResultsBeside(documentFile, result.output_text ?? "");
    return { kept: kept.path };
  } catch (failure) {
    return { failure: resultsNotKeptWarning(failureText(failure)) };
  }
}

/** Why the federal results the text names will not do, or "" (also when it cannot tell). */
async function federalCheck(request: ComputeRequest): Promise<string> {
  try {
    const folder = returnNamesFolder(request.otsRoot, request.shippedFolder);
    return await federalResultsWarning(
      request.text,
      request.schema,
      request.form.id,
      folder,
      request.home,
      fileStatus,
    );
  } catch {
    return "";
  }
}

/**
 * Computing the document: the last run's result, the text and form it ran on, where its results
 * were kept, and the federal results the state returns are offered.
 */
export function useComputing(
  store: KeyValueStore,
  status: Status,
  cancelAskedRef: RefObject<boolean>,
) {
  const [lastResult, setLastResult] = useState<SolverRunResult | null>(null);
  // The text and form the last result was computed from, and where its results were kept.
  const [resultText, setResultText] = useState<string | null>(null);
  const [resultFormId, setResultFormId] = useState("");
  const [keptResults, setKeptResults] = useState<string | null>(null);
  const [federalResults, setFederalResults] = useState(() => loadFederalResults(store));
  // The document's last two real computations, to show what changed from one to the next.
  const [computations, setComputations] = useState(NO_COMPUTATIONS);
  // Runs under way, which "Cancel" can end.
  const [running, setRunning] = useState(0);

  useEffect(() => {
    if (federalResults !== null) saveFederalResults(store, federalResults);
  }, [store, federalResults]);

  /** A new document or form: the last result and computations belong to the one before. */
  const clearResults = useCallback(() => {
    setLastResult(null);
    setComputations(NO_COMPUTATIONS);
    setResultText(null);
    setKeptResults(null);
  }, []);

  const { begin, end, setError, setWarning, setNotice, setFolderUsed } = status;
  /** Computes the document; gives the run and whether its results were kept beside its file, or
   * null when the run could not be made. */
  const computeTax = useCallback(
    async (request: ComputeRequest): Promise<ComputeOutcome | null> => {
      begin();
      cancelAskedRef.current = false;
      setRunning((count) => count + 1);
      const { text, form: target, documentFile } = request;
      try {
        // The check only warns: the solver starts at once, beside it.
        const [federal, result] = await Promise.all([
          federalCheck(request),
          runSolver({
            otsRoot: request.otsRoot,
            solverName: target.solverName,
            inputFileName: request.inputFileName,
            content: text,
          }),
        ]);
        const banner = outcomeBanner(result);
        const warnings = [federal, banner.kind === "warning" ? banner.text : ""];
        const showBanner = () => {
          const warning = warnings.find((text) => text !== "") ?? "";
          if (warning !== "") setWarning(warning);
          else setNotice(banner.text);
        };
        // The run's outcome is drawn as it arrives, in the next frame rather than after it.
        // Keeping the results beside the return follows, and warns if it fails.
        flushSync(() => {
          setLastResult(result);
          setResultText(text);
          setResultFormId(target.id);
          setKeptResults(null);
          setComputations((kept) => recordComputation(kept, target.id, result));
          if (banner.kind === "error") setError(banner.text);
          else showBanner();
          setFolderUsed(request.otsRoot);
        });
        if (banner.kind === "error") return { result, kept: false };
        // Only a clean run of a real solver replaces the results kept beside a return, which
        // other returns may read. Only those are offered to state returns: the work folder's
        // copy goes with the next run.
        if (banner.kind === "notice" && !isStandInRun(result) && result.output_text !== null) {
          if (documentFile !== null) {
            const keeping = await keepResults(result, documentFile);
            if ("kept" in keeping) {
              setKeptResults(keeping.kept);
              if (target.id === "us-1040") setFederalResults(keeping.kept);
              return { result, kept: true };
            } else {
              warnings.push(keeping.failure);
              showBanner();
            }
          }
        }
        return { result, kept: false };
      } catch (failure) {
        // A run the user cancelled says so as a notice: nothing went wrong.
        if (cancelAskedRef.current) setNotice(failureText(failure));
        else setError(failureText(failure));
        setFolderUsed(request.otsRoot);
        return null;
      } finally {
        cancelAskedRef.current = false;
        setRunning((count) => count - 1);
        end();
      }
    },
    [begin, end, setError, setWarning, setNotice, setFolderUsed, cancelAskedRef],
  );

  return {
    running: running > 0,
    lastResult,
    resultText,
    resultFormId,
    keptResults,
    federalResults,
    /** The previous computation's results, when the last result is a computation to compare. */
    previousResultText: previousResultsText(computations, lastResult),
    clearResults,
    computeTax,
  };
}
