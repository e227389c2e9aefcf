import { useCallback, useEffect, useMemo, useRef, useState } from "react";

import {
  chooseFile,
  failureText,
  fileStatus,
  writeTextFile,
  type SolverRunResult,
} from "../../bridge";
import { fillForms } from "../../bridge";
import { findForm, formPagesName } from "../../catalog";
import { roundsToWholeDollars } from "../../results/filled-forms";
import type { WizardAnswers } from "../../wizard";
import {
  CHECKLIST,
  carryValues,
  checklistLinks,
  checklistText,
  filledOlder,
  formStandings,
  inCatalogOrder,
  linksOutOf,
  runRecord,
  standingText,
  withFormRecord,
  type CarryMark,
  type FormState,
  type ReturnRecord,
  type Standing,
} from "../../tax-return";
import { inFolder } from "../file-paths";
import type { DocumentState } from "../use-document";
import type { Status } from "../use-status";
import { computeAll, keepRecord, runFailure, stoppedText, type OpenForm } from "./compute-all";
import { startFormsFromLastYear } from "./last-year-folder";
import {
  TemplateShelf,
  readReturnFolder,
  type ReturnFolder,
  type ReturnForm,
} from "./return-files";
import {
  blankValues,
  carryInto,
  formRecord,
  returnLinksInto,
  schemasOf,
  sourceForms,
} from "./return-links";
import {
  checklistFilledNotice,
  computedAllNotice,
  formAddedNotice,
  formInReturnText,
  allFilledNotice,
  filledStoppedText,
  formsAddedNotice,
  lastYearFolderNotice,
  returnOpenedNotice,
} from "./return-texts";

/** One form of the return as its list shows it. */
export interface ReturnFormLine {
  formId: string;
  title: string;
  fileName: string;
  standing: Standing;
  text: string;
  /** Its filled-out forms were made before its present results. */
  filledOlder: boolean;
  /** It is the open document. */
  open: boolean;
  /** Its kept results; null for none. */
  resultsText: string | null;
}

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

