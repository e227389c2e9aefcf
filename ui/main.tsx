import { StrictMode } from "react";
import { createRoot } from "react-dom/client";

import { browserStore } from "./storage";
import { beginStart } from "./workspace/early-start";
import { Workspace } from "./workspace/workspace";

import "./theme/app.css";

const root = document.getElementById("root");
if (root) {
  const store = browserStore();
  // The window reads the first template while React builds the first screen.
  const early = beginStart(store);
  createRoot(root).render(
    <StrictMode>
      <Workspace store={store} early={early} />
    </StrictMode>,
  );
}
