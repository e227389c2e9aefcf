import { useEffect, useLayoutEffect, useRef, useState } from "react";

import { tipPlace } from "./tip-place";

/** The attribute that gives a control its tip; the layer shows it while the pointer rests there. */
export const TIP_ATTRIBUTE = "data-tip";

/** How long the pointer rests on a control before its tip shows, as the desktop's own do. */
const SHOW_AFTER_MS = 500;

/** The control with a tip under `target`, if any. */
function tipAnchor(target: EventTarget | null): HTMLElement | null {
  return target instanceof Element ? target.closest<HTMLElement>(`[${TIP_ATTRIBUTE}]`) : null;
}

/**
 * The tips of the page's controls, drawn by the page itself in place of the desktop's tooltips.
 * Those belong to the window, not to a control: where the page changes under a resting pointer
 * (a button disabled, a view replaced) the window is not told that the pointer left, and a
 * tooltip stays up over whatever is drawn there now. A tip here goes as soon as the pointer is
 * over anything else, is pressed, a key is typed, the page scrolls, or its control is gone.
 */
export function TipLayer() {
  const [shown, setShown] = useState<{ anchor: HTMLElement; text: string } | null>(null);
  const tip = useRef<HTMLDivElement>(null);

  useEffect(() => {
    // The control under the pointer; a tip put away by a press shows again only once the pointer
    // has been somewhere else.
    let anchor: HTMLElement | null = null;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const putAway = () => {
      clearTimeout(timer);
      setShown(null);
    };
    // Every move says what is under the pointer now: a control that was disabled or replaced
    // under it sends no event of its own when the pointer leaves.
    const follow = (event: Event) => {
      const next = tipAnchor(event.target);
      if (next === anchor) return;
      putAway();
      anchor = next;
      if (next === null) return;
      timer = setTimeout(() => {
        const text = next.getAttribute(TIP_ATTRIBUTE) ?? "";
        if (next.isConnected && text !== "") setShown({ anchor: next, text });
      }, SHOW_AFTER_MS);
    };
    const leave = (event: Event) => {
      if (event instanceof MouseEvent && event.relatedTarget !== null) return;
      anchor = null;
      putAway();
    };
    const options = { capture: true, passive: true };
    const events: readonly [string, (event: Event) => void][] = [
      ["pointerover", follow],
      ["pointermove", follow],
      ["pointerout", leave],
      ["pointerdown", putAway],
      ["keydown", putAway],
      ["scroll", putAway],
    ];
    for (const [name, handler] of events) document.addEventListener(name, handler, options);
    window.addEventListener("blur", putAway);
    return () => {
      clearTimeout(timer);
      for (const [name, handler] of events) document.removeEventListener(name, handler, options);
      window.removeEventListener("blur", putAway);
    };
  }, []);

  // A control taken off the page under a resting pointer takes its tip along.
  useEffect(() => {
    if (shown === null) return;
    const watch = new MutationObserver(() => {
      if (!shown.anchor.isConnected) setShown(null);
    });
    watch.observe(document.body, { childList: true, subtree: true });
    return () => watch.disconnect();
  }, [shown]);

  useLayoutEffect(() => {
    const element = tip.current;
    if (shown === null || element === null) return;
    const place = tipPlace(
      shown.anchor.getBoundingClientRect(),
      element.getBoundingClientRect(),
      window.innerWidth,
      window.innerHeight,
    );
    element.style.left = `${place.left}px`;
    element.style.top = `${place.top}px`;
  }, [shown]);

  if (shown === null || !shown.anchor.isConnected) return null;
  return (
    <div ref={tip} className="tip" role="tooltip">
      {shown.text}
    </div>
  );
}
