import { useEffect, useEffectEvent, useRef, useState } from "react";

import { chooseFile, failureText, findFormFiles } from "../../bridge";
import { isBundledFolder, otsFolderProblem } from "../../catalog";
import { folderSetting } from "../user-path";

/** What choosing the OpenTaxSolver folder needs from the workspace. */
export interface FolderChoiceParts {
  otsRoot: string;
  home: string;
  changeFolder(otsRoot: string): Promise<void>;
  showError(text: string): void;
}

/**
 * How taking a folder went: taken as `folder`, or refused with the reason the banner shows; a
 * null reason when the same text is being checked already.
 */
export type FolderTake = { taken: true; folder: string } | { taken: false; problem: string | null };

/**
 * Taking a typed or chosen OpenTaxSolver folder. A folder that is plainly no OpenTaxSolver folder
 * gets one message saying so, instead of a failed template read and every form marked missing.
 * An action asked for while a folder is being taken runs once it is in place, on that folder.
 */
export function useFolderChoice<Parts extends FolderChoiceParts>(parts: Parts) {
  const { otsRoot, home, changeFolder, showError } = parts;
  // The text being checked, so that Enter and leaving the box do not take it twice.
  const checking = useRef<string | null>(null);
  // The folders being taken, and how many: actions wait for them.
  const taking = useRef<Promise<unknown>>(Promise.resolve());
  const pending = useRef(0);
  // Actions whose folder is in place: they run after the render that shows it, on its state.
  const queued = useRef<((parts: Parts) => void)[]>([]);
  const [readyCount, setReadyCount] = useState(0);
  const runQueued = useEffectEvent(() => {
    const actions = queued.current;
    queued.current = [];
    for (const action of actions) action(parts);
  });
  useEffect(() => {
    if (readyCount > 0) runQueued();
  }, [readyCount]);

  async function check(folder: string): Promise<FolderTake> {
    if (checking.current === folder) return { taken: false, problem: null };
    if (!isBundledFolder(folder)) {
      checking.current = folder;
      const problem = await otsFolderProblem(folder, findFormFiles).finally(() => {
        checking.current = null;
      });
      if (problem !== null) {
        showError(problem);
        return { taken: false, problem };
      }
    }
    await changeFolder(folder);
    return { taken: true, folder };
  }

  /** Checks a folder ("~" read as the home folder) and takes it. */
  function takeFolder(text: string): Promise<FolderTake> {
    pending.current += 1;
    const take = check(folderSetting(text, home)).finally(() => {
      pending.current -= 1;
    });
    taking.current = Promise.allSettled([taking.current, take]);
    return take;
  }

  /** Runs `action` at once, or once the folders being taken are in place. */
  function afterFolder(action: (parts: Parts) => void): void {
    if (pending.current === 0) {
      action(parts);
      return;
    }
    void taking.current.then(() => {
      queued.current.push(action);
      setReadyCount((count) => count + 1);
    });
  }

  /** The system's folder chooser, starting at the chosen folder (else home); null: cancelled. */
  async function browseFolder(): Promise<FolderTake | null> {
    let chosen: string | null;
    try {
      chosen = await chooseFile("folder", isBundledFolder(otsRoot) ? home : otsRoot.trim());
    } catch (failure) {
      showError(failureText(failure));
      return null;
    }
    return chosen === null ? null : takeFolder(chosen);
  }

  return { takeFolder, afterFolder, browseFolder };
}

/** Taking a folder, as the folder box and the first-steps panel use it. */
export type FolderChoice<Parts extends FolderChoiceParts = FolderChoiceParts> = ReturnType<
  typeof useFolderChoice<Parts>
>;
