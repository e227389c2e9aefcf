import { useRef } from "react";

import { replaceInLine, type Span } from "../../template";
import type { TextEdit } from "../text-edit";

/** The stretch of a line that a focused box writes into. */
export interface Region {
  lineIndex: number;
  start: number;
  end: number;
}

/**
 * Keeps the stretch of a line that a box owns while it has focus: every change the user types
 * replaces exactly that stretch, so blanks stay and an emptied value comes back in the same place.
 */
export function useRegionEdit(onEdit: (edit: TextEdit) => void) {
  const region = useRef<Region | null>(null);
  return {
    /** Whether a box owns a stretch now. */
    active: () => region.current !== null,
    /** The box took focus over a stretch of a line. */
    begin(lineIndex: number, span: Span): void {
      region.current = { lineIndex, start: span.start, end: span.end };
    },
    /** A stretch made by an edit of the box's own (a new line, a new note) is now its own. */
    adopt(lineIndex: number, span: Span): void {
      region.current = { lineIndex, start: span.start, end: span.end };
    },
    /** Writes what the user typed over the stretch. */
    write(replacement: string): void {
      const current = region.current;
      if (current === null) return;
      const { lineIndex, start, end } = current;
      onEdit((text) => replaceInLine(text, lineIndex, { start, end }, replacement));
      current.end = start + replacement.length;
    },
    /** The box lost focus; gives the stretch it owned. */
    end(): Region | null {
      const last = region.current;
      region.current = null;
      return last;
    },
  };
}
