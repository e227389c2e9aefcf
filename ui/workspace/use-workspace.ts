import { useCallback, useEffect, useEffectEvent, useRef, useState } from "react";

import {
  cancelRuns,
  closeWindow,
  failureText,
  fileStatus,
  filledFormsAddress,
  openServed,
  windowStart,
} from "../bridge";
import { findForm, formPagesName, isBundledFolder } from "../catalog";
import { unprintableFields, unprintableWarning } from "../results/filled-forms";
import type { FillBlocker } from "../results/filled-forms-panel";
import { isStandInRun, outcomeBanner } from "../results/outcome-banner";
import { loadPreferences, savePreferences, startValues, type KeyValueStore } from "../storage";
import {
  loadAnswers,
  saveAnswers,
  setAnswer,
  type AnswerValue,
  type WizardAnswers,
} from "../wizard";
import { answersFor, askedFor, type EarlyStart } from "./early-start";
import { useComputing } from "./computing/use-computing";
import { useDocument } from "./use-document";
import { useDocumentFiles } from "./document/use-document-files";
import { useFilledForms } from "./computing/use-filled-forms";
import { fetchServedPdf } from "./print/served-pdf";
import { usePrint } from "./print/use-print";
import { useFolderAndForm } from "./use-folder-and-form";
import { useLastYear } from "./last-year/use-last-year";
import { useQuestion } from "./document/use-question";
import { useRecoveryDraft } from "./document/use-recovery-draft";
import { useReturnFolder } from "./return/use-return-folder";
import { useStatus } from "./use-status";
import { templateLoadedNotice, type TabId } from "./workspace-text";

/** Whether a key press belongs to the document: anywhere but a text box outside its views. */
function inDocument(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement)) return true;
  if (target.type === "search") return false;
  return target.closest(".workspace-view") !== null;
}

/** Marks the first moment a template is on screen, for start-up timing. */
const READY_MARK = "quillix:ready";

/** The event the window sends when the user closes it while changes are not saved. */
const CLOSE_REQUEST = "quillix:close-request";

/**
 * The workspace: the document, the folder and form, computing, the wizard's answers and the
 * views, composed, with the start, the shortcuts and the close question. `early` holds the start
 * requests already sent (see early-start.ts); without it the start sends its own.
 */
