import { useCallback, useEffect, useEffectEvent, useMemo, useRef, useState } from "react";
import { flushSync } from "react-dom";

import {
  chooseFile,
  closeWindow,
  failureText,
  fileStatus,
  findFormFiles,
  readTemplate,
  readTextFile,
  type FileContentResult,
  runSolver,
  showDocument,
  windowStart,
  writeTextFile,
  type SolverRunResult,
} from "../bridge";
import {
  catalogAvailability,
  findForm,
  formForTitle,
  type FormAvailability,
  type FormDefinition,
} from "../catalog";
import { isStandInRun, outcomeBanner } from "../results/outcome-banner";
import { formSchema } from "../template";
import {
  loadFederalResults,
  loadPreferences,
  saveFederalResults,
  savePreferences,
  startValues,
  type KeyValueStore,
} from "../storage";
import {
  loadAnswers,
  saveAnswers,
  setAnswer,
  type AnswerValue,
  type WizardAnswers,
} from "../wizard";
import { documentName, fileName, resultsPathFor, windowTitle } from "./document";
import { answersFor, askedFor, type EarlyStart } from "./early-start";
import { federalResultsWarning, returnNamesFolder } from "./federal-check";
import type { TextEdit } from "./text-edit";
import { useQuestion } from "./use-question";
import { isInside, userPath } from "./user-path";
import {
  fileLoadedNotice,
  fileSavedNotice,
  formSwitchedNotice,
  resultsNotKeptWarning,
  templateLoadedNotice,
  type TabId,
} from "./workspace-text";

/** Marks the first moment a template is on screen, for start-up timing. */
const READY_MARK = "quillix:ready";

/** The event the window sends when the user closes it while changes are not saved. */
const CLOSE_REQUEST = "quillix:close-request";

/**
 * All state of the workspace and the actions that change it. `early` holds the start requests
 * already sent (see early-start.ts); without it the start sends its own.
 */
