import { StrictMode } from "react";
import { createRoot } from "react-dom/client";

import { browserStore } from "./storage";
import { Workspace } from "./workspace/workspace";

import "./theme/app.css";

const root = document.getElementById("root");
if (root) {
  createRoot(root).render(
    <StrictMode>
      <Workspace store={browserStore()} />
    </StrictMode>,
  );
}
