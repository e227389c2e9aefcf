import { StrictMode } from "react";
import { createRoot } from "react-dom/client";

import { browserStore } from "./storage";
import { beginStart, startAnswered } from "./workspace/early-start";
import { Workspace } from "./workspace/workspace";

import "./theme/app.css";

const root = document.getElementById("root");
if (root) {
  const store = browserStore();
  // The window reads the first template while the script loads; the first screen waits for it
  // (a few milliseconds, at most a moment) so that it is drawn once, template and all.
  const early = beginStart(store);
  void startAnswered(early, 300).then(() =>
    createRoot(root).render(
      <StrictMode>
        <Workspace store={store} early={early} />
      </StrictMode>,
    ),
  );
}