export function useWorkspace(store: KeyValueStore, early: EarlyStart | null = null) {
  const [start] = useState(() => startValues(loadPreferences(store)));
  // Start answers that came before the first render: the first screen shows them at once.
  const [answered] = useState(() => answersFor(early, start.otsRoot, start.form.id));
  const startText = answered.template?.content ?? null;
  // Set once the first template has loaded (or failed to): later requests wait for it.
  const [startDone, setStartDone] = useState(startText !== null);

  const status = useStatus(
    startText === null ? "" : templateLoadedNotice(start.form.title),
    startText === null ? null : start.otsRoot,
  );
  const doc = useDocument({
    text: startText,
    loadPath: start.loadPath,
    inputFileName: start.inputFileName,
    saveFolder: start.saveFolder,
  });
  const folder = useFolderAndForm(
    {
      otsRoot: start.otsRoot,
      formId: start.form.id,
      templateText: startText,
      home: answered.windowStart?.home ?? "",
      shippedFolder: answered.windowStart?.shippedFolder ?? "",
    },
    startDone,
  );
  // Set by "Cancel": the run that then fails was ended by the user, and says so as a notice.
  const cancelAskedRef = useRef(false);
  const computing = useComputing(store, status, cancelAskedRef);
  const forms = useFilledForms(status, cancelAskedRef);
  const print = usePrint(status);
  const { clearResults } = computing;
  const { clearFilled } = forms;
  // A new document: the last results and the forms filled from them belong to the one before.
  const clearRun = useCallback(() => {
    clearResults();
    clearFilled();
  }, [clearResults, clearFilled]);
  const [activeTab, setActiveTab] = useState<TabId>("wizard");
  const [wizardStep, setWizardStep] = useState(0);
  const [answers, setAnswers] = useState<WizardAnswers>(() => loadAnswers(store));
  const [searchText, setSearchText] = useState("");
  // Counts the requests to put the focus in the field search (Ctrl+F).
  const [searchFocus, setSearchFocus] = useState(0);
  const { question, ask, answer } = useQuestion();
  const files = useDocumentFiles({
    doc,
    folder,
    status,
    ask,
    clearResults: clearRun,
    showTab: setActiveTab,
  });
  const taxReturn = useReturnFolder({
    doc,
    status,
    otsRoot: folder.otsRoot,
    home: folder.home,
    loadFile: files.loadFile,
    saveInPlace: files.saveInPlace,
    answers,
  });
  const recovery = useRecoveryDraft({ doc, status, ask, restoreText: files.restoreText });
  const lastYear = useLastYear({
    store,
    doc,
    folder,
    status,
    loadBlankTemplate: files.loadBlankTemplate,
    showFields: () => setActiveTab("fields"),
  });

  const readyMarked = useRef(false);
  // The first template is on screen once effects run; this one runs before those that send
  // requests, which would hold the mark back.
  useEffect(() => {
    if (doc.textLoads > 0 && !readyMarked.current) {
      readyMarked.current = true;
      performance.mark(READY_MARK);
    }
  }, [doc.textLoads]);

  const { otsRoot, selectedFormId } = folder;
  const { savePath, loadPath, saveFolder } = doc;
  const returnFolder = taxReturn.folder;
  const returnFile = taxReturn.openFile;
  useEffect(() => {
    savePreferences(store, {
      otsRoot,
      selectedFormId,
      savePath,
      loadPath,
      saveFolder: saveFolder === "" ? undefined : saveFolder,
      returnFolder: returnFolder ?? undefined,
      returnFile: returnFile ?? undefined,
    });
  }, [store, otsRoot, selectedFormId, savePath, loadPath, saveFolder, returnFolder, returnFile]);

  useEffect(() => {
    saveAnswers(store, answers);
  }, [store, answers]);

  function computeTax(): void {
    setActiveTab("results");
    const text = doc.templateText;
    void computing
      .computeTax({
        text,
        form: folder.form,
        otsRoot: folder.otsRoot,
        inputFileName: doc.inputFileName,
        documentFile: doc.documentPath,
        schema: folder.schema,
        home: folder.home,
        shippedFolder: folder.shippedFolder,
      })
      .then((outcome) => {
        if (outcome !== null) void taxReturn.afterRun(text, outcome.result, outcome.kept);
      });
  }

  const onStart = useEffectEvent(async () => {
    let startFile = answered.windowStart?.startFile ?? null;
    let pageRestarted = answered.windowStart?.pageRestarted ?? false;
    // Requests sent before the first render answer this start when they asked the same.
    const sent = askedFor(early, start.otsRoot, start.form.id);
    if (answered.windowStart === null) {
      try {
        const info = await (sent ? early.windowStart : windowStart());
        folder.setPlaces(info);
        startFile = info.startFile;
        pageRestarted = info.pageRestarted ?? false;
      } catch {
        // A page outside the window has no home folder and no file to open.
      }
    }
    if (answered.template === null) {
      try {
        await files.loadBlankTemplate(start.form, start.otsRoot, sent ? early.template : undefined);
      } finally {
        setStartDone(true);
      }
    }
    if (startFile !== null) {
      // "quillix FOLDER" opens the folder as the return of one tax year.
      const isFolder = await fileStatus(startFile).then(
        (found) => found.folder === true,
        () => false,
      );
      if (isFolder) await taxReturn.openReturnFolder(startFile);
      else await files.loadFile(startFile);
    } else if (start.returnFolder !== "") {
      await taxReturn.openReturnFolder(start.returnFolder, start.returnFile);
    }
    await recovery.offer(pageRestarted);
  });
  const started = useRef(false);
  useEffect(() => {
    if (started.current) return;
    started.current = true;
    void onStart();
  }, []);

  // Ctrl+F: the Fields view is shown in the same render, so its search box is there to focus.
  useEffect(() => {
    if (searchFocus === 0) return;
    const search = document.querySelector<HTMLInputElement>(".fields-view input[type=search]");
    search?.focus();
    search?.select();
  }, [searchFocus]);

  /** Ctrl+O and the Load path's Browse: a file chosen in the chooser is loaded at once. */
  function openChosenFile(): void {
    void files.browseLoadPath().then((chosen) => {
      if (chosen !== null) void files.loadFile(chosen);
    });
  }

  const onCloseRequest = useEffectEvent(async () => {
    if (!(await files.settleUnsaved())) return;
    await recovery.settle();
    await closeWindow().catch(() => undefined);
  });
  const onShortcut = useEffectEvent((event: KeyboardEvent) => {
    if (!event.ctrlKey || event.altKey || event.metaKey) return;
    const key = event.key.toLowerCase();
    if (key === "z" || key === "y") {
      // The document's own undo, for field and raw edits alike; a text box's own would undo only
      // its part and leave the document's steps behind. Boxes outside the document (the paths,
      // the folder, the searches) keep their own.
      if (question !== null || !inDocument(event.target)) return;
      event.preventDefault();
      doc.stepHistory(key === "y" || event.shiftKey ? "redo" : "undo");
      return;
    }
    if (event.shiftKey) return;
    if (key === "s") {
      event.preventDefault();
      if (!status.busy) void files.saveFile();
    } else if (key === "o") {
      event.preventDefault();
      if (!status.busy) openChosenFile();
    } else if (key === "f") {
      event.preventDefault();
      setActiveTab("fields");
      setSearchFocus((count) => count + 1);
    }
  });
  useEffect(() => {
    const close = () => void onCloseRequest();
    const shortcut = (event: KeyboardEvent) => onShortcut(event);
    window.addEventListener(CLOSE_REQUEST, close);
    window.addEventListener("keydown", shortcut);
    return () => {
      window.removeEventListener(CLOSE_REQUEST, close);
      window.removeEventListener("keydown", shortcut);
    };
  }, []);

  // A stable identity keeps the wizard's memoised questions from re-rendering on every answer.
  const changeAnswer = useCallback((questionId: string, value: AnswerValue) => {
    setAnswers((current) => setAnswer(current, questionId, value));
  }, []);

  const { lastResult, resultText } = computing;
  const resultsOutOfDate =
    lastResult !== null && resultText !== null && resultText !== doc.templateText;
  // Only a clean run of a real solver has results worth printing onto the official forms.
  const cleanRun =
    lastResult !== null &&
    lastResult.output_text !== null &&
    outcomeBanner(lastResult).kind === "notice" &&
    !isStandInRun(lastResult);
  const fillBlocker: FillBlocker = isBundledFolder(folder.otsRoot)
    ? "bundled-folder"
    : formPagesName(computing.resultFormId) === null
      ? "no-page-data"
      : null;
  const filledForms = forms.filled;
  const { confirmFilled } = forms;
  // The forms' PDF may be gone by the time the Results view shows them, or after a run.
  useEffect(() => {
    if (activeTab === "results") void confirmFilled();
  }, [activeTab, lastResult, confirmFilled]);

  function fillOutForms(): void {
    if (lastResult === null || !cleanRun || resultsOutOfDate || resultText === null) return;
    void forms.fill({
      otsRoot: folder.otsRoot,
      form: folder.form,
      result: lastResult,
      text: resultText,
      documentFile: doc.documentPath,
    });
  }

  /** Ends the solver or PDF tool run under way; its command answers that it was cancelled. */
  function cancelRun(): void {
    cancelAskedRef.current = true;
    cancelRuns().catch((failure: unknown) => {
      cancelAskedRef.current = false;
      status.setError(failureText(failure));
    });
  }

  // The window serves the PDF of the last fill that succeeded, which is the one `filled` names.
  function printFilledForms(): void {
    if (filledForms === null) return;
    const title = `the ${findForm(computing.resultFormId).title} forms`;
    void print(title, () => fetchServedPdf(filledFormsAddress));
  }

  function printPackets(): void {
    void print("the packet", () => taxReturn.packetsForPrinting());
  }

  function openFilledForms(): void {
    openServed(new URL(filledFormsAddress).pathname).catch((failure: unknown) =>
      status.setError(String(failure)),
    );
  }

  return {
    otsRoot: folder.otsRoot,
    changeFolder: files.changeFolder,
    form: folder.form,
    selectForm: files.selectForm,
    templateText: doc.templateText,
    setTemplateText: doc.editText,
    schema: folder.schema,
    editText: doc.editText,
    documentPath: doc.documentPath,
    documentLoads: doc.textLoads,
    unsaved: doc.unsaved,
    activeTab,
    setActiveTab,
    wizardStep,
    setWizardStep,
    answers,
    changeAnswer,
    searchText,
    setSearchText,
    undo: () => void doc.stepHistory("undo"),
    redo: () => void doc.stepHistory("redo"),
    canUndo: doc.canUndo,
    canRedo: doc.canRedo,
    inputFileName: doc.inputFileName,
    setInputFileName: doc.setInputFileName,
    loadPath: doc.loadPath,
    setLoadPath: doc.setLoadPath,
    savePath: doc.savePath,
    setSavePath: doc.setSavePath,
    busy: status.busy,
    error: status.error,
    warning: status.warning,
    notice: status.notice,
    folderUsed: status.folderUsed,
    lastResult,
    resultFormId: computing.resultFormId,
    resultsOutOfDate,
    forms: {
      canFill: cleanRun,
      blocker: fillBlocker,
      warning: cleanRun
        ? unprintableWarning(unprintableFields(resultText ?? "", folder.schema))
        : "",
      filled: filledForms,
      outOfDate: filledForms !== null && (filledForms.result !== lastResult || resultsOutOfDate),
      fill: fillOutForms,
      open: openFilledForms,
      print: printFilledForms,
    },
    keptResults: computing.keptResults,
    previousResultText: computing.previousResultText,
    federalResults: computing.federalResults,
    availability: folder.availability,
    home: folder.home,
    showError: status.setError,
    showNotice: status.setNotice,
    question,
    answerQuestion: answer,
    loadBlankTemplate: () => void files.loadBlankTemplate(folder.form),
    lastYear,
    loadFile: () => void files.loadFile(doc.loadPath),
    saveFile: () => void files.saveFile(),
    computeTax,
    runUnderWay: computing.running || forms.filling,
    cancelRun,
    browseLoadPath: openChosenFile,
    browseSavePath: () => void files.browseSavePath(),
    taxReturn,
    printPackets,
  };
}

/** The workspace state and actions as the views receive them. */
export type WorkspaceModel = ReturnType<typeof useWorkspace>;
