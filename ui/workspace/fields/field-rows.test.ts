import { describe, expect, it } from "vitest";

import { readReturn } from "../../template";
import { fieldRows, gridColumns, rowOfKey, type FieldRow } from "./field-rows";

/** A row as a short text: "# Section" for a heading, the keys of its cards otherwise. */
function shown(row: FieldRow): string {
  if (row.kind === "heading") return `# ${row.section}`;
  return row.fields.map((field) => field.key).join(" ") + (row.last ? " |" : "");
}

const text = [
  "Title: Rows 2025",
  "{ --- Income --- }",
  "L1 ;",
  "L2 ;",
  "L3 ;",
  "{ --- Credits --- }",
  "L4 ;",
  "L5 ;",
].join("\n");

const groups = [
  { section: "Income", fields: readReturn(text, null).slice(0, 3) },
  { section: "Credits", fields: readReturn(text, null).slice(3) },
];

describe("field rows", () => {
  it.each([
    { columns: 1, rows: ["# Income", "L1", "L2", "L3 |", "# Credits", "L4", "L5 |"] },
    { columns: 2, rows: ["# Income", "L1 L2", "L3 |", "# Credits", "L4 L5 |"] },
    { columns: 5, rows: ["# Income", "L1 L2 L3 |", "# Credits", "L4 L5 |"] },
    // A width that gives no whole column still shows one card a row.
    { columns: 0, rows: ["# Income", "L1", "L2", "L3 |", "# Credits", "L4", "L5 |"] },
  ])("puts $columns card(s) to a row under each heading", ({ columns, rows }) => {
    expect(fieldRows(groups, columns).map(shown)).toEqual(rows);
  });

  it("gives every row a key of its own", () => {
    const keys = fieldRows(groups, 2).map((row) => row.key);
    expect(new Set(keys).size).toBe(keys.length);
  });

  it("finds the row that holds a field", () => {
    const rows = fieldRows(groups, 2);
    expect(rowOfKey(rows, "L3")).toBe(2);
    expect(rowOfKey(rows, "L5")).toBe(4);
    expect(rowOfKey(rows, "L9")).toBe(-1);
  });

  it.each([
    // Columns of at least 18rem with .75rem between them, at 16 px to the rem.
    { width: 0, columns: 1 },
    { width: 287, columns: 1 },
    { width: 288, columns: 1 },
    { width: 587, columns: 1 },
    { width: 588, columns: 2 },
    { width: 888, columns: 3 },
    { width: 1200, columns: 4 },
  ])("fits $columns column(s) in $width px", ({ width, columns }) => {
    expect(gridColumns(width, 16)).toBe(columns);
  });
});
