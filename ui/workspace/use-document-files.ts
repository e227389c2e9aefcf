import { useRef } from "react";

import {
  chooseFile,
  failureText,
  fileStatus,
  readTemplate,
  readTextFile,
  writeTextFile,
  type FileContentResult,
} from "../bridge";
import { findForm, formForTitle, type FormDefinition } from "../catalog";
import { documentName, fileName } from "./document";
import type { DocumentState } from "./use-document";
import type { FolderAndForm } from "./use-folder-and-form";
import type { Question, QuestionAnswer } from "./use-question";
import type { Status } from "./use-status";
import { isInside, userPath } from "./user-path";
import type { TabId } from "./workspace-text";
import {
  fileLoadedNotice,
  fileSavedNotice,
  formSwitchedNotice,
  templateLoadedNotice,
} from "./workspace-text";

/** What moving text between the document and files needs from the rest of the workspace. */
export interface DocumentFilesParts {
  doc: DocumentState;
  folder: FolderAndForm;
  status: Status;
  ask(question: Question): Promise<QuestionAnswer>;
  /** A new document is in place: the last results belong to the one before. */
  clearResults(): void;
  showTab(tab: TabId): void;
}

/**
 * Loading, saving and choosing files for the document, and the blank templates it starts from.
 * Each action asks before it would drop unsaved changes.
 */
export function useDocumentFiles({
  doc,
  folder,
  status,
  ask,
  clearResults,
  showTab,
}: DocumentFilesParts) {
  // Template and file loads both replace the text: only the newest one started may apply.
  const textRequest = useRef(0);
  const { setError, setNotice, busyWhile } = status;

  function putText(content: string, file: string | null): void {
    doc.replaceText(content, file);
    clearResults();
  }

  /** Asks before unsaved changes would be lost; true when the action may go on. */
  async function settleUnsaved(): Promise<boolean> {
    const state = doc.latest.current;
    if (state.templateText === state.savedText) return true;
    const reply = await ask({ kind: "unsaved", name: documentName(state.documentPath) });
    if (reply === "discard") return true;
    if (reply === "save") return saveDocument();
    return false;
  }

  /** Makes a typed path whole; shows why it cannot be used and gives null then. */
  function wholePath(text: string): string | null {
    const resolved = userPath(text, folder.latest.current.home);
    if ("error" in resolved) {
      setError(resolved.error);
      return null;
    }
    return resolved.path;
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

  /** Saves the text to the save path, or to a file the user chooses; true when it was saved. */
  async function saveDocument(): Promise<boolean> {
    let target = doc.latest.current.savePath;
    if (target === "") {
      const chosen = await choose("save", chooserStart(""));
      if (chosen === null) return false;
      doc.setSavePath(chosen);
      target = chosen;
    }
    const path = wholePath(target);
    if (path === null) return false;
    if (path !== doc.latest.current.documentPath && (await exists(path))) {
      if ((await ask({ kind: "replace", name: fileName(path) })) !== "replace") return false;
    }
    const text = doc.latest.current.templateText;
    try {
      const written = await writeTextFile(path, text);
      doc.markSaved(path, text);
      setNotice(fileSavedNotice(written.path));
      return true;
    } catch (failure) {
      setError(failureText(failure));
      return false;
    }
  }

  /**
   * Replaces the text by a form's blank template; the form is chosen once it has loaded. `sent`
   * is a read of that template already under way.
   */
  async function loadTemplateInto(
    target: FormDefinition,
    otsRoot: string,
    sent?: Promise<FileContentResult>,
  ): Promise<void> {
    const request = ++textRequest.current;
    try {
      const { content } = await (sent ?? readTemplate(otsRoot, target.templatePath));
      if (request !== textRequest.current) return;
      putText(content, null);
      folder.setFormTemplate({ formId: target.id, text: content });
      folder.setSelectedFormId(target.id);
      doc.setInputFileName(target.defaultFileName);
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
      const places = folder.latest.current;
      // A file of the shipped folder is a sample: saving it asks for a place of its own.
      const sample = isInside(path, places.shippedFolder);
      putText(content, sample ? null : path);
      showTab("fields");
      const named = formForTitle(content);
      const target = named ?? findForm(places.selectedFormId);
      if (named !== null && named.id !== places.selectedFormId) {
        folder.setSelectedFormId(named.id);
        doc.setInputFileName(named.defaultFileName);
        setNotice(formSwitchedNotice(path, named.title));
      } else {
        setNotice(fileLoadedNotice(path));
      }
      if (places.formTemplate?.formId !== target.id) {
        await folder.readFormKeys(target, places.otsRoot);
      }
    } catch (failure) {
      if (request === textRequest.current) setError(failureText(failure));
    }
  }

  async function loadBlankTemplate(
    target: FormDefinition,
    otsRoot = folder.latest.current.otsRoot,
    sent?: Promise<FileContentResult>,
  ): Promise<void> {
    await busyWhile(async () => {
      if (await settleUnsaved()) await loadTemplateInto(target, otsRoot, sent);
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

  /** A new OpenTaxSolver folder, once typed: the form's template is read from it. */
  function changeFolder(otsRoot: string): void {
    if (otsRoot === folder.latest.current.otsRoot) return;
    void busyWhile(async () => {
      if (!(await settleUnsaved())) return;
      folder.setOtsRoot(otsRoot);
      await loadTemplateInto(findForm(folder.latest.current.selectedFormId), otsRoot);
    });
  }

  function selectForm(id: string): void {
    if (id === folder.latest.current.selectedFormId) return;
    void loadBlankTemplate(findForm(id));
  }

  /** Where a chooser starts: the box's path made whole, else the document's file. */
  function chooserStart(text: string): string {
    const resolved = userPath(text, folder.latest.current.home);
    return "path" in resolved ? resolved.path : (doc.latest.current.documentPath ?? "");
  }

  async function browseLoadPath(): Promise<string | null> {
    const chosen = await choose("open", chooserStart(doc.latest.current.loadPath));
    if (chosen !== null) doc.setLoadPath(chosen);
    return chosen;
  }

  async function browseSavePath(): Promise<void> {
    const chosen = await choose("save", chooserStart(doc.latest.current.savePath));
    if (chosen !== null) doc.setSavePath(chosen);
  }

  return {
    settleUnsaved,
    loadBlankTemplate,
    loadFile,
    saveFile,
    changeFolder,
    selectForm,
    browseLoadPath,
    browseSavePath,
  };
}
