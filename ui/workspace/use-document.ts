import { useCallback, useEffect, useRef, useState } from "react";

import { showDocument } from "../bridge";
import { folderOf, windowTitle } from "./file-paths";
import type { TextEdit } from "./text-edit";
import { EMPTY_HISTORY, recordEdit, redoStep, undoStep } from "./undo-history";
import { useLatest } from "./use-latest";

/** Where the document starts: the start template's text when it came before the first render. */
export interface DocumentStart {
  text: string | null;
  loadPath: string;
  inputFileName: string;
  /** The folder of the return last saved, where the Save chooser first looks; "" for none. */
  saveFolder: string;
}

/**
 * The open document: its text, the text as last loaded or saved, the file it belongs to, and the
 * paths in the sidebar's boxes.
 */
export function useDocument(start: DocumentStart) {
  const [templateText, setTemplateText] = useState(start.text ?? "");
  // The document has unsaved changes while the text differs from this.
  const [savedText, setSavedText] = useState(start.text ?? "");
  // The file the text was loaded from or last saved to; null for a text with no file yet.
  const [documentPath, setDocumentPath] = useState<string | null>(null);
  // A Save path only ever names the open document's file or a place the user typed or chose: a
  // start that loaded nothing has no file it may save over.
  const [savePath, setSavePath] = useState("");
  const [loadPath, setLoadPath] = useState(start.loadPath);
  const [saveFolder, setSaveFolder] = useState(start.saveFolder);
  const [inputFileName, setInputFileName] = useState(start.inputFileName);
  // How many texts have been put in place; the first marks the start's template on screen.
  const [textLoads, setTextLoads] = useState(start.text === null ? 0 : 1);
  const unsaved = templateText !== savedText;
  // The text as the last change left it, ahead of the render that shows it, so that changes in
  // one event build on each other and each is recorded for undo against the text it changed.
  const text = useRef(templateText);
  const history = useRef(EMPTY_HISTORY);
  const [undoable, setUndoable] = useState({ undo: false, redo: false });

  const latest = useLatest({
    templateText,
    savedText,
    documentPath,
    savePath,
    loadPath,
    saveFolder,
  });

  useEffect(() => {
    const title = windowTitle(documentPath, unsaved);
    document.title = title;
    // Without a window around the page (a plain browser), there is no title bar to set.
    showDocument(title, unsaved).catch(() => undefined);
  }, [documentPath, unsaved]);

  const showHistory = useCallback(() => {
    const undo = history.current.past.length > 0;
    const redo = history.current.future.length > 0;
    setUndoable((shown) => (shown.undo === undo && shown.redo === redo ? shown : { undo, redo }));
  }, []);

  /**
   * Changes the text by an edit of the user's, which undo can take back. Its identity is stable,
   * which keeps the memoised field cards from re-rendering on every keystroke.
   */
  const editText = useCallback(
    (edit: TextEdit | string) => {
      const before = text.current;
      const after = typeof edit === "string" ? edit : edit(before);
      if (after === before) return;
      history.current = recordEdit(history.current, before, Date.now());
      text.current = after;
      setTemplateText(after);
      showHistory();
    },
    [showHistory],
  );

  /** Steps back (or forward) through the user's edits; false when there is none to take. */
  const stepHistory = useCallback(
    (direction: "undo" | "redo"): boolean => {
      const step = (direction === "undo" ? undoStep : redoStep)(history.current, text.current);
      if (step === null) return false;
      history.current = step.history;
      text.current = step.text;
      setTemplateText(step.text);
      showHistory();
      return true;
    },
    [showHistory],
  );

  /** Puts a loaded text in place as the document of `file` (null: a text with no file yet). */
  const replaceText = useCallback((content: string, file: string | null) => {
    // Another document: the steps of the one before do not apply to it.
    history.current = EMPTY_HISTORY;
    text.current = content;
    setUndoable({ undo: false, redo: false });
    setTemplateText(content);
    setSavedText(content);
    setDocumentPath(file);
    setSavePath(file ?? "");
    setTextLoads((count) => count + 1);
  }, []);

  /** The text has been written to `path`, which is now the document's file. */
  const markSaved = useCallback((path: string, text: string) => {
    setDocumentPath(path);
    setSavePath(path);
    setSavedText(text);
    setSaveFolder((before) => folderOf(path) ?? before);
  }, []);

  /** The text as the last change left it, ahead of the render that shows it. */
  const currentText = useCallback(() => text.current, []);

  return {
    templateText,
    currentText,
    editText,
    stepHistory,
    canUndo: undoable.undo,
    canRedo: undoable.redo,
    savedText,
    unsaved,
    documentPath,
    savePath,
    setSavePath,
    loadPath,
    setLoadPath,
    saveFolder,
    inputFileName,
    setInputFileName,
    textLoads,
    replaceText,
    markSaved,
    latest,
  };
}

/** The document's state and changes as the workspace's actions use them. */
export type DocumentState = ReturnType<typeof useDocument>;
