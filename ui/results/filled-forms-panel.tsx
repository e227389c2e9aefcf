import { ExternalLink, FileText, Printer } from "lucide-react";

import { filledFormsAddress } from "../bridge";

/** Why the forms of this run cannot be filled out, or null when they can. */
export type FillBlocker = "bundled-folder" | "no-page-data" | null;

/** Said where the button would be when the bundled folder is chosen. */
export const BUNDLED_NO_PDF_TOOL =
  "The bundled OpenTaxSolver folder has no PDF tool, so it cannot fill out the official forms. Choose your OpenTaxSolver 2025 folder to fill them out.";

/** Said for a form whose pages OpenTaxSolver does not have. */
export function noPageDataText(title: string): string {
  return `OpenTaxSolver has no pages of ${title} to fill out.`;
}

/** Marks filled forms that no longer match the results or the text. */
export const FORMS_OUT_OF_DATE =
  "These forms show earlier results. Compute tax and fill them out again to update them.";

export interface FilledFormsPanelProps {
  formTitle: string;
  blocker: FillBlocker;
  /** Fields whose values the tool prints wrong, named in a warning. */
  warning: string;
  /** The PDF of the last fill and its fill count, or null before one. */
  filled: { path: string; version: number } | null;
  outOfDate: boolean;
  busy: boolean;
  onFill(): void;
  onOpen(): void;
  onPrint(): void;
}

/** The official forms of a clean run: fill them out, then see them in the window's PDF viewer. */
export function FilledFormsPanel(props: FilledFormsPanelProps) {
  const { formTitle, blocker, warning, filled, outOfDate, busy, onFill, onOpen, onPrint } = props;
  if (blocker === "bundled-folder") {
    return <p className="filled-forms__note">{BUNDLED_NO_PDF_TOOL}</p>;
  }
  if (blocker === "no-page-data") {
    return <p className="filled-forms__note">{noPageDataText(formTitle)}</p>;
  }
  return (
    <section className="filled-forms" aria-label="Filled-out forms">
      <div className="filled-forms__actions">
        <button type="button" className="button button--secondary" disabled={busy} onClick={onFill}>
          <FileText aria-hidden="true" size={17} />
          Fill out forms
        </button>
        <button
          type="button"
          className="button button--secondary"
          // Forms that show earlier results are not the ones to mail.
          disabled={filled === null || outOfDate || busy}
          onClick={onPrint}
        >
          <Printer aria-hidden="true" size={17} />
          Print…
        </button>
        {filled !== null && (
          <button type="button" className="button button--secondary" onClick={onOpen}>
            <ExternalLink aria-hidden="true" size={17} />
            Open in PDF viewer
          </button>
        )}
        {filled !== null && <span className="filled-forms__path">{filled.path}</span>}
      </div>
      {warning !== "" && (
        <p className="filled-forms__warning" role="note">
          {warning}
        </p>
      )}
      {filled !== null && outOfDate && (
        <p className="results-stale" role="status">
          {FORMS_OUT_OF_DATE}
        </p>
      )}
      {filled !== null && (
        <iframe
          key={filled.version}
          className="filled-forms__viewer"
          title="Filled-out forms"
          src={`${filledFormsAddress}?fill=${filled.version}`}
        />
      )}
    </section>
  );
}
