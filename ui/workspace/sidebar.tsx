import {
  Calculator,
  ExternalLink,
  FileInput,
  FileOutput,
  FolderOpen,
  History,
  Play,
  RefreshCw,
  Save,
  type LucideIcon,
} from "lucide-react";
import { useId, useState, type FocusEvent, type ReactNode } from "react";

import { FORM_CATALOG, formsInCategory, type FormCategory, type FormDefinition } from "../catalog";
import type { FolderChoice, FolderTake } from "./use-folder-choice";
import type { WorkspaceModel } from "./use-workspace";
import { folderRefusedText } from "./workspace-text";
import "./sidebar.css";

const CATEGORIES: readonly FormCategory[] = ["Federal", "State"];

/** Where OpenTaxSolver itself comes from; the bundled copy's stand-in computes no tax. */
const OPENTAXSOLVER_HOME = "https://opentaxsolver.sourceforge.net/";

interface TextBoxProps {
  label: string;
  value: string;
  onChange(value: string): void;
  note?: string;
  /** A control beside the box, such as its Browse button. */
  beside?: ReactNode;
  onBlur?(event: FocusEvent<HTMLInputElement>): void;
  onEnter?(): void;
  /** Why the box's text is refused; the box is marked invalid while it is given. */
  problem?: string;
  /** Shown under the note, such as a link. */
  after?: ReactNode;
}

/** A captioned one-line box of the sidebar, spell checking off. */
function TextBox(props: TextBoxProps) {
  const { label, value, onChange, note, beside, onBlur, onEnter, problem, after } = props;
  const id = useId();
  const described = [
    problem === undefined ? "" : `${id}-problem`,
    note === undefined ? "" : `${id}-note`,
  ]
    .filter((part) => part !== "")
    .join(" ");
  const box = (
    <input
      id={id}
      type="text"
      value={value}
      spellCheck={false}
      autoComplete="off"
      aria-invalid={problem === undefined ? undefined : true}
      aria-errormessage={problem === undefined ? undefined : `${id}-problem`}
      aria-describedby={described === "" ? undefined : described}
      onChange={(event) => onChange(event.target.value)}
      onBlur={onBlur}
      onKeyDown={(event) => {
        if (event.key === "Enter") onEnter?.();
      }}
    />
  );
  return (
    <div className="field-stack">
      <label htmlFor={id}>{label}</label>
      {beside === undefined ? (
        box
      ) : (
        <div className="field-stack__row">
          {box}
          {beside}
        </div>
      )}
      {problem !== undefined && (
        <p id={`${id}-problem`} className="field-stack__problem">
          {problem}
        </p>
      )}
      {note !== undefined && (
        <p id={`${id}-note`} className="field-stack__note">
          {note}
        </p>
      )}
      {after}
    </div>
  );
}

interface ActionButtonProps {
  icon: LucideIcon;
  label: string;
  disabled: boolean;
  onClick(): void;
  primary?: boolean;
  /** The key that does the same, as the tooltip names it ("Ctrl+S"). */
  shortcut?: string;
}

/** The shortcut in the form assistive technology reads ("Control+S"). */
function keyShortcut(shortcut: string | undefined): string | undefined {
  return shortcut?.replace("Ctrl+", "Control+");
}

/** One of the sidebar's four action buttons, its icon before its text. */
function ActionButton({
  icon: Icon,
  label,
  disabled,
  onClick,
  primary = false,
  shortcut,
}: ActionButtonProps) {
  return (
    <button
      type="button"
      className={`button ${primary ? "button--primary" : "button--secondary"}`}
      disabled={disabled}
      data-tip={shortcut === undefined ? undefined : `${label} (${shortcut})`}
      aria-keyshortcuts={keyShortcut(shortcut)}
      onClick={onClick}
    >
      <Icon size={17} strokeWidth={2} aria-hidden="true" />
      {label}
    </button>
  );
}

interface PathBoxProps {
  label: string;
  value: string;
  onChange(value: string): void;
  browseLabel: string;
  browseTip: string;
  shortcut?: string;
  busy: boolean;
  onBrowse(): void;
}

/** A path box with the Browse button that chooses a file and acts on it. */
function PathBox(props: PathBoxProps) {
  const { label, value, onChange, browseLabel, browseTip, shortcut, busy, onBrowse } = props;
  return (
    <TextBox
      label={label}
      value={value}
      onChange={onChange}
      beside={
        <BrowseButton
          label={browseLabel}
          tip={browseTip}
          shortcut={shortcut}
          disabled={busy}
          onClick={onBrowse}
        />
      }
    />
  );
}

/** A button that opens the desktop's chooser for the box beside it. */
function BrowseButton({
  label,
  tip,
  shortcut,
  disabled,
  onClick,
}: {
  label: string;
  tip: string;
  shortcut?: string;
  disabled: boolean;
  onClick(): void;
}) {
  return (
    <button
      type="button"
      className="button button--secondary browse-button"
      aria-label={label}
      data-tip={shortcut === undefined ? tip : `${tip} (${shortcut})`}
      aria-keyshortcuts={keyShortcut(shortcut)}
      disabled={disabled}
      onClick={onClick}
    >
      <FolderOpen size={17} strokeWidth={2} aria-hidden="true" />
      Browse
    </button>
  );
}

