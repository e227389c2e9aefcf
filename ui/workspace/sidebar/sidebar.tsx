import {
  Calculator,
  CircleStop,
  FileInput,
  FileOutput,
  History,
  Play,
  RefreshCw,
  Save,
} from "lucide-react";
import { useId, type ReactNode } from "react";

import {
  FORM_CATALOG,
  formsInCategory,
  type FormCategory,
  type FormDefinition,
} from "../../catalog";
import { FolderBox } from "./folder-box";
import { ActionButton, PathBox, TextBox } from "./sidebar-controls";
import type { FolderChoice } from "./use-folder-choice";
import type { WorkspaceModel } from "../use-workspace";
import "./sidebar.css";

const CATEGORIES: readonly FormCategory[] = ["Federal", "State"];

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
  returnPanel = null,
}: {
  model: WorkspaceModel;
  choice: FolderChoice<WorkspaceModel>;
  /** The return folder's forms, under the file actions. */
  returnPanel?: ReactNode;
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

      {returnPanel !== null && (
        <>
          <hr className="divider" />
          {returnPanel}
        </>
      )}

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
