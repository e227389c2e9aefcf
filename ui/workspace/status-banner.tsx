import { AlertCircle, AlertTriangle } from "lucide-react";

/** One line above the view: an error hides a warning, which hides a notice; nothing when all are
 * empty. */
export function StatusBanner({
  error,
  warning,
  notice,
}: {
  error: string;
  warning: string;
  notice: string;
}) {
  if (error !== "") {
    return (
      <div className="status-banner status-banner--error" role="alert">
        <AlertCircle size={18} strokeWidth={2} aria-hidden="true" />
        <span>{error}</span>
      </div>
    );
  }
  if (warning !== "") {
    return (
      <div className="status-banner status-banner--warning" role="alert">
        <AlertTriangle size={18} strokeWidth={2} aria-hidden="true" />
        <span>{warning}</span>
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