/**
 * The folder box shows the folder in use, or the text being typed. A new folder counts once it is
 * typed, on Enter or when the box is left, or chosen with Browse. A refused text stays in the box
 * marked as refused, saying which folder stays in use, until it is edited or the box is left.
 */
function FolderBox({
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

/** The Form list; forms the chosen folder lacks are marked and cannot be chosen. */
function FormList({
  model,
  choice,
}: {
  model: WorkspaceModel;
  choice: FolderChoice<WorkspaceModel>;
}) {
  const id = useId();
  const missing = (form: FormDefinition) => {
    const found = model.availability?.get(form.id);
    return found !== undefined && !found.available && form.id !== model.form.id ? found : null;
  };
  const unavailable = FORM_CATALOG.filter((form) => missing(form) !== null);
  // A folder with none of the forms is the wrong folder, which one line says better than a list.
  const none =
    model.availability !== null &&
    FORM_CATALOG.every((form) => model.availability?.get(form.id)?.available === false);
  return (
    <div className="field-stack">
      <label htmlFor={id}>Form</label>
      <select
        id={id}
        value={model.form.id}
        aria-describedby={unavailable.length > 0 ? `${id}-note` : undefined}
        onChange={(event) => {
          const id = event.target.value;
          choice.afterFolder((latest) => latest.selectForm(id));
        }}
      >
        {CATEGORIES.map((category) => (
          <optgroup key={category} label={category}>
            {formsInCategory(category).map((form) => {
              const reason = missing(form)?.reason;
              return (
                <option
                  key={form.id}
                  value={form.id}
                  disabled={reason !== undefined}
                  title={reason}
                >
                  {reason === undefined ? form.title : `${form.title} (not in this folder)`}
                </option>
              );
            })}
          </optgroup>
        ))}
      </select>
      {unavailable.length > 0 && (
        <p id={`${id}-note`} className="field-stack__note">
          {none
            ? "This folder holds none of the forms: choose the OpenTaxSolver folder above."
            : `Not in this OpenTaxSolver folder: ${unavailable.map((form) => form.title).join(", ")}.`}
        </p>
      )}
    </div>
  );
}

/** Settings, file actions and the solver action. */
export function Sidebar({
  model,
  choice,
}: {
  model: WorkspaceModel;
  choice: FolderChoice<WorkspaceModel>;
}) {
  const { busy } = model;
  // An action clicked while a folder typed just before is being taken runs on that folder.
  const act = (action: (latest: WorkspaceModel) => void) => () => choice.afterFolder(action);
  return (
    <aside className="sidebar">
      <div className="brand-block">
        <Calculator className="icon--accent" size={30} strokeWidth={2} aria-hidden="true" />
        <div>
          <h1>Quillix</h1>
          <p className="brand-block__subtitle">2025 tax prep</p>
        </div>
      </div>

      <FolderBox model={model} choice={choice} />

      <FormList model={model} choice={choice} />

      <ActionButton
        icon={RefreshCw}
        label="Blank template"
        disabled={busy}
        onClick={act((latest) => latest.loadBlankTemplate())}
      />
      <ActionButton
        icon={History}
        label="Start from last year's return"
        disabled={busy}
        onClick={act((latest) => latest.lastYear.startFromLastYear())}
      />

      <hr className="divider" />

      <PathBox
        label="Load path"
        value={model.loadPath}
        onChange={model.setLoadPath}
        browseLabel="Browse for a file to load"
        browseTip="Choose a file and load it"
        shortcut="Ctrl+O"
        busy={busy}
        onBrowse={act((latest) => latest.browseLoadPath())}
      />
      <ActionButton
        icon={FileInput}
        label="Load file"
        disabled={busy || model.loadPath.length === 0}
        onClick={act((latest) => latest.loadFile())}
      />

      <PathBox
        label="Save path"
        value={model.savePath}
        onChange={model.setSavePath}
        browseLabel="Browse for a place to save"
        browseTip="Choose a place and save there"
        busy={busy}
        onBrowse={act((latest) => latest.browseSavePath())}
      />
      <ActionButton
        icon={Save}
        label="Save file"
        disabled={busy || model.savePath.length === 0}
        onClick={act((latest) => latest.saveFile())}
        shortcut="Ctrl+S"
      />

      <hr className="divider" />

      {/* Stays in sight at the foot of a short window while the settings above scroll. */}
      <div className="sidebar__run">
        <TextBox
          label="Solver input name"
          value={model.inputFileName}
          onChange={model.setInputFileName}
        />
        <ActionButton
          icon={Play}
          label="Compute tax"
          disabled={busy || model.templateText.length === 0}
          onClick={act((latest) => latest.computeTax())}
          primary
        />
      </div>

      <p className="sidebar-note">
        <FileOutput className="icon--accent" size={18} strokeWidth={2} aria-hidden="true" />
        <span>
          Wizard answers are saved on this device. Verify final returns against IRS and state
          instructions before filing.
        </span>
      </p>
    </aside>
  );
}
