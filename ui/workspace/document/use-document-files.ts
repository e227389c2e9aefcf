import { useRef } from "react";

import {
  chooseFile,
  createFolder,
  failureText,
  fileStatus,
  readTemplate,
  readTextFile,
  realPath,
  writeTextFile,
  type FileContentResult,
} from "../../bridge";
import { findForm, formForTitle, type FormDefinition } from "../../catalog";
import { besideName } from "./disk-stamp";
import { documentName, fileName, folderOf, saveSuggestion } from "../file-paths";
import type { DocumentState } from "../use-document";
import type { FolderAndForm } from "../use-folder-and-form";
import type { Question, QuestionAnswer } from "./use-question";
import type { Status } from "../use-status";
import { isSampleFileReally } from "./sample-file";
import { useDiskCheck } from "./use-disk-check";
import { userPath } from "../user-path";
import type { TabId } from "../workspace-text";
import {
  fileLoadedNotice,
  fileSavedNotice,
  folderChangedNotice,
  formSwitchedNotice,
  templateLoadedNotice,
} from "../workspace-text";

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
  const { setError, setNotice, setFolderUsed, busyWhile } = status;
  const disk = useDiskCheck();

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

  /** Whether anything stands at `path`: a file, or a link that leads to none yet. */
  async function standing(path: string): Promise<boolean> {
    try {
      const status = await fileStatus(path);
      return status.exists || status.link === true;
    } catch {
      return false;
    }
  }

  /**
   * Saves the text to `chosen`, else the save path, else a file the user chooses; true when it was
   * saved.
   */
  async function saveDocument(chosen?: string): Promise<boolean> {
    let target = chosen ?? doc.latest.current.savePath;
    if (target === "") {
      const chosen = await choose("save", chooserStart("", "save"));
      if (chosen === null) return false;
      doc.setSavePath(chosen);
      target = chosen;
    }
    let path = wholePath(target);
    if (path === null) return false;
    if (path === doc.latest.current.documentPath && (await disk.changedSince(path))) {
      const reply = await ask({ kind: "changed-on-disk", name: fileName(path) });
      if (reply === "keep-both") path = await freeNameBeside(path);
      else if (reply !== "replace") return false;
    }
    // The text as the last change left it: an edit made just before may not be drawn yet.
    const text = doc.currentText();
    if (!(await mayWrite(path, text))) return false;
    try {
      const written = await writeOrMakeFolder(path, text);
      if (written === null) return false;
      await disk.rememberNow(path);
      doc.markSaved(path, text);
      setNotice(fileSavedNotice(written.path));
      return true;
    } catch (failure) {
      setError(failureText(failure));
      return false;
    }
  }

  /** The first name beside `path` for keeping both files at which nothing stands yet. */
  async function freeNameBeside(path: string): Promise<string> {
    let count = 2;
    while (await exists(besideName(path, count))) count += 1;
    return besideName(path, count);
  }

  /**
   * Whether `text` may go over what stands at `path`: another file is replaced only when the user
   * says so, and an empty text never replaces a file unasked, not even the document's own.
   */
  async function mayWrite(path: string, text: string): Promise<boolean> {
    const own = path === doc.latest.current.documentPath;
    if (text.trim() === "") {
      if (!(await standing(path))) return true;
      return (await ask({ kind: "replace-empty", name: fileName(path) })) === "replace";
    }
    if (own || !(await standing(path))) return true;
    return (await ask({ kind: "replace", name: fileName(path) })) === "replace";
  }

  /** Writes the file; where its folder is missing, offers to make it first. Null: not written. */
  async function writeOrMakeFolder(path: string, text: string) {
    try {
      return await writeTextFile(path, text);
    } catch (failure) {
      const parent = folderOf(path);
      if (parent === null || (await exists(parent))) throw failure;
      if ((await ask({ kind: "create-folder", folder: parent })) !== "create") return null;
      await createFolder(parent);
      return await writeTextFile(path, text);
    }
  }

  /**
   * Replaces the text by a form's blank template; the form is chosen once it has loaded. `sent`
   * is a read of that template already under way. True when the template is in place.
   */
  async function loadTemplateInto(
    target: FormDefinition,
    otsRoot: string,
    sent?: Promise<FileContentResult>,
  ): Promise<boolean> {
    const request = ++textRequest.current;
    try {
      const { content } = await (sent ?? readTemplate(otsRoot, target.templatePath));
      if (request !== textRequest.current) return false;
      putText(content, null);
      disk.remember(null, null);
      folder.setFormTemplate({ formId: target.id, text: content });
      folder.setSelectedFormId(target.id);
      doc.setInputFileName(target.defaultFileName);
      setNotice(templateLoadedNotice(target.title));
      setFolderUsed(otsRoot);
      return true;
    } catch (failure) {
      // A superseded load says nothing: the newer one owns the banner.
      if (request === textRequest.current) {
        setError(failureText(failure));
        setFolderUsed(otsRoot);
      }
      return false;
    }
  }

  /**
   * Replaces the text by a file's, which becomes the document; its title line picks the form.
   * True when the file's text is in place.
   */
  async function loadFileInto(path: string): Promise<boolean> {
    const request = ++textRequest.current;
    try {
      // Looked at before the read: a change in between shows as one at the next save.
      const looked = disk.stampAt(path);
      const { content } = await readTextFile(path);
      const stamp = await looked;
      if (request !== textRequest.current) return false;
      const before = folder.latest.current;
      // A file of an OpenTaxSolver folder is a sample: saving it asks for a place of its own.
      const sample = await isSampleFileReally(
        path,
        before.otsRoot,
        before.shippedFolder,
        before.home,
        realPath,
      );
      if (request !== textRequest.current) return false;
      const places = folder.latest.current;
      putText(content, sample ? null : path);
      disk.remember(sample ? null : path, stamp);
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
      return true;
    } catch (failure) {
      if (request === textRequest.current) setError(failureText(failure));
      return false;
    }
  }

  /** Asks about unsaved changes, then loads the form's blank template; true when it is in place. */
  async function loadBlankTemplate(
    target: FormDefinition,
    otsRoot = folder.latest.current.otsRoot,
    sent?: Promise<FileContentResult>,
  ): Promise<boolean> {
    let loaded = false;
    await busyWhile(async () => {
      if (await settleUnsaved()) loaded = await loadTemplateInto(target, otsRoot, sent);
    });
    return loaded;
  }

  /** Loads the file at `pathText` as the document; true when its text is in place. */
  async function loadFile(pathText: string): Promise<boolean> {
    let loaded = false;
    await busyWhile(async () => {
      const path = wholePath(pathText);
      if (path !== null && (await settleUnsaved())) loaded = await loadFileInto(path);
    });
    return loaded;
  }

  /**
   * Puts a recovery draft's text in place as an unsaved change over the return at `path` (null: a
   * return with no file), never writing the file; undo takes it back to the file's text. True
   * when it is in place.
   */
  async function restoreText(path: string | null, content: string): Promise<boolean> {
    let restored = false;
    await busyWhile(async () => {
      if (!(await settleUnsaved())) return;
      if (path !== null && !(await loadFileInto(path))) {
        // The file is gone or cannot be read (the banner says why): the changes still belong to it.
        putText("", path);
        disk.remember(null, null);
      } else if (path === null) {
        const named = formForTitle(content);
        const target = named ?? findForm(folder.latest.current.selectedFormId);
        if (!(await loadTemplateInto(target, folder.latest.current.otsRoot))) return;
      }
      doc.editText(content);
      restored = true;
    });
    return restored;
  }

  async function saveFile(): Promise<void> {
    await busyWhile(saveDocument);
  }

  /**
   * A new OpenTaxSolver folder, once typed or chosen: forms and solvers come from it now. The open
   * document stays; only a blank template nobody has touched yet (or no text at all) is replaced
   * by the new folder's, since the old folder's blank may not be what its solver reads.
   */
  async function changeFolder(otsRoot: string): Promise<void> {
    const before = folder.latest.current;
    if (otsRoot === before.otsRoot) return;
    folder.setOtsRoot(otsRoot);
    const target = findForm(before.selectedFormId);
    const state = doc.latest.current;
    const untouchedBlank =
      state.documentPath === null &&
      state.templateText === state.savedText &&
      before.formTemplate?.text === state.templateText;
    await busyWhile(async () => {
      if (state.templateText === "" || untouchedBlank) {
        await loadTemplateInto(target, otsRoot);
        return;
      }
      setNotice(folderChangedNotice(otsRoot));
      await folder.readFormKeys(target, otsRoot);
    });
  }

  function selectForm(id: string): void {
    if (id === folder.latest.current.selectedFormId) return;
    void loadBlankTemplate(findForm(id));
  }

  /**
   * Where a chooser starts: the box's path made whole, else the document's file; the Save chooser
   * else suggests the form's file name in the folder of the last return saved.
   */
  function chooserStart(text: string, mode: "open" | "save"): string {
    const places = folder.latest.current;
    const resolved = userPath(text, places.home);
    if ("path" in resolved) return resolved.path;
    const { documentPath, saveFolder } = doc.latest.current;
    if (mode === "open") return documentPath ?? "";
    const form = findForm(places.selectedFormId);
    return saveSuggestion(documentPath, saveFolder, places.home, form.defaultFileName);
  }

  async function browseLoadPath(): Promise<string | null> {
    const chosen = await choose("open", chooserStart(doc.latest.current.loadPath, "open"));
    if (chosen !== null) doc.setLoadPath(chosen);
    return chosen;
  }

  /** Chooses a place and saves there, as Save file does with a typed path. */
  async function browseSavePath(): Promise<void> {
    const chosen = await choose("save", chooserStart(doc.latest.current.savePath, "save"));
    if (chosen === null) return;
    doc.setSavePath(chosen);
    await busyWhile(() => saveDocument(chosen));
  }

  return {
    settleUnsaved,
    /** Saves the document where it is, within a command already under way; true when saved. */
    saveInPlace: () => saveDocument(),
    restoreText,
    loadBlankTemplate,
    loadFile,
    saveFile,
    changeFolder,
    selectForm,
    browseLoadPath,
    browseSavePath,
  };
}
