import { useRef } from "react";

import { chooseFile, failureText, findFormFiles } from "../bridge";
import { isBundledFolder, otsFolderProblem } from "../catalog";

/** What choosing the OpenTaxSolver folder needs from the workspace. */
export interface FolderChoiceParts {
  otsRoot: string;
  home: string;
  changeFolder(otsRoot: string): void;
  showError(text: string): void;
}

/**
 * Taking a typed or chosen OpenTaxSolver folder. A folder that is plainly no OpenTaxSolver folder
 * gets one message saying so, instead of a failed template read and every form marked missing.
 */
export function useFolderChoice({ otsRoot, home, changeFolder, showError }: FolderChoiceParts) {
  // The text being checked, so that Enter and leaving the box do not take it twice.
  const checking = useRef<string | null>(null);

  /** Checks a folder and takes it; false when it will not serve and the banner says why. */
  async function takeFolder(text: string): Promise<boolean> {
    if (checking.current === text) return false;
    if (!isBundledFolder(text)) {
      checking.current = text;
      const problem = await otsFolderProblem(text, findFormFiles).finally(() => {
        checking.current = null;
      });
      if (problem !== null) {
        showError(problem);
        return false;
      }
    }
    changeFolder(text);
    return true;
  }

  /** The system's folder chooser, starting at the chosen folder (else home); true when taken. */
  async function browseFolder(): Promise<boolean> {
    let chosen: string | null;
    try {
      chosen = await chooseFile("folder", isBundledFolder(otsRoot) ? home : otsRoot.trim());
    } catch (failure) {
      showError(failureText(failure));
      return false;
    }
    return chosen !== null && (await takeFolder(chosen));
  }

  return { takeFolder, browseFolder };
}

/** Taking a folder, as the folder box and the first-steps panel use it. */
export type FolderChoice = ReturnType<typeof useFolderChoice>;
