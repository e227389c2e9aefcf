import { carryText, takeValueText, type CarryMark } from "../tax-return";
import type { CarryLine } from "./fields/carry-context";

/** How each linked field of the open form shows, from how it stands against its source. */
export function carryLines(marks: ReadonlyMap<string, CarryMark> | null): Map<string, CarryLine> {
  const lines = new Map<string, CarryLine>();
  for (const [key, mark] of marks ?? []) {
    const offer =
      mark.kind === "differs" || mark.kind === "due"
        ? { label: takeValueText(mark), value: mark.value }
        : null;
    lines.set(key, { kind: mark.kind, text: carryText(mark), offer });
  }
  return lines;
}
