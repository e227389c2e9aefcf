import { Redo2, Undo2 } from "lucide-react";
import type { ReactNode } from "react";

import { TABS, type TabId } from "./workspace-text";

interface WorkspaceHeaderProps {
  eyebrow: string;
  heading: string;
  activeTab: TabId;
  onTab(tab: TabId): void;
  /** Steps back and forth through the document's edits; each is off when there is none. */
  history: { canUndo: boolean; canRedo: boolean; undo(): void; redo(): void };
  /** Shown under the heading: the form's instructions, when the folder has them. */
  headingAction?: ReactNode;
}

/** A small button of the header, named by its tooltip's words and the key that does the same. */
function HistoryButton(props: {
  label: string;
  shortcut: string;
  disabled: boolean;
  onClick(): void;
  children: ReactNode;
}) {
  const { label, shortcut, disabled, onClick, children } = props;
  return (
    <button
      type="button"
      className="icon-button"
      aria-label={label}
      data-tip={`${label} (${shortcut})`}
      aria-keyshortcuts={shortcut.replace("Ctrl+", "Control+")}
      disabled={disabled}
      onClick={onClick}
    >
      {children}
    </button>
  );
}

/** Id of a tab button, so the shown view can name itself after its tab. */
export function tabButtonId(tab: TabId): string {
  return `tab-${tab}`;
}

/** Id of the view that a tab shows. */
export const TAB_PANEL_ID = "workspace-view";

/** Eyebrow and heading on the left, the four view tabs on the right. */
export function WorkspaceHeader(props: WorkspaceHeaderProps) {
  const { eyebrow, heading, activeTab, onTab, history, headingAction } = props;
  return (
    <header className="workspace-header">
      <div>
        <p className="eyebrow">{eyebrow}</p>
        <h2>{heading}</h2>
        {headingAction}
      </div>
      <div className="workspace-header__actions">
        <HistoryButton
          label="Undo"
          shortcut="Ctrl+Z"
          disabled={!history.canUndo}
          onClick={history.undo}
        >
          <Undo2 aria-hidden="true" size={17} />
        </HistoryButton>
        <HistoryButton
          label="Redo"
          shortcut="Ctrl+Y"
          disabled={!history.canRedo}
          onClick={history.redo}
        >
          <Redo2 aria-hidden="true" size={17} />
        </HistoryButton>
        <div className="tab-list" role="tablist" aria-label="Editor views">
          {TABS.map((tab) => {
            const active = tab.id === activeTab;
            return (
              <button
                key={tab.id}
                id={tabButtonId(tab.id)}
                type="button"
                role="tab"
                className={active ? "is-active" : undefined}
                aria-selected={active}
                aria-controls={TAB_PANEL_ID}
                data-tip={tab.id === "fields" ? "Fields (Ctrl+F searches the fields)" : undefined}
                aria-keyshortcuts={tab.id === "fields" ? "Control+F" : undefined}
                onClick={() => onTab(tab.id)}
              >
                {tab.label}
              </button>
            );
          })}
        </div>
      </div>
    </header>
  );
}