// A text just loaded or saved is followed at once.
function useSettledText(text: string, saved: string): string {
  const [settled, setSettled] = useState(text);
  useEffect(() => {
    if (settled === text || text === saved) return;
    const timer = setTimeout(() => setSettled(text), FOLLOW_TYPING_MS);
    return () => clearTimeout(timer);
  }, [text, saved, settled]);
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
  const [computingAll, setComputingAll] = useState(false);
  const { busyWhile, setError, setNotice } = status;

  const documentPath = doc.documentPath;
  const openForm = useMemo(
    () => [...(folder?.forms.values() ?? [])].find((form) => form.path === documentPath) ?? null,
    [folder, documentPath],
  );
  const settledText = useSettledText(doc.templateText, doc.savedText);

  const read = useCallback(
    async (path: string): Promise<ReturnFolder> => readReturnFolder(path, shelf.current),
    [],
  );

  /** Reads the folder afresh, as its files now stand. */
  const refresh = useCallback(async (): Promise<void> => {
    const current = latestFolder.current;
    if (current === null) return;
    try {
      const fresh = await read(current.folder);
      if (latestFolder.current?.folder === fresh.folder) setFolder(fresh);
    } catch (failure) {
      setError(failureText(failure));
    }
  }, [read, setError]);

  // A save of one of the return's forms changes what the others read.
  const savedText = doc.savedText;
  useEffect(() => {
    if (openForm !== null) void refresh();
  }, [savedText, documentPath, openForm, refresh]);

  /** Opens `path` as the return folder, and in it the form `file` (else its first form). */
  async function openFolderAt(path: string, file = ""): Promise<void> {
    let opened: ReturnFolder;
    try {
      opened = await read(path);
    } catch (failure) {
      setError(failureText(failure));
      return;
    }
    setFolder(opened);
    latestFolder.current = opened;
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

  /** Adds a form to the return as a new file from its blank template, and opens it. */
  async function addForm(formId: string): Promise<void> {
    const current = latestFolder.current;
    if (current === null) return;
    if (current.forms.has(formId)) {
      await openReturnForm(formId);
      return;
    }
    const form = findForm(formId);
    const path = inFolder(current.folder, form.defaultFileName);
    await busyWhile(async () => {
      try {
        if ((await fileStatus(path)).exists) {
          setError(formInReturnText(form.defaultFileName, form.title));
          return;
        }
        const template = await shelf.current.get(formId);
        if (template === null) {
          setError(
            `The blank template of ${form.title} cannot be read from the OpenTaxSolver folder.`,
          );
          return;
        }
        await writeTextFile(path, template.text);
        const fresh = await read(current.folder);
        setFolder(fresh);
        latestFolder.current = fresh;
      } catch (failure) {
        setError(failureText(failure));
        return;
      }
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
      const added: string[] = [];
      try {
        for (const formId of formIds) {
          if (current.forms.has(formId)) continue;
          const form = findForm(formId);
          const path = inFolder(current.folder, form.defaultFileName);
          if ((await fileStatus(path)).exists) {
            setError(formInReturnText(form.defaultFileName, form.title));
            break;
          }
          const template = await shelf.current.get(formId);
          if (template === null) {
            setError(
              `The blank template of ${form.title} cannot be read from the OpenTaxSolver folder.`,
            );
            break;
          }
          await writeTextFile(path, template.text);
          added.push(form.title);
        }
      } catch (failure) {
        setError(failureText(failure));
      }
      const fresh = await read(current.folder).catch(() => null);
      if (fresh !== null && latestFolder.current?.folder === fresh.folder) {
        setFolder(fresh);
        latestFolder.current = fresh;
      }
      if (added.length > 0) setNotice(formsAddedNotice(added));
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
        setFolder(fresh);
        latestFolder.current = fresh;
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
      const filled: string[] = [];
      const without: string[] = [];
      const standings = states?.standings;
      try {
        for (const definition of inCatalogOrder(current.forms.keys())) {
          const form = current.forms.get(definition.id) as ReturnForm;
          if (form.resultsText === null || standings?.get(form.formId)?.kind !== "computed")
            continue;
          const formDataName = formPagesName(form.formId);
          if (formDataName === null) {
            without.push(definition.title);
            continue;
          }
          await fillForms({
            otsRoot,
            formDataName,
            resultsText: form.resultsText,
            roundToWholeDollars: roundsToWholeDollars(form.text),
            returnPath: form.path,
          });
          filled.push(definition.title);
        }
        setNotice(allFilledNotice(filled, without));
      } catch (failure) {
        setError(
          filledStoppedText(
            filled.length === 0 ? null : (filled[filled.length - 1] as string),
            failureText(failure),
          ),
        );
      }
      await refresh();
    });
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
        setFolder(outcome.folder);
        latestFolder.current = outcome.folder;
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
    const form = openForm;
    if (current === null || form === null) return;
    const failed = runFailure(result);
    const links = returnLinksInto(form, new Set(current.forms.keys()));
    const sources = sourceForms(current, (each) => (each === form ? text : each.text));
    let record: ReturnRecord = current.record;
    const last = formRecord(record, form).lastCarried;
    if (failed !== null) {
      record = withFormRecord(record, form.fileName, { lastCarried: last, failed });
    } else if (kept) {
      const own = sources.get(form.formId);
      if (own !== undefined) sources.set(form.formId, { ...own, resultsText: result.output_text });
      const run = runRecord(text, form.schema, links, sources);
      record = withFormRecord(record, form.fileName, { lastCarried: last, run });
      const forms = withResults(current, form, result);
      record = await carryOut({ ...current, record, forms }, form, text);
    } else {
      return;
    }
    try {
      await keepRecord(current.folder, record);
    } catch (failure) {
      setError(failureText(failure));
    }
    await refresh();
  }

  /** Carries a computed form's values into the other forms of the return that read them. */
  async function carryOut(
    current: ReturnFolder,
    from: ReturnForm,
    fromText: string,
  ): Promise<ReturnRecord> {
    const textOf = (each: ReturnForm) => (each.formId === from.formId ? fromText : each.text);
    let record = current.record;
    const targets = new Set(linksOutOf(from.formId).map((link) => link.to));
    // The filer's names go from the 1040 into every form.
    if (from.formId === "us-1040") for (const formId of current.forms.keys()) targets.add(formId);
    for (const form of current.forms.values()) {
      if (!targets.has(form.formId) || form.formId === from.formId) continue;
      const carrying = carryInto({ ...current, record }, form, form.text, textOf);
      if (carrying.text === form.text) continue;
      try {
        await writeTextFile(form.path, carrying.text);
      } catch (failure) {
        setError(failureText(failure));
        continue;
      }
      const last = formRecord(record, form);
      record = withFormRecord(record, form.fileName, {
        ...last,
        lastCarried: { ...last.lastCarried, ...carrying.carried },
      });
    }
    return record;
  }

  const states = useMemo(() => {
    if (folder === null) return null;
    const present = new Set(folder.forms.keys());
    const forms = new Map<string, FormState>();
    for (const form of folder.forms.values()) {
      const open = form === openForm;
      const text = open ? settledText : form.text;
      forms.set(form.formId, {
        formId: form.formId,
        text,
        resultsText: form.resultsText,
        resultsPath: "",
        schema: form.schema,
        blank: form.template !== null && text === form.template && form.resultsText === null,
        fileModified: form.fileModified,
        resultsModified: form.resultsModified,
        filledModified: form.filledModified,
        unsaved: open && doc.unsaved,
        record: folder.record.forms[form.fileName],
      });
    }
    const byId = folder.forms;
    const standings = formStandings(forms, (state) =>
      returnLinksInto(byId.get(state.formId) as ReturnForm, present),
    );
    return { forms, standings };
  }, [folder, openForm, settledText, doc.unsaved]);

  const lines: ReturnFormLine[] = useMemo(() => {
    if (folder === null || states === null) return [];
    return inCatalogOrder(folder.forms.keys()).map((definition) => {
      const form = folder.forms.get(definition.id) as ReturnForm;
      const standing = states.standings.get(definition.id) ?? { kind: "not-computed" };
      return {
        formId: definition.id,
        title: definition.title,
        fileName: form.fileName,
        standing,
        text: standingText(standing),
        filledOlder: filledOlder(states.forms.get(definition.id) as FormState),
        open: form === openForm,
        resultsText: form.resultsText,
      };
    });
  }, [folder, states, openForm]);

  // The checklist as one more source, whose values go in only when the filer accepts them.
  const checklist = useMemo(
    () => ({ formId: CHECKLIST, text: checklistText(answers), resultsText: null, resultsPath: "" }),
    [answers],
  );

  // How each linked field of the open form stands against its source.
  const carryMarks: ReadonlyMap<string, CarryMark> | null = useMemo(() => {
    if (folder === null || openForm === null) return null;
    const present = new Set(folder.forms.keys());
    const keys = openForm.schema?.keys ?? new Set<string>();
    const links = [...returnLinksInto(openForm, present), ...checklistLinks(openForm.formId, keys)];
    if (links.length === 0) return null;
    const sources = sourceForms(folder, (form) => (form === openForm ? settledText : form.text));
    sources.set(CHECKLIST, checklist);
    return carryValues(
      settledText,
      openForm.schema,
      links,
      sources,
      formRecord(folder.record, openForm).lastCarried,
      schemasOf(folder),
      false,
      blankValues(openForm),
    ).marks;
  }, [folder, openForm, settledText, checklist]);

  /** The checklist's values each form would take, as a carrying of them into its text. */
  const checklistCarry = useCallback(
    (current: ReturnFolder, form: ReturnForm, text: string, write: boolean) =>
      carryValues(
        text,
        form.schema,
        checklistLinks(form.formId, form.schema?.keys ?? new Set<string>()),
        new Map([[CHECKLIST, checklist]]),
        formRecord(current.record, form).lastCarried,
        new Map(),
        write,
        blankValues(form),
      ),
    [checklist],
  );

  // How many fields of the return the checklist's answers would fill now.
  const checklistDue = useMemo(() => {
    if (folder === null) return 0;
    let due = 0;
    for (const form of folder.forms.values()) {
      const text = form === openForm ? settledText : form.text;
      for (const mark of checklistCarry(folder, form, text, false).marks.values()) {
        if (mark.kind === "due") due += 1;
      }
    }
    return due;
  }, [folder, openForm, settledText, checklistCarry]);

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
    computingAll,
    chooseReturnFolder,
    newReturnFolder,
    openReturnFolder,
    openReturnForm,
    addForm,
    addForms,
    startFromLastYearFolder,
    fillOutAll,
    computeAll: runAll,
    afterRun,
    refresh,
  };
}

function withResults(
  current: ReturnFolder,
  form: ReturnForm,
  result: SolverRunResult,
): ReadonlyMap<string, ReturnForm> {
  const forms = new Map(current.forms);
  forms.set(form.formId, { ...form, resultsText: result.output_text, resultsModified: Date.now() });
  return forms;
}

/** The return folder's state and actions as the views receive them. */
export type ReturnFolderModel = ReturnType<typeof useReturnFolder>;
