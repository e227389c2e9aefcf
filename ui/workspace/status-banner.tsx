import { AlertCircle, AlertTriangle, FileCheck } from "lucide-react";

/** A way out that the banner offers beside its message: a button and what it would use. */
export interface BannerAction {
  label: string;
  detail: string;
  onClick(): void;
}

function ActionButton({ action }: { action: BannerAction }) {
  return (
    <span className="status-banner__action">
      <button type="button" className="text-button" onClick={action.onClick}>
        <FileCheck aria-hidden="true" size={16} />
        {action.label}
      </button>
      <span className="status-banner__detail">{action.detail}</span>
    </span>
  );
}

/** One line above the view: an error hides a warning, which hides a notice; nothing when all are
 * empty. An action, or else a note of why none is offered, stands beside an error or a warning. */
export function StatusBanner({
  error,
  warning,
  notice,
  action = null,
  note = "",
}: {
  error: string;
  warning: string;
  notice: string;
  action?: BannerAction | null;
  note?: string;
}) {
  if (error !== "" || warning !== "") {
    const isError = error !== "";
    const Icon = isError ? AlertCircle : AlertTriangle;
    return (
      <div
        className={`status-banner ${isError ? "status-banner--error" : "status-banner--warning"}`}
        role="alert"
      >
        <Icon size={18} strokeWidth={2} aria-hidden="true" />
        <span className="status-banner__text">{isError ? error : warning}</span>
        {action !== null && <ActionButton action={action} />}
        {action === null && note !== "" && (
          <span className="status-banner__action">
            <span className="status-banner__detail">{note}</span>
          </span>
        )}
      </div>
    );
  }
  if (notice !== "") {
    return (
      <div className="status-banner" role="status">
        <span>{notice}</span>
      </div>
    );
  }
  return null;
}
