import { useLayoutEffect, useRef, type RefObject } from "react";

/** Scrolls `element` and the work area around it (which scrolls in a small window) to the top. */
function scrollToTop(element: Element): void {
  for (const scrolled of [element, element.closest(".workspace-view")]) {
    if (scrolled !== null) scrolled.scrollTop = 0;
  }
}

/**
 * Brings a view back to its top when another document is put in place (`documentKey` changes):
 * a new form opens at its first line, not where the one before was scrolled to.
 */
export function useTopOnNewDocument(view: RefObject<HTMLElement | null>, documentKey: number) {
  const shown = useRef(documentKey);
  useLayoutEffect(() => {
    if (shown.current === documentKey) return;
    shown.current = documentKey;
    if (view.current !== null) scrollToTop(view.current);
  }, [view, documentKey]);
}
