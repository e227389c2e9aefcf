/** A box on the screen, in CSS pixels, as getBoundingClientRect gives it. */
export interface Box {
  left: number;
  top: number;
  width: number;
  height: number;
}

/** The gap between a control and its tip, and the least room kept to the window's edges. */
const GAP = 6;
const MARGIN = 4;

/**
 * Where a tip of `tip`'s size goes for the control at `anchor` in a window of `width` by `height`:
 * under the control, its left edge with the control's, moved in to stay inside the window; above
 * the control where there is no room below.
 */
export function tipPlace(
  anchor: Box,
  tip: { width: number; height: number },
  width: number,
  height: number,
): { left: number; top: number } {
  const left = Math.max(MARGIN, Math.min(anchor.left, width - tip.width - MARGIN));
  const below = anchor.top + anchor.height + GAP;
  const top = below + tip.height + MARGIN <= height ? below : anchor.top - GAP - tip.height;
  return { left, top: Math.max(MARGIN, top) };
}
