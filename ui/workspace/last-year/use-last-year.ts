import { useEffect, useEffectEvent, useMemo, useRef, useState } from "react";

import { chooseFile, failureText, readTextFile } from "../../bridge";
import { findForm } from "../../catalog";
import {
  carryOver,
  leftKeys,
  readLastYear,
  shownNotice,
  startedNotice,
  unreadableMessage,
  type LastYearValues,
} from "../../last-year";
import { loadLastYearFile, saveLastYearFile, type KeyValueStore } from "../../storage";
import { formSchema } from "../../template";
import { fileName } from "../file-paths";
import type { DocumentState } from "../use-document";
import type { FolderAndForm } from "../use-folder-and-form";
import type { Status } from "../use-status";

/** Last year's return as shown beside the open one. */
interface ShownLastYear {
  path: string;
  values: LastYearValues;
  /** The keys carried when the open return was started from it; empty otherwise. */
  carried: readonly string[];
}

/** What last year's return needs from the rest of the workspace. */
export interface LastYearParts {
  store: KeyValueStore;
  doc: DocumentState;
  folder: FolderAndForm;
  status: Status;
  /** Asks about unsaved changes and loads a form's blank template; true when it is in place. */
  loadBlankTemplate(form: ReturnType<typeof findForm>): Promise<boolean>;
  /** Shows the Fields view, where the new return's carried values stand. */
  showFields(): void;
}

/**
 * Last year's return beside the open one: starting a new return from it, naming it for an open
 * return, and remembering it per document file so it comes back with the file.
 */
export function useLastYear({
  store,
  doc,
  folder,
  status,
  loadBlankTemplate,
  showFields,
}: LastYearParts) {
  const [shown, setShown] = useState<ShownLastYear | null>(null);
  // Why the remembered return is not shown; cleared with the next document.
  const [problem, setProblem] = useState("");
  // The document (by its count of loads) that `shown` belongs to.
  const owner = useRef(-1);
  // Last year's return for the document about to be put in place by a start from it.
  const pending = useRef<ShownLastYear | null>(null);
  const { setError, setNotice, setWarning, busyWhile } = status;
  const { textLoads, documentPath } = doc;

  async function readRemembered(path: string, loads: number): Promise<void> {
    try {
      const { content } = await readTextFile(path);
      const reading = readLastYear(
        content,
        fileName(path),
        findForm(folder.latest.current.selectedFormId),
      );
      if (owner.current !== loads) return;
      if ("error" in reading) setProblem(unreadableMessage(path, reading.error));
      else setShown({ path, values: reading.values, carried: [] });
    } catch (failure) {
      if (owner.current === loads) setProblem(unreadableMessage(path, failureText(failure)));
    }
  }

  // A new document drops the last year of the one before and brings back its own; a document that
  // keeps its last year and gets a file (its first save) remembers it under that file.
  const onDocument = useEffectEvent(() => {
    if (owner.current !== textLoads) {
      owner.current = textLoads;
      setProblem("");
      setShown(pending.current);
      const started = pending.current;
      pending.current = null;
      if (started === null && documentPath !== null) {
        const remembered = loadLastYearFile(store, documentPath);
        if (remembered !== null) void readRemembered(remembered, textLoads);
      }
      return;
    }
    if (shown !== null && documentPath !== null) saveLastYearFile(store, documentPath, shown.path);
  });
  useEffect(() => onDocument(), [textLoads, documentPath]);

  async function chooseReturn(): Promise<{ path: string; content: string } | null> {
    try {
      const path = await chooseFile("open", shown?.path ?? doc.latest.current.documentPath ?? "");
      if (path === null) return null;
      return { path, content: (await readTextFile(path)).content };
    } catch (failure) {
      setError(failureText(failure));
      return null;
    }
  }

  /** Chooses last year's return and starts a new return of its form from it. */
  async function startFromLastYear(): Promise<void> {
    await busyWhile(async () => {
      const chosen = await chooseReturn();
      if (chosen === null) return;
      const name = fileName(chosen.path);
      const reading = readLastYear(chosen.content, name, null);
      if ("error" in reading) {
        setError(reading.error);
        return;
      }
      const start: ShownLastYear = { path: chosen.path, values: reading.values, carried: [] };
      pending.current = start;
      if (!(await loadBlankTemplate(reading.form))) {
        pending.current = null;
        return;
      }
      // The blank template is the saved state; what is carried is an unsaved change on top.
      let carried: string[] = [];
      doc.editText((template) => {
        const result = carryOver(template, formSchema(template), reading.form.id, reading.values);
        carried = result.carried;
        return result.text;
      });
      const withCarried = { ...start, carried };
      if (pending.current === start) pending.current = withCarried;
      else setShown((current) => (current === start ? withCarried : current));
      if (reading.warning !== "") setWarning(reading.warning);
      setNotice(startedNotice(name, reading.form, carried.length));
      showFields();
    });
  }

  /** Chooses last year's return of the open return's form, to show its values beside the fields. */
  async function chooseLastYear(): Promise<void> {
    await busyWhile(async () => {
      const chosen = await chooseReturn();
      if (chosen === null) return;
      const name = fileName(chosen.path);
      const reading = readLastYear(
        chosen.content,
        name,
        findForm(folder.latest.current.selectedFormId),
      );
      if ("error" in reading) {
        setError(reading.error);
        return;
      }
      setProblem("");
      setShown({ path: chosen.path, values: reading.values, carried: [] });
      const path = doc.latest.current.documentPath;
      if (path !== null) saveLastYearFile(store, path, chosen.path);
      if (reading.warning !== "") setWarning(reading.warning);
      setNotice(shownNotice(name));
    });
  }

  /** Stops showing last year's values beside the open return, and forgets them for its file. */
  function hideLastYear(): void {
    setShown(null);
    setProblem("");
    const path = doc.latest.current.documentPath;
    if (path !== null) saveLastYearFile(store, path, null);
  }

  const { schema } = folder;
  const left = useMemo(
    () => (shown === null || schema === null ? [] : leftKeys(shown.values, schema)),
    [shown, schema],
  );

  return {
    /** Last year's file, or null when none is shown. */
    path: shown?.path ?? null,
    values: shown?.values ?? null,
    carried: shown?.carried ?? [],
    left,
    problem,
    startFromLastYear: () => void startFromLastYear(),
    chooseLastYear: () => void chooseLastYear(),
    hideLastYear,
  };
}

/** Last year's return as the views receive it. */
export type LastYearModel = ReturnType<typeof useLastYear>;
