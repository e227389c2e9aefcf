import {
  FileText,
  FolderOpen,
  FolderPlus,
  History,
  ListChecks,
  Package,
  Printer,
} from "lucide-react";
import { useId } from "react";

import { FORM_CATALOG } from "../../catalog";
import { planText, plannedForms } from "../../tax-return";
import type { WizardAnswers } from "../../wizard";
import { fileName } from "../file-paths";
import { checklistDueText } from "./return-texts";
import type { ReturnFolderModel } from "./use-return-folder";
import "./return-panel.css";

/** The return folder in the sidebar: its forms, where each stands, "Add form" and "Compute all". */
export function ThisReturnPanel({
  model,
  busy,
  answers,
  onPrintPackets,
}: {
  model: ReturnFolderModel;
  busy: boolean;
  /** The filing checklist's answers, which name the forms the return needs. */
  answers: WizardAnswers;
  /** Prints the return's packets through the system's print dialog. */
  onPrintPackets(): void;
}) {
  const headingId = useId();
  const addId = useId();
  const present = new Set(model.lines.map((line) => line.formId));
  const addable = FORM_CATALOG.filter((form) => !present.has(form.id));
  const missing = plannedForms(answers).filter((form) => !present.has(form.formId));
  const plan = missing.length === 0 ? null : planText(missing);
  return (
    <section className="return-panel" aria-labelledby={headingId}>
      <h2 id={headingId} className="return-panel__heading">
        This return
      </h2>
      {model.folder === null ? (
        <p className="field-stack__note">
          Keep the year&apos;s forms in one folder: Quillix carries the figures from one form into
          the next and computes them in order.
        </p>
      ) : (
        <>
          <p className="return-panel__folder" data-tip={model.folder}>
            {fileName(model.folder) || model.folder}
          </p>
          {model.lines.length > 0 && (
            <ul className="return-forms" aria-label="The return's forms">
              {model.lines.map((line) => (
                <li key={line.formId}>
                  <button
                    type="button"
                    className="return-form"
                    aria-current={line.open ? "true" : undefined}
                    disabled={busy}
                    onClick={() => void model.openReturnForm(line.formId)}
                  >
                    <span className="return-form__title">{line.title}</span>
                    <span
                      className={`return-form__standing return-form__standing--${line.standing.kind}`}
                    >
                      {line.text}
                    </span>
                    {line.filledOlder && (
                      <span className="return-form__filled">
                        Filled forms older than its results
                      </span>
                    )}
                  </button>
                </li>
              ))}
            </ul>
          )}
          {plan !== null && (
            <p className="return-panel__plan">
              <span>{`${plan.text}.`}</span>
              <button
                type="button"
                className="text-button"
                disabled={busy}
                onClick={() => void model.addForms(missing.map((form) => form.formId))}
              >
                {plan.button}
              </button>
            </p>
          )}
          {model.checklistDue > 0 && (
            <p className="return-panel__plan">
              <span>{checklistDueText(model.checklistDue)}</span>
              <button
                type="button"
                className="text-button"
                disabled={busy}
                onClick={() => void model.fillFromChecklist()}
              >
                Fill them in
              </button>
            </p>
          )}
          <div className="field-stack">
            <label htmlFor={addId}>Add form</label>
            <select
              id={addId}
              value=""
              disabled={busy || addable.length === 0}
              onChange={(event) => {
                if (event.target.value !== "") void model.addForm(event.target.value);
              }}
            >
              <option value="">Choose a form to add…</option>
              {addable.map((form) => (
                <option key={form.id} value={form.id}>
                  {form.title}
                </option>
              ))}
            </select>
          </div>
          <button
            type="button"
            className="button button--secondary"
            disabled={busy}
            onClick={() => void model.startFromLastYearFolder()}
          >
            <History size={17} strokeWidth={2} aria-hidden="true" />
            Start from last year&apos;s return folder
          </button>
          <button
            type="button"
            className="button button--secondary"
            disabled={busy || model.lines.length === 0}
            onClick={() => void model.computeAll()}
          >
            <ListChecks size={17} strokeWidth={2} aria-hidden="true" />
            Compute all
          </button>
          <button
            type="button"
            className="button button--secondary"
            disabled={busy || !model.lines.some((line) => line.standing.kind === "computed")}
            onClick={() => void model.fillOutAll()}
          >
            <FileText size={17} strokeWidth={2} aria-hidden="true" />
            Fill out all forms
          </button>
          <button
            type="button"
            className="button button--secondary"
            disabled={busy || !model.lines.some((line) => line.standing.kind === "computed")}
            onClick={() => void model.makePacket()}
          >
            <Package size={17} strokeWidth={2} aria-hidden="true" />
            Make the packet
          </button>
          <button
            type="button"
            className="button button--secondary"
            disabled={busy || !model.hasPackets}
            onClick={onPrintPackets}
          >
            <Printer size={17} strokeWidth={2} aria-hidden="true" />
            Print the packet…
          </button>
        </>
      )}
      <div className="return-panel__folders">
        <button
          type="button"
          className="button button--secondary"
          disabled={busy}
          onClick={() => void model.newReturnFolder()}
        >
          <FolderPlus size={17} strokeWidth={2} aria-hidden="true" />
          New return folder…
        </button>
        <button
          type="button"
          className="button button--secondary"
          disabled={busy}
          onClick={() => void model.chooseReturnFolder()}
        >
          <FolderOpen size={17} strokeWidth={2} aria-hidden="true" />
          Open return folder…
        </button>
      </div>
    </section>
  );
}
