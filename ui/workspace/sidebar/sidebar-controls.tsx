// The sidebar's captioned boxes and its buttons.
import { FolderOpen, type LucideIcon } from "lucide-react";
import { useId, type FocusEvent, type ReactNode } from "react";

export interface TextBoxProps {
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
export function TextBox(props: TextBoxProps) {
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
export function ActionButton({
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
export function PathBox(props: PathBoxProps) {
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
export function BrowseButton({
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
