import { memo, useEffect, useLayoutEffect, useRef, useState, type ReactNode } from "react";

/** How long a view left behind stays in the tab order, unless focus reaches it first. */
export const PUT_AWAY_MS = 300;

// While hidden, a view keeps its last render: edits made in another view reach it only when it
// is shown again, so a hidden view costs no work per keystroke.
const HeldWhileHidden = memo(
  function HeldWhileHidden({ children }: { shown: boolean; children: ReactNode }) {
    return children;
  },
  (_before, after) => !after.shown,
);

/**
 * A tab's view, built the first time its tab is shown and then kept while another tab is: leaving
 * the Fields view for the results, or coming back to it, rebuilds none of its cards.
 *
 * A view left behind leaves the accessibility tree at once and goes out of sight beneath the shown
 * one. Taking its hundreds of cards out of the tab order restyles every one of them, which would
 * hold up the switch by a frame or more: that follows once the screen has settled, or at once if
 * focus is in the view or reaches it.
 */
export function KeptView({ shown, children }: { shown: boolean; children: ReactNode }) {
  const [built, setBuilt] = useState(shown);
  const [putAway, setPutAway] = useState(false);
  if (shown && !built) setBuilt(true);
  if (shown && putAway) setPutAway(false);
  const view = useRef<HTMLDivElement>(null);
  // Keys typed next must not go on into a box out of sight.
  useLayoutEffect(() => {
    if (!shown && view.current?.contains(document.activeElement)) setPutAway(true);
  }, [shown]);
  useEffect(() => {
    if (shown || putAway) return;
    const timer = setTimeout(() => setPutAway(true), PUT_AWAY_MS);
    return () => clearTimeout(timer);
  }, [shown, putAway]);
  if (!built) return null;
  // Showing a view clears putAway above, so it only ever holds for a hidden one.
  return (
    <div
      ref={view}
      className={shown ? "kept-view" : "kept-view kept-view--hidden"}
      aria-hidden={!shown || undefined}
      inert={putAway}
      onFocus={shown || putAway ? undefined : () => setPutAway(true)}
    >
      <HeldWhileHidden shown={shown}>{children}</HeldWhileHidden>
    </div>
  );
}
