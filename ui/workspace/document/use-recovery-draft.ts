import { useEffect, useEffectEvent, useRef } from "react";

import { failureText, listDrafts, readDraft, removeDraft, writeDraft } from "../../bridge";
import { documentName } from "../file-paths";
import { draftSchedule, type DraftSchedule } from "./draft-schedule";
import {
  PAGE_RELOADED_NOTICE,
  PAGE_RESTORED_NOTICE,
  draftNotKeptWarning,
  draftRestoredNotice,
} from "./recovery-text";
import type { DocumentState } from "../use-document";
import type { Question, QuestionAnswer } from "./use-question";
import type { Status } from "../use-status";

/** How far the draft may fall behind the typing; the write itself takes a few milliseconds. */
const DRAFT_DELAY_MS = 500;

/** What keeping the unsaved text as a recovery draft needs from the rest of the workspace. */
export interface RecoveryDraftParts {
  doc: DocumentState;
  status: Status;
  ask(question: Question): Promise<QuestionAnswer>;
  /** Puts a draft's text in place as an unsaved change over its return; true when it is. */
  restoreText(path: string | null, content: string): Promise<boolean>;
}

/**
 * Keeps the document's unsaved text as this window's recovery draft, a moment behind the typing
 * and at once when the page is hidden; removes it once the changes are saved, discarded or taken
 * back. At start, takes back this window's own draft (its page was loaded again) and offers the
 * drafts that a program that closed unexpectedly left.
 */
export function useRecoveryDraft({ doc, status, ask, restoreText }: RecoveryDraftParts) {
  // This window's draft, once one is written; drafts are written and removed one at a time.
  const own = useRef<string | null>(null);
  const queue = useRef<Promise<unknown>>(Promise.resolve());
  const failing = useRef(false);

  function enqueue(step: () => Promise<void>): Promise<void> {
    const next = queue.current.then(step, step);
    queue.current = next.catch(() => undefined);
    return next;
  }

  function write(path: string | null, text: string): Promise<void> {
    return enqueue(async () => {
      try {
        own.current = await writeDraft(path, text);
        failing.current = false;
      } catch (failure) {
        // Said once, not at every keystroke; the next write tries again.
        if (!failing.current) status.setWarning(draftNotKeptWarning(failureText(failure)));
        failing.current = true;
      }
    });
  }

  function removeOwn(): Promise<void> {
    return enqueue(async () => {
      const id = own.current;
      if (id === null) return;
      own.current = null;
      await removeDraft(id).catch(() => undefined);
    });
  }

  const schedule = useRef<DraftSchedule | null>(null);
  // The document as it stands when the timer fires.
  const writeLatest = useEffectEvent(() => {
    const { templateText, savedText, documentPath } = doc.latest.current;
    if (templateText !== savedText) void write(documentPath, templateText);
  });
  useEffect(() => {
    const made = draftSchedule(() => writeLatest(), DRAFT_DELAY_MS);
    schedule.current = made;
    // The page may not come back from being hidden: the system may end it, or the window close.
    const flush = () => made.flush();
    const hidden = () => {
      if (document.visibilityState === "hidden") made.flush();
    };
    window.addEventListener("pagehide", flush);
    document.addEventListener("visibilitychange", hidden);
    return () => {
      made.flush();
      window.removeEventListener("pagehide", flush);
      document.removeEventListener("visibilitychange", hidden);
    };
  }, []);

  const onTextChange = useEffectEvent((unsaved: boolean) => {
    if (unsaved) {
      schedule.current?.changed();
    } else {
      schedule.current?.cancel();
      void removeOwn();
    }
  });
  const { unsaved, templateText, documentPath } = doc;
  useEffect(() => {
    onTextChange(unsaved);
  }, [unsaved, templateText, documentPath]);

  /** The changes were settled (saved or discarded) just before the window closes: no draft stays. */
  async function settle(): Promise<void> {
    schedule.current?.cancel();
    await removeOwn();
  }

  /**
   * Takes back this window's own draft when its page was loaded again, then offers each draft
   * that a program that closed unexpectedly left.
   */
  async function offer(pageRestarted: boolean): Promise<void> {
    let drafts;
    try {
      drafts = await listDrafts();
    } catch {
      // Without a window (a plain browser) there are no drafts.
      return;
    }
    const mine = drafts.find((draft) => draft.own);
    if (mine !== undefined) {
      // Taken as this window's own only once restored: the file's text, put in place first, has
      // no unsaved changes and would remove the draft.
      const draft = await readDraft(mine.id).catch(() => null);
      if (draft !== null && (await restoreText(draft.document_path, draft.content))) {
        status.setNotice(PAGE_RESTORED_NOTICE);
      }
      own.current = mine.id;
    } else if (pageRestarted) {
      status.setNotice(PAGE_RELOADED_NOTICE);
    }
    for (const left of drafts.filter((draft) => !draft.own)) {
      const name = documentName(left.document_path);
      const reply = await ask({ kind: "restore-draft", name });
      if (reply === "discard") {
        await removeDraft(left.id).catch(() => undefined);
      } else if (reply === "restore") {
        const draft = await readDraft(left.id).catch((failure: unknown) => {
          status.setError(failureText(failure));
          return null;
        });
        if (draft === null || !(await restoreText(draft.document_path, draft.content))) continue;
        // This window's own draft holds the changes now, before the one left behind goes.
        schedule.current?.cancel();
        await write(draft.document_path, draft.content);
        if (own.current !== null) await removeDraft(left.id).catch(() => undefined);
        status.setNotice(draftRestoredNotice(name));
      }
      // Cancel leaves the draft for the next start.
    }
  }

  return { offer, settle };
}
