import { ExternalLink } from "lucide-react";
import { useState, type FocusEvent } from "react";

import { BrowseButton, TextBox } from "./sidebar-controls";
import type { FolderChoice, FolderTake } from "./use-folder-choice";
import type { WorkspaceModel } from "../use-workspace";
import { folderRefusedText } from "../workspace-text";

/** Where OpenTaxSolver itself comes from; the bundled copy's stand-in computes no tax. */
const OPENTAXSOLVER_HOME = "https://opentaxsolver.sourceforge.net/";

/**
 * The folder box shows the folder in use, or the text being typed. A new folder counts once it is
 * typed, on Enter or when the box is left, or chosen with Browse. A refused text stays in the box
 * marked as refused, saying which folder stays in use, until it is edited or the box is left.
 */
export function FolderBox({
  model,
  choice,
}: {
  model: WorkspaceModel;
  choice: FolderChoice<WorkspaceModel>;
}) {
  const [draft, setDraft] = useState<string | null>(null);
  const [refused, setRefused] = useState<string | null>(null);
  const settle = (text: string, take: FolderTake | null) => {
    if (take?.taken === true) {
      setDraft(null);
      setRefused(null);
    } else if (take?.problem != null) {
      setRefused(text);
    }
  };
  const commit = () => {
    if (draft === null) return;
    if (draft === model.otsRoot) {
      setDraft(null);
      return;
    }
    const text = draft;
    void choice.takeFolder(text).then((take) => settle(text, take));
  };
  const leave = (event: FocusEvent<HTMLInputElement>) => {
    if (draft !== null && draft === refused) {
      setDraft(null);
      setRefused(null);
      return;
    }
    const next = event.relatedTarget;
    if (draft === null || !(next instanceof HTMLButtonElement)) {
      commit();
      return;
    }
    // A button is being pressed. Taking the folder now could disable or move it before the press
    // ends, and the click would be lost: the folder is taken as the click arrives (or as the
    // button is left unclicked), and the button's action waits for it.
    const take = () => {
      next.removeEventListener("click", take);
      next.removeEventListener("focusout", take);
      commit();
    };
    next.addEventListener("click", take);
    next.addEventListener("focusout", take);
  };
  const browse = () =>
    choice.afterFolder(() => {
      void choice.browseFolder().then((take) => {
        if (take?.taken === true) settle("", take);
      });
    });
  const shownRefused = draft !== null && draft === refused;
  return (
    <TextBox
      label="OpenTaxSolver folder"
      value={draft ?? model.otsRoot}
      onChange={(text) => {
        setDraft(text);
        setRefused(null);
      }}
      onBlur={leave}
      onEnter={commit}
      problem={shownRefused ? folderRefusedText(model.otsRoot) : undefined}
      beside={
        <BrowseButton
          label="Browse for the OpenTaxSolver folder"
          tip="Choose the OpenTaxSolver folder"
          disabled={model.busy}
          onClick={browse}
        />
      }
      note="Use __bundled__ for the bundled OpenTaxSolver copy."
      after={
        <a
          className="field-stack__link"
          href={OPENTAXSOLVER_HOME}
          target="_blank"
          rel="noopener noreferrer"
        >
          Get OpenTaxSolver
          <ExternalLink size={13} strokeWidth={2} aria-hidden="true" />
        </a>
      }
    />
  );
}
