import { useRef } from "react";

import type { TemplateField } from "../../template";

/**
 * Holds a field as it was read when its box took focus. An emptied value lets the next reading
 * count the blanks before the comment as the separator; rewriting from the held field keeps them
 * where they were, so the comment stays in its column while the user retypes the value.
 */
export function useHeldField<T extends TemplateField>(field: T) {
  const held = useRef<T | null>(null);
  return {
    hold(): void {
      held.current = field;
    },
    release(): void {
      held.current = null;
    },
    /** The held field while the box has focus, else the field as last read. */
    current(): T {
      return held.current ?? field;
    },
  };
}
