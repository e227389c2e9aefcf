import type { ListLine, ReturnField, ValueList } from "../../template";

function sameSpan(
  a: { start: number; end: number } | null,
  b: { start: number; end: number } | null,
) {
  return a === b || (a !== null && b !== null && a.start === b.start && a.end === b.end);
}

function sameLine(a: ListLine, b: ListLine): boolean {
  return (
    a.lineIndex === b.lineIndex &&
    a.indent === b.indent &&
    a.end === b.end &&
    a.value === b.value &&
    sameSpan(a.valueSpan, b.valueSpan) &&
    a.note === b.note &&
    sameSpan(a.noteSpan, b.noteSpan) &&
    a.closes === b.closes &&
    a.words.length === b.words.length &&
    a.wordSpans.every((span, index) => sameSpan(span, b.wordSpans[index] ?? null)) &&
    a.words.every((word, index) => word === b.words[index])
  );
}

function sameList(a: ValueList | null, b: ValueList | null): boolean {
  if (a === null || b === null) return a === b;
  return (
    a.closeLineIndex === b.closeLineIndex &&
    a.lastLineIndex === b.lastLineIndex &&
    sameLine(a.keyLine, b.keyLine) &&
    a.lines.length === b.lines.length &&
    a.lines.every((line, index) => {
      const other = b.lines[index];
      return other !== undefined && sameLine(line, other);
    })
  );
}

/** Whether two readings gave the same field: a full reading makes new objects, so compare members. */
export function sameReturnField(a: ReturnField, b: ReturnField): boolean {
  // A field read again from an earlier reading keeps its object when it did not change.
  if (a === b) return true;
  return (
    a.id === b.id &&
    a.key === b.key &&
    a.label === b.label &&
    a.value === b.value &&
    a.comment === b.comment &&
    a.section === b.section &&
    a.lineIndex === b.lineIndex &&
    a.prefix === b.prefix &&
    a.separator === b.separator &&
    a.suffix === b.suffix &&
    a.description === b.description &&
    a.follows === b.follows &&
    sameList(a.list, b.list)
  );
}
