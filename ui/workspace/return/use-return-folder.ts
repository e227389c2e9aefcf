import { useCallback, useEffect, useMemo, useRef, useState } from "react";

import { chooseFile, failureText, writeTextFile, type SolverRunResult } from "../../bridge";
import { findForm } from "../../catalog";
import type { WizardAnswers } from "../../wizard";
import { inCatalogOrder, withFormRecord } from "../../tax-return";
import { inFolder } from "../file-paths";
import type { DocumentState } from "../use-document";
import type { Status } from "../use-status";
import { computeAll, keepRecord, stoppedText, type OpenForm } from "./compute-all";
import { recordRun } from "./after-run";
import { addFormFiles, fillOutForms } from "./form-files";
import { startFormsFromLastYear } from "./last-year-folder";
import { useReturnView } from "./use-return-view";
import {
  TemplateShelf,
  readReturnFolder,
  type ReturnFolder,
  type ReturnForm,
} from "./return-files";
import { formRecord } from "./return-links";
import {
  checklistFilledNotice,
  computedAllNotice,
  formAddedNotice,
  allFilledNotice,
  filledStoppedText,
  formsAddedNotice,
  lastYearFolderNotice,
  packetStoppedText,
  packetsMadeNotice,
  returnOpenedNotice,
} from "./return-texts";

/** What the return folder needs from the rest of the workspace. */
export interface ReturnFolderParts {
  doc: DocumentState;
  status: Status;
  otsRoot: string;
  home: string;
  /** Loads a file as the document, asking first about unsaved changes; true when it did. */
  loadFile(path: string): Promise<boolean>;
  /** Saves the document to its file, inside a command under way; true when it was saved. */
  saveInPlace(): Promise<boolean>;
  /** The filing checklist's answers, whose status, names and dependents the forms may take. */
  answers: WizardAnswers;
}

// The standings and marks follow the typing a moment behind: reading every form of the return
// on each keystroke would slow the typing down.
const FOLLOW_TYPING_MS = 150;

// A text just loaded or saved is followed at once; while "Compute all" runs, not at all, as every
// form's standing changes at its end anyway.
function useSettledText(text: string, saved: string, held: boolean): string {
  const [settled, setSettled] = useState(text);
  useEffect(() => {
    if (settled === text || text === saved || held) return;
    const timer = setTimeout(() => setSettled(text), FOLLOW_TYPING_MS);
    return () => clearTimeout(timer);
  }, [text, saved, settled, held]);
  return text === saved ? text : settled;
}

/**
 * The return folder: the forms of one tax year, each in a file of its own, where each stands, the
 * values carried between them, and "Compute all".
 */
