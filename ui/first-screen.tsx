import { StrictMode } from "react";
import { createRoot } from "react-dom/client";

import type { KeyValueStore } from "./storage";
import type { EarlyStart } from "./workspace/early-start";
import { Workspace } from "./workspace/workspace";

/** Draws the workspace into `root`, starting from the start requests already sent. */
export function showFirstScreen(root: HTMLElement, store: KeyValueStore, early: EarlyStart): void {
  createRoot(root).render(
    <StrictMode>
      <Workspace store={store} early={early} />
    </StrictMode>,
  );
}