export function useWorkspace(store: KeyValueStore, early: EarlyStart | null = null) {
  const [start] = useState(() => startValues(loadPreferences(store)));
  // Start answers that came before the first render: the first screen shows them at once.
  const [answered] = useState(() => answersFor(early, start.otsRoot, start.form.id));
  const startText = answered.template?.content ?? null;
  const [otsRoot, setOtsRoot] = useState(start.otsRoot);
  const [selectedFormId, setSelectedFormId] = useState(start.form.id);
  const [templateText, setTemplateText] = useState(startText ?? "");
  // The text as last loaded or saved: the document has unsaved changes while they differ.
  const [savedText, setSavedText] = useState(startText ?? "");
  // The file the text was loaded from or last saved to; null for a template not yet saved.
  const [documentPath, setDocumentPath] = useState<string | null>(null);
  // The form's blank template says which keys it has and which take lists of values.
  const [formTemplate, setFormTemplate] = useState<{ formId: string; text: string } | null>(
    startText === null ? null : { formId: start.form.id, text: startText },
  );
  const [activeTab, setActiveTab] = useState<TabId>("wizard");
  const [wizardStep, setWizardStep] = useState(0);
  const [answers, setAnswers] = useState<WizardAnswers>(() => loadAnswers(store));
  const [searchText, setSearchText] = useState("");
  const [inputFileName, setInputFileName] = useState(start.inputFileName);
  const [loadPath, setLoadPath] = useState(start.loadPath);
  // The blank template is the document at start: no file to save it to yet.
  const [savePath, setSavePath] = useState(startText === null ? start.savePath : "");
  // Commands may overlap (the Form list stays usable during one), so busy counts them.
  const [outstanding, setOutstanding] = useState(0);
  const [error, setError] = useState("");
  const [warning, setWarning] = useState("");
  const [notice, setNotice] = useState(
    startText === null ? "" : templateLoadedNotice(start.form.title),
  );
  const [lastResult, setLastResult] = useState<SolverRunResult | null>(null);
  // The text and form the last result was computed from, and where its results were kept.
  const [resultText, setResultText] = useState<string | null>(null);
  const [resultFormId, setResultFormId] = useState("");
  const [keptResults, setKeptResults] = useState<string | null>(null);
  const [federalResults, setFederalResults] = useState(() => loadFederalResults(store));
  const [availability, setAvailability] = useState<Map<string, FormAvailability> | null>(null);
  // Set once the first template has loaded (or failed to): later requests wait for it.
  const [startDone, setStartDone] = useState(startText !== null);
  const [home, setHome] = useState(answered.windowStart?.home ?? "");
  const [shippedFolder, setShippedFolder] = useState(answered.windowStart?.shippedFolder ?? "");
  const { question, ask, answer } = useQuestion();

  // Template and file loads both replace the text: only the newest one started may apply.
  const textRequest = useRef(0);
  const [textLoads, setTextLoads] = useState(startText === null ? 0 : 1);
  const readyMarked = useRef(false);

  const form = findForm(selectedFormId);
  const busy = outstanding > 0;
  const unsaved = templateText !== savedText;
  const schema = useMemo(
    () =>
      formTemplate === null || formTemplate.formId !== selectedFormId
        ? null
        : formSchema(formTemplate.text),
    [formTemplate, selectedFormId],
  );

  // Actions resume after awaits: they read the state as it stands then, not as it stood.
  const current = {
    templateText,
    savedText,
    documentPath,
    savePath,
    loadPath,
    home,
    shippedFolder,
    otsRoot,
    selectedFormId,
    formTemplate,
  };
  const latest = useRef(current);
  useEffect(() => {
    latest.current = current;
  });

  // The first template is on screen once effects run; this one runs before those that send
  // requests, which would hold the mark back.
  useEffect(() => {
    if (textLoads > 0 && !readyMarked.current) {
      readyMarked.current = true;
      performance.mark(READY_MARK);
    }
  }, [textLoads]);

  useEffect(() => {
    savePreferences(store, { otsRoot, selectedFormId, savePath, loadPath });
  }, [store, otsRoot, selectedFormId, savePath, loadPath]);

  useEffect(() => {
    saveAnswers(store, answers);
  }, [store, answers]);

  useEffect(() => {
    if (federalResults !== null) saveFederalResults(store, federalResults);
  }, [store, federalResults]);

  // Which forms the chosen folder holds, so the Form list can mark the others before a choice.
  // Its requests, one per form, wait until the first template is on screen, which they would delay.
  useEffect(() => {
    if (!startDone) return;
    let current = true;
    void catalogAvailability(otsRoot, findFormFiles).then((found) => {
      if (current) setAvailability(found);
    });
    return () => {
      current = false;
    };
  }, [otsRoot, startDone]);

  useEffect(() => {
    const title = windowTitle(documentPath, unsaved);
    document.title = title;
    // Without a window around the page (a plain browser), there is no title bar to set.
    showDocument(title, unsaved).catch(() => undefined);
  }, [documentPath, unsaved]);

  function begin(): void {
    setOutstanding((count) => count + 1);
    setError("");
    setWarning("");
    setNotice("");
  }

  function end(): void {
    setOutstanding((count) => count - 1);
  }

  async function busyWhile(action: () => Promise<unknown>): Promise<void> {
    begin();
    try {
      await action();
    } finally {
      end();
    }
  }

  function applyText(content: string): void {
    setTemplateText(content);
    setSavedText(content);
    setLastResult(null);
    setResultText(null);
    setKeptResults(null);
    setTextLoads((count) => count + 1);
  }

  /** Reads a form's blank template for its keys alone, leaving the text as it is. */
  async function readFormKeys(target: FormDefinition, folder: string): Promise<void> {
    try {
      const { content } = await readTemplate(folder, target.templatePath);
      setFormTemplate({ formId: target.id, text: content });
    } catch {
      // Without the template the fields are read from the text alone.
    }
  }

  /** Asks before unsaved changes would be lost; true when the action may go on. */
  async function settleUnsaved(): Promise<boolean> {
    const state = latest.current;
    if (state.templateText === state.savedText) return true;
    const reply = await ask({ kind: "unsaved", name: documentName(state.documentPath) });
    if (reply === "discard") return true;
    if (reply === "save") return saveDocument();
    return false;
  }

  /** Makes a typed path whole; shows why it cannot be used and gives null then. */
  function wholePath(text: string): string | null {
    const resolved = userPath(text, latest.current.home);
    if ("error" in resolved) {
      setError(resolved.error);
      return null;
    }
    return resolved.path;
  }

  /** Saves the text to the save path, or to a file the user chooses; true when it was saved. */
  async function saveDocument(): Promise<boolean> {
    let target = latest.current.savePath;
    if (target === "") {
      const chosen = await choose("save", chooserStart(""));
      if (chosen === null) return false;
      setSavePath(chosen);
      target = chosen;
    }
    const path = wholePath(target);
    if (path === null) return false;
    if (path !== latest.current.documentPath && (await exists(path))) {
      if ((await ask({ kind: "replace", name: fileName(path) })) !== "replace") return false;
    }
    const text = latest.current.templateText;
    try {
      const written = await writeTextFile(path, text);
      setDocumentPath(path);
      setSavePath(path);
      setSavedText(text);
      setNotice(fileSavedNotice(written.path));
      return true;
    } catch (failure) {
      setError(failureText(failure));
      return false;
    }
  }

  async function choose(mode: "open" | "save", suggested: string): Promise<string | null> {
    try {
      return await chooseFile(mode, suggested);
    } catch (failure) {
      setError(failureText(failure));
      return null;
    }
  }

  async function exists(path: string): Promise<boolean> {
    try {
      return (await fileStatus(path)).exists;
    } catch {
      return false;
    }
  }

  /**
   * Replaces the text by a form's blank template; the form is chosen once it has loaded. `sent`
   * is a read of that template already under way.
   */
  async function loadTemplateInto(
    target: FormDefinition,
    folder: string,
    sent?: Promise<FileContentResult>,
  ): Promise<void> {
    const request = ++textRequest.current;
    try {
      const { content } = await (sent ?? readTemplate(folder, target.templatePath));
      if (request !== textRequest.current) return;
      applyText(content);
      setFormTemplate({ formId: target.id, text: content });
      setSelectedFormId(target.id);
      setInputFileName(target.defaultFileName);
      setDocumentPath(null);
      setSavePath("");
      setNotice(templateLoadedNotice(target.title));
    } catch (failure) {
      // A superseded load says nothing: the newer one owns the banner.
      if (request === textRequest.current) setError(failureText(failure));
    }
  }

  /** Replaces the text by a file's, which becomes the document; its title line picks the form. */
  async function loadFileInto(path: string): Promise<void> {
    const request = ++textRequest.current;
    try {
      const { content } = await readTextFile(path);
      if (request !== textRequest.current) return;
      applyText(content);
      const state = latest.current;
      // A file of the shipped folder is a sample: saving it asks for a place of its own.
      const sample = isInside(path, state.shippedFolder);
      setDocumentPath(sample ? null : path);
      setSavePath(sample ? "" : path);
      setActiveTab("fields");
      const named = formForTitle(content);
      const target = named ?? findForm(state.selectedFormId);
      if (named !== null && named.id !== state.selectedFormId) {
        setSelectedFormId(named.id);
        setInputFileName(named.defaultFileName);
        setNotice(formSwitchedNotice(path, named.title));
      } else {
        setNotice(fileLoadedNotice(path));
      }
      if (state.formTemplate?.formId !== target.id) await readFormKeys(target, state.otsRoot);
    } catch (failure) {
      if (request === textRequest.current) setError(failureText(failure));
    }
  }

  async function loadBlankTemplate(
    target: FormDefinition,
    folder = otsRoot,
    sent?: Promise<FileContentResult>,
  ): Promise<void> {
    await busyWhile(async () => {
      if (await settleUnsaved()) await loadTemplateInto(target, folder, sent);
    });
  }

  async function loadFile(pathText: string): Promise<void> {
    await busyWhile(async () => {
      const path = wholePath(pathText);
      if (path !== null && (await settleUnsaved())) await loadFileInto(path);
    });
  }

  async function saveFile(): Promise<void> {
    await busyWhile(saveDocument);
  }

  /** Why the federal results the text names will not do, or "" (also when it cannot tell). */
  async function federalCheck(text: string): Promise<string> {
    const state = latest.current;
    try {
      const folder = returnNamesFolder(state.otsRoot, state.shippedFolder);
      return await federalResultsWarning(text, schema, folder, state.home, fileStatus);
    } catch {
      return "";
    }
  }

  /** Keeps a run's results beside the document's file, as the release's tools do; gives where,
   * or why they could not be kept. */
  async function keepResults(
    result: SolverRunResult,
    documentFile: string,
  ): Promise<{ kept: string } | { failure: string }> {
    try {
      const kept = await writeTextFile(resultsPathFor(documentFile), result.output_text ?? "");
      return { kept: kept.path };
    } catch (failure) {
      return { failure: resultsNotKeptWarning(failureText(failure)) };
    }
  }

  async function computeTax(): Promise<void> {
    begin();
    setActiveTab("results");
    const text = templateText;
    const target = form;
    const documentFile = documentPath;
    try {
      // The check only warns: the solver starts at once, beside it.
      const [federal, result] = await Promise.all([
        federalCheck(text),
        runSolver({ otsRoot, solverName: target.solverName, inputFileName, content: text }),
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
        if (banner.kind === "error") setError(banner.text);
        else showBanner();
      });
      if (banner.kind === "error") return;
      // Only a clean run of a real solver replaces the results kept beside a return, which
      // other returns may read.
      if (banner.kind === "notice" && !isStandInRun(result) && result.output_text !== null) {
        let kept = result.output_path;
        if (documentFile !== null) {
          const keeping = await keepResults(result, documentFile);
          if ("kept" in keeping) {
            setKeptResults(keeping.kept);
            kept = keeping.kept;
          } else {
            warnings.push(keeping.failure);
            showBanner();
          }
        }
        if (target.id === "us-1040" && kept !== null) setFederalResults(kept);
      }
    } catch (failure) {
      setError(failureText(failure));
    } finally {
      end();
    }
  }

  function selectForm(id: string): void {
    if (id === selectedFormId) return;
    void loadBlankTemplate(findForm(id));
  }

  /** A new OpenTaxSolver folder, once typed: the form's template is read from it. */
  function changeFolder(folder: string): void {
    if (folder === otsRoot) return;
    void busyWhile(async () => {
      if (!(await settleUnsaved())) return;
      setOtsRoot(folder);
      await loadTemplateInto(form, folder);
    });
  }

  /** Where a chooser starts: the box's path made whole, else the document's file. */
  function chooserStart(text: string): string {
    const resolved = userPath(text, latest.current.home);
    return "path" in resolved ? resolved.path : (latest.current.documentPath ?? "");
  }

  async function browseLoadPath(): Promise<string | null> {
    const chosen = await choose("open", chooserStart(latest.current.loadPath));
    if (chosen !== null) setLoadPath(chosen);
    return chosen;
  }

  async function browseSavePath(): Promise<void> {
    const chosen = await choose("save", chooserStart(latest.current.savePath));
    if (chosen !== null) setSavePath(chosen);
  }

  const onStart = useEffectEvent(async () => {
    let startFile = answered.windowStart?.startFile ?? null;
    // Requests sent before the first render answer this start when they asked the same.
    const sent = askedFor(early, otsRoot, start.form.id);
    if (answered.windowStart === null) {
      try {
        const info = await (sent ? early.windowStart : windowStart());
        setHome(info.home);
        setShippedFolder(info.shippedFolder);
        latest.current = { ...latest.current, home: info.home, shippedFolder: info.shippedFolder };
        startFile = info.startFile;
      } catch {
        // A page outside the window has no home folder and no file to open.
      }
    }
    if (answered.template === null) {
      try {
        await loadBlankTemplate(start.form, otsRoot, sent ? early.template : undefined);
      } finally {
        setStartDone(true);
      }
    }
    if (startFile !== null) await loadFile(startFile);
  });
  const started = useRef(false);
  useEffect(() => {
    if (started.current) return;
    started.current = true;
    void onStart();
  }, []);

  const onCloseRequest = useEffectEvent(async () => {
    if (await settleUnsaved()) await closeWindow().catch(() => undefined);
  });
  const onShortcut = useEffectEvent((event: KeyboardEvent) => {
    if (!event.ctrlKey || event.altKey || event.shiftKey || event.metaKey) return;
    const key = event.key.toLowerCase();
    if (key === "s") {
      event.preventDefault();
      if (!busy) void saveFile();
    } else if (key === "o") {
      event.preventDefault();
      if (!busy) {
        void browseLoadPath().then((chosen) => {
          if (chosen !== null) void loadFile(chosen);
        });
      }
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

  // Stable identities keep the memoised field cards from re-rendering on every keystroke.
  const editText = useCallback((edit: TextEdit) => {
    setTemplateText(edit);
  }, []);
  const changeAnswer = useCallback((questionId: string, value: AnswerValue) => {
    setAnswers((current) => setAnswer(current, questionId, value));
  }, []);

  return {
    otsRoot,
    changeFolder,
    form,
    selectForm,
    templateText,
    setTemplateText,
    schema,
    editText,
    documentPath,
    unsaved,
    activeTab,
    setActiveTab,
    wizardStep,
    setWizardStep,
    answers,
    changeAnswer,
    searchText,
    setSearchText,
    inputFileName,
    setInputFileName,
    loadPath,
    setLoadPath,
    savePath,
    setSavePath,
    busy,
    error,
    warning,
    notice,
    lastResult,
    resultFormId,
    resultsOutOfDate: lastResult !== null && resultText !== null && resultText !== templateText,
    keptResults,
    federalResults,
    availability,
    question,
    answerQuestion: answer,
    loadBlankTemplate: () => void loadBlankTemplate(form),
    loadFile: () => void loadFile(loadPath),
    saveFile: () => void saveFile(),
    computeTax: () => void computeTax(),
    browseLoadPath: () => void browseLoadPath(),
    browseSavePath: () => void browseSavePath(),
  };
}

/** The workspace state and actions as the views receive them. */
export type WorkspaceModel = ReturnType<typeof useWorkspace>;