export function useReturnFolder({
  doc,
  status,
  otsRoot,
  home,
  loadFile,
  saveInPlace,
  answers,
}: ReturnFolderParts) {
  const [folder, setFolder] = useState<ReturnFolder | null>(null);
  const latestFolder = useRef<ReturnFolder | null>(null);
  latestFolder.current = folder;
  const shelf = useRef(new TemplateShelf(otsRoot));
  if (!shelf.current.servesFolder(otsRoot)) shelf.current = new TemplateShelf(otsRoot);
  const { busyWhile, setError, setNotice } = status;

  const documentPath = doc.documentPath;
  const openForm = useMemo(
    () => [...(folder?.forms.values() ?? [])].find((form) => form.path === documentPath) ?? null,
    [folder, documentPath],
  );
  const [computingAll, setComputingAll] = useState(false);
  const settledText = useSettledText(doc.templateText, doc.savedText, computingAll);

  const read = useCallback(
    async (path: string): Promise<ReturnFolder> => readReturnFolder(path, shelf.current),
    [],
  );

  // The folder as read: the state for the views, and at once for the actions under way.
  const place = useCallback((fresh: ReturnFolder) => {
    setFolder(fresh);
    latestFolder.current = fresh;
  }, []);

  /** Reads the folder afresh, as its files now stand, while it is still the open one. */
  const refresh = useCallback(async (): Promise<void> => {
    const current = latestFolder.current;
    if (current === null) return;
    try {
      const fresh = await read(current.folder);
      if (latestFolder.current?.folder === fresh.folder) place(fresh);
    } catch (failure) {
      setError(failureText(failure));
    }
  }, [read, place, setError]);

  // A save of one of the return's forms changes what the others read. The folder read anew
  // brings a new open form's record, which must not ask for another reading.
  const savedText = doc.savedText;
  const openInReturn = openForm !== null;
  useEffect(() => {
    if (openInReturn) void refresh();
  }, [savedText, documentPath, openInReturn, refresh]);

  /** Opens `path` as the return folder, and in it the form `file` (else its first form). */
  async function openFolderAt(path: string, file = ""): Promise<void> {
    let opened: ReturnFolder;
    try {
      opened = await read(path);
    } catch (failure) {
      setError(failureText(failure));
      return;
    }
    place(opened);
    const forms = inCatalogOrder(opened.forms.keys()).map(
      (form) => opened.forms.get(form.id) as ReturnForm,
    );
    const first = forms.find((form) => form.fileName === file) ?? forms[0];
    if (first !== undefined && first.path !== doc.latest.current.documentPath) {
      // A form that cannot be opened says why in the banner; the folder stays open.
      if (!(await loadFile(first.path))) return;
    }
    setNotice(returnOpenedNotice(path, opened.forms.size));
  }

  async function chooseFolder(): Promise<string | null> {
    try {
      return await chooseFile("folder", latestFolder.current?.folder ?? home);
    } catch (failure) {
      setError(failureText(failure));
      return null;
    }
  }

  /** "Open return folder…": the system's folder chooser, then the folder. */
  async function chooseReturnFolder(): Promise<void> {
    const chosen = await chooseFolder();
    if (chosen !== null) await busyWhile(() => openFolderAt(chosen));
  }

  /** "New return folder…": a folder chosen or made in the chooser; an empty one starts with the
   * Form 1040. */
  async function newReturnFolder(): Promise<void> {
    const chosen = await chooseFolder();
    if (chosen === null) return;
    await busyWhile(() => openFolderAt(chosen));
    if (latestFolder.current?.folder === chosen && latestFolder.current.forms.size === 0) {
      await addForm("us-1040");
    }
  }

  async function openReturnFolder(path: string, file = ""): Promise<void> {
    await busyWhile(() => openFolderAt(path, file));
  }

  /** Opens a form of the return as the document. */
  async function openReturnForm(formId: string): Promise<void> {
    const form = latestFolder.current?.forms.get(formId);
    if (form !== undefined) await loadFile(form.path);
  }

  /** Opens a form of the return for a finding about it; one the return lacks is added. True
   * when the form is the document then. */
  async function showReturnField(formId: string): Promise<boolean> {
    const current = latestFolder.current;
    if (current === null) return false;
    const form = current.forms.get(formId);
    if (form === undefined) {
      await addForm(formId);
    } else if (form.path !== doc.latest.current.documentPath) {
      return loadFile(form.path);
    }
    return latestFolder.current?.forms.get(formId)?.path === doc.latest.current.documentPath;
  }

  /** Adds a form to the return as a new file from its blank template, and opens it. */
  async function addForm(formId: string): Promise<void> {
    const current = latestFolder.current;
    if (current === null) return;
    if (current.forms.has(formId)) {
      await openReturnForm(formId);
      return;
    }
    const form = findForm(formId);
    await busyWhile(async () => {
      const { problem } = await addFormFiles(current, [formId], shelf.current);
      await refresh();
      if (problem !== null) {
        setError(problem);
        return;
      }
      const path = inFolder(current.folder, form.defaultFileName);
      if (await loadFile(path)) setNotice(formAddedNotice(form.title, form.defaultFileName));
    });
  }

  const openAsForm = useCallback(
    (form: ReturnForm | null): OpenForm | null =>
      form === null
        ? null
        : { formId: form.formId, text: doc.currentText, edit: (text) => doc.editText(text) },
    [doc],
  );

  /** Adds the forms `formIds` to the return, each from its blank template; opens none of them. */
  async function addForms(formIds: readonly string[]): Promise<void> {
    const current = latestFolder.current;
    if (current === null) return;
    await busyWhile(async () => {
      const { added, problem } = await addFormFiles(current, formIds, shelf.current);
      await refresh();
      if (problem !== null) setError(problem);
      else if (added.length > 0) setNotice(formsAddedNotice(added));
    });
  }

  /**
   * "Start from last year's return folder": each form of last year's folder that this return lacks
   * is started from its blank template with who the filers are carried, and with what last year's
   * results give this year's forms.
   */
  async function startFromLastYearFolder(): Promise<void> {
    const current = latestFolder.current;
    if (current === null) return;
    const chosen = await chooseFolder();
    if (chosen === null) return;
    await busyWhile(async () => {
      try {
        const started = await startFormsFromLastYear(current, chosen, shelf.current);
        const fresh = await read(current.folder);
        place(fresh);
        setNotice(
          lastYearFolderNotice(
            chosen,
            started.map((formId) => findForm(formId).title),
          ),
        );
      } catch (failure) {
        setError(failureText(failure));
      }
    });
  }

  /**
   * "Fill out all forms": prints every computed form's results onto its pages, as "Fill out
   * forms" does for one, beside its file. Forms with no pages in the folder are named.
   */
  async function fillOutAll(): Promise<void> {
    const current = latestFolder.current;
    if (current === null) return;
    await busyWhile(async () => {
      const { filled, without, failure } = await fillOutForms(current, otsRoot, states?.standings);
      if (failure === null) setNotice(allFilledNotice(filled, without));
      else setError(filledStoppedText(filled[filled.length - 1] ?? null, failure));
      await refresh();
    });
  }

  /**
   * "Make the packet": the computed return's filled forms, filled first where they are missing or
   * older than their results, as one PDF per place it is mailed to.
   */
  async function makePacket(): Promise<void> {
    const current = latestFolder.current;
    if (current === null) return;
    await busyWhile(async () => {
      // The packet's PDF library loads on the first packet, not with the window.
      const { makePackets, needsFilling, packetProblem } = await import("./packet/make-packet");
      const problem = packetProblem(current, states?.standings);
      if (problem !== null) {
        setError(packetStoppedText(problem));
        return;
      }
      try {
        // The packet reads the filled forms from their files: a fill needs no reading of the
        // folder before it.
        const filling = needsFilling(current)
          ? await fillOutForms(current, otsRoot, states?.standings)
          : null;
        if (filling !== null && filling.failure !== null) {
          setError(
            filledStoppedText(filling.filled[filling.filled.length - 1] ?? null, filling.failure),
          );
        } else {
          setNotice(packetsMadeNotice(await makePackets(current, otsRoot)));
        }
      } catch (failure) {
        setError(packetStoppedText(failureText(failure)));
      }
      await refresh();
    });
  }

  /** The return's packets as one PDF to print; fails when there is none. */
  async function packetsForPrinting(): Promise<Uint8Array> {
    const current = latestFolder.current;
    const { NO_PACKET, packetsToPrint } = await import("./packet/make-packet");
    if (current === null) throw new Error(NO_PACKET);
    return packetsToPrint(current);
  }

  /** Runs every form's solver in order, carrying values as it goes. */
  async function runAll(): Promise<void> {
    const current = latestFolder.current;
    if (current === null) return;
    setComputingAll(true);
    await busyWhile(async () => {
      try {
        // The other forms read the open one from its file: it is saved first, and again once
        // values are carried into it.
        if (openForm !== null && doc.latest.current.templateText !== doc.latest.current.savedText) {
          if (!(await saveInPlace())) return;
        }
        const savedBefore = doc.currentText();
        const outcome = await computeAll(current, otsRoot, openAsForm(openForm));
        if (openForm !== null && doc.currentText() !== savedBefore) await saveInPlace();
        place(outcome.folder);
        if (outcome.stopped !== null) {
          setError(stoppedText(outcome.stopped.formId, outcome.stopped.message));
        } else {
          setNotice(computedAllNotice(outcome.folder.forms.size, outcome.runs));
        }
        await refresh();
      } catch (failure) {
        setError(failureText(failure));
      }
    });
    setComputingAll(false);
  }

  /**
   * A run of the open form, by "Compute tax": its record, and the values it gives carried into
   * the return's other forms that read them.
   */
  async function afterRun(text: string, result: SolverRunResult, kept: boolean): Promise<void> {
    const current = latestFolder.current;
    if (current === null || openForm === null) return;
    const outcome = await recordRun(current, openForm, text, result, kept);
    if (outcome === null) return;
    if (outcome.problem !== null) setError(outcome.problem);
    try {
      await keepRecord(current.folder, outcome.record);
    } catch (failure) {
      setError(failureText(failure));
    }
    await refresh();
  }

  const { states, lines, carryMarks, checklistCarry, checklistDue, findings } = useReturnView({
    folder,
    openForm,
    settledText,
    unsaved: doc.unsaved,
    answers,
  });

  /** Puts the checklist's status, names and dependents into the return's empty fields. */
  async function fillFromChecklist(): Promise<void> {
    const current = latestFolder.current;
    if (current === null) return;
    await busyWhile(async () => {
      let record = current.record;
      let filled = 0;
      try {
        for (const form of current.forms.values()) {
          const open = form === openForm;
          const text = open ? doc.currentText() : form.text;
          const carrying = checklistCarry({ ...current, record }, form, text, true);
          if (carrying.text === text) continue;
          if (open) doc.editText(carrying.text);
          else await writeTextFile(form.path, carrying.text);
          const due = checklistCarry({ ...current, record }, form, text, false).marks.values();
          filled += [...due].filter((mark) => mark.kind === "due").length;
          const last = formRecord(record, form);
          record = withFormRecord(record, form.fileName, {
            ...last,
            lastCarried: { ...last.lastCarried, ...carrying.carried },
          });
        }
        await keepRecord(current.folder, record);
        setNotice(checklistFilledNotice(filled));
      } catch (failure) {
        setError(failureText(failure));
      }
      await refresh();
    });
  }

  return {
    folder: folder?.folder ?? null,
    /** The file of the open form, when the document is one of the return's forms. */
    openFile: openForm?.fileName ?? null,
    lines,
    carryMarks,
    checklistDue,
    fillFromChecklist,
    /** What the review of the whole return found; null without a return folder. */
    findings,
    computingAll,
    chooseReturnFolder,
    newReturnFolder,
    openReturnFolder,
    openReturnForm,
    showReturnField,
    addForm,
    addForms,
    startFromLastYearFolder,
    fillOutAll,
    makePacket,
    /** Whether the folder holds a packet to print. */
    hasPackets: (folder?.packets.length ?? 0) > 0,
    packetsForPrinting,
    computeAll: runAll,
    afterRun,
    refresh,
  };
}

export type { ReturnFormLine } from "./use-return-view";

/** The return folder's state and actions as the views receive them. */
export type ReturnFolderModel = ReturnType<typeof useReturnFolder>;
