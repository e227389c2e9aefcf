import { defaultRangeExtractor, useVirtualizer, type Range } from "@tanstack/react-virtual";
import {
  useCallback,
  useEffect,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type RefObject,
} from "react";

import type { SolverFileName } from "../../template";
import type { LastYearValues } from "../../last-year";
import { FieldCards, type ReturnSection } from "./field-section";
import { fieldRows, gridColumns, rowOfKey, type FieldRow } from "./field-rows";
import type { TextEdit } from "../text-edit";

interface VirtualFieldListProps {
  groups: readonly ReturnSection[];
  /** Each section's heading id is this, "-section-" and the section's index. */
  headingIdBase: string;
  onEdit(edit: TextEdit): void;
  /** The federal results last computed, written as the form's solver reads a file name. */
  federalResults: SolverFileName | null;
  lastYear: LastYearValues | null;
  /** A field to bring into view and focus; a new object asks again. */
  focusKey: { key: string } | null;
}

/** The width of one rem in pixels, as the page is set now. */
function remPixels(): number {
  return parseFloat(getComputedStyle(document.documentElement).fontSize) || 16;
}

/** How many card columns the list's content box holds, following its width. */
function useColumns(element: RefObject<HTMLElement | null>): number {
  const [columns, setColumns] = useState(1);
  useLayoutEffect(() => {
    const target = element.current;
    if (target === null) return;
    const measure = () => setColumns(gridColumns(target.clientWidth, remPixels()));
    measure();
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(measure);
    observer.observe(target);
    return () => observer.disconnect();
  }, [element]);
  return columns;
}

/** Rows before drawing: a heading's height, and a card's (label, box and a line of hint). */
function estimatedHeight(row: FieldRow | undefined): number {
  return row?.kind === "heading" ? 32 : 136;
}

/**
 * The sections of a very long return, drawn only as far as they are in view (and the row that
 * holds the focus, so that typing never loses its box): a return of a hundred thousand keys
 * opens as fast as a short one.
 */
export function VirtualFieldList({
  groups,
  headingIdBase,
  onEdit,
  federalResults,
  lastYear,
  focusKey,
}: VirtualFieldListProps) {
  const scrollRef = useRef<HTMLDivElement>(null);
  const innerRef = useRef<HTMLDivElement>(null);
  const columns = useColumns(innerRef);
  const rows = useMemo(() => fieldRows(groups, columns), [groups, columns]);
  const [focusedRow, setFocusedRow] = useState<number | null>(null);
  const rangeExtractor = useCallback(
    (range: Range) => {
      const indexes = defaultRangeExtractor(range);
      if (focusedRow === null || focusedRow >= range.count || indexes.includes(focusedRow))
        return indexes;
      return [...indexes, focusedRow].sort((a, b) => a - b);
    },
    [focusedRow],
  );
  // The virtualizer is read afresh in every render here, and nothing memoises what it gives.
  // eslint-disable-next-line react-hooks/incompatible-library
  const virtualizer = useVirtualizer({
    count: rows.length,
    getScrollElement: () => scrollRef.current,
    estimateSize: (index) => estimatedHeight(rows[index]),
    getItemKey: (index) => rows[index]?.key ?? index,
    overscan: 3,
    rangeExtractor,
  });

  // A field asked for is scrolled to once the rows hold it (a search that hid it may still be
  // going), then focused once its row is drawn. Each request scrolls once: later changes of the
  // rows must not pull the view back.
  const scrolledFor = useRef<{ key: string } | null>(null);
  const pendingFocus = useRef<string | null>(null);
  useEffect(() => {
    if (focusKey === null || focusKey === scrolledFor.current) return;
    const index = rowOfKey(rows, focusKey.key);
    if (index < 0) return;
    scrolledFor.current = focusKey;
    pendingFocus.current = focusKey.key;
    virtualizer.scrollToIndex(index, { align: "center" });
  }, [focusKey, rows, virtualizer]);
  const items = virtualizer.getVirtualItems();
  useLayoutEffect(() => {
    const key = pendingFocus.current;
    if (key === null) return;
    const card = innerRef.current?.querySelector<HTMLElement>(
      `.tax-field[data-field-key="${CSS.escape(key)}"]`,
    );
    const box = card?.querySelector<HTMLElement>("input, select");
    if (box === null || box === undefined) return;
    pendingFocus.current = null;
    box.focus({ preventScroll: true });
  }, [items]);

  return (
    <div className="section-list section-list--virtual" ref={scrollRef}>
      <div
        ref={innerRef}
        className="section-list__rows"
        style={{ height: virtualizer.getTotalSize() }}
      >
        {items.map((item) => {
          const row = rows[item.index];
          if (row === undefined) return null;
          const headingId = `${headingIdBase}-section-${row.sectionIndex}`;
          return (
            <div
              key={item.key}
              data-index={item.index}
              ref={virtualizer.measureElement}
              className={
                row.kind === "heading"
                  ? "section-list__row section-list__row--heading"
                  : row.last
                    ? "section-list__row section-list__row--last"
                    : "section-list__row"
              }
              style={{ transform: `translateY(${item.start}px)` }}
              onFocus={() => setFocusedRow(item.index)}
              onBlur={(event) => {
                if (!event.currentTarget.contains(event.relatedTarget)) setFocusedRow(null);
              }}
            >
              {row.kind === "heading" ? (
                <h3 id={headingId}>{row.section}</h3>
              ) : (
                <div className="field-grid" role="group" aria-labelledby={headingId}>
                  <FieldCards
                    fields={row.fields}
                    onEdit={onEdit}
                    federalResults={federalResults}
                    lastYear={lastYear}
                  />
                </div>
              )}
            </div>
          );
        })}
      </div>
    </div>
  );
}
