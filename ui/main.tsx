import { StrictMode } from "react";
import { createRoot } from "react-dom/client";

import { browserStore } from "./storage";
import { loadTextFont, pageFontPlace } from "./theme/text-font";
import { beginStart, startAnswered } from "./workspace/early-start";
import { Workspace } from "./workspace/workspace";

import "./theme/app.css";

const root = document.getElementById("root");
if (root) {
  const store = browserStore();
  // The window reads the first template and serves the text face while the script runs; the
  // first screen waits for both (a few milliseconds, at most a moment) so that it is drawn once,
  // template and all, in its own face.
  const early = beginStart(store);
  const textFont = loadTextFont(pageFontPlace());
  void startAnswered(early, 300, [textFont]).then(() =>
    createRoot(root).render(
      <StrictMode>
        <Workspace store={store} early={early} />
      </StrictMode>,
    ),
  );
}
