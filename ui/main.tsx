import { browserStore } from "./storage";
import { loadTextFont, pageFontPlace } from "./theme/text-font";
import { beginStart, startAnswered } from "./workspace/early-start";

import "./theme/app.css";

// Start-up timing (bench/startup.sh): when each thing the first screen waits for has come.
function markWhenIn(awaited: Promise<unknown>, mark: string): void {
  awaited.then(
    () => performance.mark(mark),
    () => performance.mark(mark),
  );
}

// Start-up timing (bench/startup.sh): the entry's few modules have been evaluated by now.
performance.mark("quillix:entry-evaluated");
const root = document.getElementById("root");
if (root) {
  const store = browserStore();
  // The window reads the first template and serves the text face while React and the workspace,
  // most of the page's script, load and parse; the first screen waits for both (a few
  // milliseconds, at most a moment) so that it is drawn once, template and all, in its own face.
  const early = beginStart(store);
  const textFont = loadTextFont(pageFontPlace());
  const firstScreen = import("./first-screen");
  markWhenIn(early.template, "quillix:template-in");
  markWhenIn(early.windowStart, "quillix:window-start-in");
  markWhenIn(textFont, "quillix:text-face-in");
  markWhenIn(firstScreen, "quillix:first-screen-script-in");
  void Promise.all([firstScreen, startAnswered(early, 300, [textFont])]).then(
    ([{ showFirstScreen }]) => {
      performance.mark("quillix:start-answered");
      showFirstScreen(root, store, early);
    },
  );
}
