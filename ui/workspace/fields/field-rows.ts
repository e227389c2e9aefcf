// A return too long to draw whole is drawn a row at a time: each section's heading, then its cards
// in rows as wide as the grid has columns.

import type { ReturnField } from "../../template";

/** From this many fields on, only the rows in view are drawn; a real form has a few hundred. */
export const VIRTUAL_FROM = 1000;

/** The narrowest a card's column may be, and the gap between cards, in rem (as the theme sets). */
export const CARD_MIN_REM = 18;
export const CARD_GAP_REM = 0.75;

/** One drawn row: a section's heading, or up to one row of its cards. */
export type FieldRow =
  | { kind: "heading"; key: string; section: string; sectionIndex: number }
  | {
      kind: "cards";
      key: string;
      fields: readonly ReturnField[];
      sectionIndex: number;
      /** The section's last row, which the gap before the next section follows. */
      last: boolean;
    };

/** How many card columns a grid of `width` pixels holds, as `repeat(auto-fill, minmax(…))` fills it. */
export function gridColumns(width: number, remPx: number): number {
  const column = CARD_MIN_REM * remPx;
  const gap = CARD_GAP_REM * remPx;
  if (!(width > 0) || !(column > 0)) return 1;
  return Math.max(1, Math.floor((width + gap) / (column + gap)));
}

/** The rows of the sections' headings and cards, `columns` cards to a row. */
export function fieldRows(
  groups: readonly { section: string; fields: readonly ReturnField[] }[],
  columns: number,
): FieldRow[] {
  const perRow = Math.max(1, Math.floor(columns));
  const rows: FieldRow[] = [];
  groups.forEach((group, sectionIndex) => {
    rows.push({ kind: "heading", key: `h${sectionIndex}`, section: group.section, sectionIndex });
    for (let start = 0; start < group.fields.length; start += perRow) {
      rows.push({
        kind: "cards",
        key: `c${sectionIndex}:${start / perRow}`,
        fields: group.fields.slice(start, start + perRow),
        sectionIndex,
        last: start + perRow >= group.fields.length,
      });
    }
  });
  return rows;
}

/** The row that holds the first field with `key`, or -1. */
export function rowOfKey(rows: readonly FieldRow[], key: string): number {
  return rows.findIndex(
    (row) => row.kind === "cards" && row.fields.some((field) => field.key === key),
  );
}
