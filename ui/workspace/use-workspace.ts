import { useCallback, useEffect, useEffectEvent, useMemo, useRef, useState } from "react";

import {
  failureText,
  readTemplate,
  readTextFile,
  runSolver,
  writeTextFile,
  type SolverRunResult,
} from "../bridge";
import { findForm, type FormDefinition } from "../catalog";
import { formSchema } from "../template";
import { loadPreferences, savePreferences, startValues, type KeyValueStore } from "../storage";
import {
  loadAnswers,
  saveAnswers,
  setAnswer,
  type AnswerValue,
  type WizardAnswers,
} from "../wizard";
import {
  fileLoadedNotice,
  fileSavedNotice,
  solverBanner,
  templateLoadedNotice,
  type TabId,
} from "./workspace-text";
import type { TextEdit } from "./text-edit";

/** Marks the first moment a template is on screen, for start-up timing. */
const READY_MARK = "quillix:ready";

/** All state of the workspace and the actions that change it. */
export function useWorkspace(store: KeyValueStore) {
  const [start] = useState(() => startValues(loadPreferences(store)));
  const [otsRoot, setOtsRoot] = useState(start.otsRoot);
  const [selectedFormId, setSelectedFormId] = useState(start.form.id);
  const [templateText, setTemplateText] = useState("");
  // The form's blank template says which keys it has and which take lists of values.
  const [formTemplate, setFormTemplate] = useState<string | null>(null);
  const [activeTab, setActiveTab] = useState<TabId>("wizard");
  const [wizardStep, setWizardStep] = useState(0);
  const [answers, setAnswers] = useState<WizardAnswers>(() => loadAnswers(store));
  const [searchText, setSearchText] = useState("");
  const [inputFileName, setInputFileName] = useState(start.inputFileName);
  const [loadPath, setLoadPath] = useState(start.loadPath);
  const [savePath, setSavePath] = useState(start.savePath);
  // Commands may overlap (the Form list stays usable during one), so busy counts them.
  const [outstanding, setOutstanding] = useState(0);
  const [error, setError] = useState("");
  const [notice, setNotice] = useState("");
  const [lastResult, setLastResult] = useState<SolverRunResult | null>(null);

  // Template and file loads both replace the text: only the newest one started may apply.
  const textRequest = useRef(0);
  const [textLoads, setTextLoads] = useState(0);
  const readyMarked = useRef(false);

  const form = findForm(selectedFormId);
  const busy = outstanding > 0;
  const schema = useMemo(
    () => (formTemplate === null ? null : formSchema(formTemplate)),
    [formTemplate],
  );

  useEffect(() => {
    savePreferences(store, { otsRoot, selectedFormId, savePath, loadPath });
  }, [store, otsRoot, selectedFormId, savePath, loadPath]);

  useEffect(() => {
    saveAnswers(store, answers);
  }, [store, answers]);

  useEffect(() => {
    if (textLoads > 0 && !readyMarked.current) {
      readyMarked.current = true;
      performance.mark(READY_MARK);
    }
  }, [textLoads]);

  function begin(): void {
    setOutstanding((count) => count + 1);
    setError("");
    setNotice("");
  }

  function end(): void {
    setOutstanding((count) => count - 1);
  }

  function applyText(content: string): void {
    setTemplateText(content);
    setLastResult(null);
    setTextLoads((count) => count + 1);
  }

  async function loadBlankTemplate(target: FormDefinition): Promise<void> {
    begin();
    const request = ++textRequest.current;
    try {
      const { content } = await readTemplate(otsRoot, target.templatePath);
      if (request !== textRequest.current) return;
      applyText(content);
      setFormTemplate(content);
      setInputFileName(target.defaultFileName);
      setNotice(templateLoadedNotice(target.title));
    } catch (failure) {
      // A superseded load says nothing: the newer one owns the banner.
      if (request === textRequest.current) setError(failureText(failure));
    } finally {
      end();
    }
  }

  async function loadFile(): Promise<void> {
    begin();
    const request = ++textRequest.current;
    const path = loadPath;
    try {
      const { content } = await readTextFile(path);
      if (request !== textRequest.current) return;
      applyText(content);
      setSavePath(path);
      setActiveTab("fields");
      setNotice(fileLoadedNotice(path));
    } catch (failure) {
      if (request === textRequest.current) setError(failureText(failure));
    } finally {
      end();
    }
  }

  async function saveFile(): Promise<void> {
    begin();
    try {
      const { path } = await writeTextFile(savePath, templateText);
      setNotice(fileSavedNotice(path));
    } catch (failure) {
      setError(failureText(failure));
    } finally {
      end();
    }
  }

  async function computeTax(): Promise<void> {
    begin();
    setActiveTab("results");
    try {
      const result = await runSolver({
        otsRoot,
        solverName: form.solverName,
        inputFileName,
        content: templateText,
      });
      setLastResult(result);
      const banner = solverBanner(result.status_code);
      setNotice(banner.notice);
      setError(banner.error);
    } catch (failure) {
      setError(failureText(failure));
    } finally {
      end();
    }
  }

  function selectForm(id: string): void {
    const target = findForm(id);
    setSelectedFormId(target.id);
    void loadBlankTemplate(target);
  }

  const onStart = useEffectEvent(() => {
    void loadBlankTemplate(start.form);
  });
  const started = useRef(false);
  useEffect(() => {
    if (started.current) return;
    started.current = true;
    onStart();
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
    setOtsRoot,
    form,
    selectForm,
    templateText,
    setTemplateText,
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
    notice,
    lastResult,
    schema,
    editText,
    loadBlankTemplate: () => void loadBlankTemplate(form),
    loadFile: () => void loadFile(),
    saveFile: () => void saveFile(),
    computeTax: () => void computeTax(),
  };
}

/** The workspace state and actions as the views receive them. */
export type WorkspaceModel = ReturnType<typeof useWorkspace>;
