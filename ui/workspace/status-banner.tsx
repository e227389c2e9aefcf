import { AlertCircle } from "lucide-react";

/** One line above the view: an error hides a notice; nothing shows when both are empty. */
export function StatusBanner({ error, notice }: { error: string; notice: string }) {
  if (error !== "") {
    return (
      <div className="status-banner status-banner--error" role="alert">
        <AlertCircle size={18} strokeWidth={2} aria-hidden="true" />
        <span>{error}</span>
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
