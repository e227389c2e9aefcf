import {
  Calculator,
  CircleStop,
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
import { useId, useState, type ReactNode } from "react";

import { FORM_CATALOG, formsInCategory, type FormCategory, type FormDefinition } from "../catalog";
import type { FolderChoice } from "./use-folder-choice";
import type { WorkspaceModel } from "./use-workspace";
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
  onBlur?(): void;
  onEnter?(): void;
  /** Shown under the note, such as a link. */
  after?: ReactNode;
}

/** A captioned one-line box of the sidebar, spell checking off. */
function TextBox(props: TextBoxProps) {
  const { label, value, onChange, note, beside, onBlur, onEnter, after } = props;
  const id = useId();
  const box = (
    <input
      id={id}
      type="text"
      value={value}
      spellCheck={false}
      autoComplete="off"
      aria-describedby={note === undefined ? undefined : `${id}-note`}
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
      title={shortcut === undefined ? undefined : `${label} (${shortcut})`}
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
      title={shortcut === undefined ? tip : `${tip} (${shortcut})`}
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
 * The folder box: a new folder counts once it is typed, on Enter or when the box is left, or
 * chosen with Browse. A folder that will not serve stays in the box, with the banner saying why.
 */
function FolderBox({ model, choice }: { model: WorkspaceModel; choice: FolderChoice }) {
  const [draft, setDraft] = useState<string | null>(null);
  const commit = () => {
    if (draft === null) return;
    if (draft === model.otsRoot) {
      setDraft(null);
      return;
    }
    void choice.takeFolder(draft).then((taken) => {
      if (taken) setDraft(null);
    });
  };
  const browse = () =>
    void choice.browseFolder().then((taken) => {
      if (taken) setDraft(null);
    });
  return (
    <TextBox
      label="OpenTaxSolver folder"
      value={draft ?? model.otsRoot}
      onChange={setDraft}
      onBlur={commit}
      onEnter={commit}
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
function FormList({ model }: { model: WorkspaceModel }) {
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
        onChange={(event) => model.selectForm(event.target.value)}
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
export function Sidebar({ model, choice }: { model: WorkspaceModel; choice: FolderChoice }) {
  const { busy } = model;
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

      <FormList model={model} />

      <ActionButton
        icon={RefreshCw}
        label="Blank template"
        disabled={busy}
        onClick={model.loadBlankTemplate}
      />
      <ActionButton
        icon={History}
        label="Start from last year's return"
        disabled={busy}
        onClick={model.lastYear.startFromLastYear}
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
        onBrowse={model.browseLoadPath}
      />
      <ActionButton
        icon={FileInput}
        label="Load file"
        disabled={busy || model.loadPath.length === 0}
        onClick={model.loadFile}
      />

      <PathBox
        label="Save path"
        value={model.savePath}
        onChange={model.setSavePath}
        browseLabel="Browse for a place to save"
        browseTip="Choose a place and save there"
        busy={busy}
        onBrowse={model.browseSavePath}
      />
      <ActionButton
        icon={Save}
        label="Save file"
        disabled={busy || model.savePath.length === 0}
        onClick={model.saveFile}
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
          onClick={model.computeTax}
          primary
        />
        {/* While a solver or the PDF tool runs, the window stays live and the run can be ended. */}
        {model.runUnderWay && (
          <ActionButton
            icon={CircleStop}
            label="Cancel"
            disabled={false}
            onClick={model.cancelRun}
          />
        )}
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
