import { useCallback, useEffect, useState } from "react";

import { showDocument } from "../bridge";
import { windowTitle } from "./document";
import type { TextEdit } from "./text-edit";
import { useLatest } from "./use-latest";

/** Where the document starts: the start template's text when it came before the first render. */
export interface DocumentStart {
  text: string | null;
  loadPath: string;
  savePath: string;
  inputFileName: string;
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
  // The blank template is the document at start: no file to save it to yet.
  const [savePath, setSavePath] = useState(start.text === null ? start.savePath : "");
  const [loadPath, setLoadPath] = useState(start.loadPath);
  const [inputFileName, setInputFileName] = useState(start.inputFileName);
  // How many texts have been put in place; the first marks the start's template on screen.
  const [textLoads, setTextLoads] = useState(start.text === null ? 0 : 1);
  const unsaved = templateText !== savedText;

  const latest = useLatest({ templateText, savedText, documentPath, savePath, loadPath });

  useEffect(() => {
    const title = windowTitle(documentPath, unsaved);
    document.title = title;
    // Without a window around the page (a plain browser), there is no title bar to set.
    showDocument(title, unsaved).catch(() => undefined);
  }, [documentPath, unsaved]);

  /** Puts a loaded text in place as the document of `file` (null: a text with no file yet). */
  const replaceText = useCallback((content: string, file: string | null) => {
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
  }, []);

  // A stable identity keeps the memoised field cards from re-rendering on every keystroke.
  const editText = useCallback((edit: TextEdit) => {
    setTemplateText(edit);
  }, []);

  return {
    templateText,
    setTemplateText,
    editText,
    savedText,
    unsaved,
    documentPath,
    savePath,
    setSavePath,
    loadPath,
    setLoadPath,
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
