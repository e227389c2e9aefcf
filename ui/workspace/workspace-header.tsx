import { TABS, type TabId } from "./workspace-text";

interface WorkspaceHeaderProps {
  eyebrow: string;
  heading: string;
  activeTab: TabId;
  onTab(tab: TabId): void;
}

/** Id of a tab button, so the shown view can name itself after its tab. */
export function tabButtonId(tab: TabId): string {
  return `tab-${tab}`;
}

/** Id of the view that a tab shows. */
export const TAB_PANEL_ID = "workspace-view";

/** Eyebrow and heading on the left, the four view tabs on the right. */
export function WorkspaceHeader({ eyebrow, heading, activeTab, onTab }: WorkspaceHeaderProps) {
  return (
    <header className="workspace-header">
      <div>
        <p className="eyebrow">{eyebrow}</p>
        <h2>{heading}</h2>
      </div>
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
              title={tab.id === "fields" ? "Fields (Ctrl+F searches the fields)" : undefined}
              aria-keyshortcuts={tab.id === "fields" ? "Control+F" : undefined}
              onClick={() => onTab(tab.id)}
            >
              {tab.label}
            </button>
          );
        })}
      </div>
    </header>
  );
}
