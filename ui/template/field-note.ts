import { openCommentStart } from "./comment-state";
import { addNote, replaceInLine } from "./list-edits";
import { readListLine } from "./read-return";
import type { TemplateField } from "./template-field";
import { splitLines } from "./text-rules";

/** The note of a single-value field: the first comment after its value, trimmed. */
export function fieldNote(field: TemplateField): string {
  // The value ends where the suffix starts, so the note is the suffix's first comment.
  return readListLine(field.suffix, field.lineIndex, 0, false).note;
}

/**
 * Writes the note of a field's key line as the line stands in the text now: into its comment
 * when it has one, else as a new comment at its end, or before a comment that runs on below it.
 */
export function writeFieldNote(text: string, field: TemplateField, note: string): string {
  const line = splitLines(text)[field.lineIndex];
  if (line === undefined || line === "") return text;
  const keyLine = readListLine(
    line,
    field.lineIndex,
    field.prefix.length + field.key.length,
    false,
  );
  const span = keyLine.noteSpan;
  if (span === null) {
    // At the line's end a note would fall into a comment that runs on to the lines below.
    const open = openCommentStart(line, false);
    if (open < 0) return addNote(text, keyLine, note);
    return replaceInLine(text, field.lineIndex, { start: open - 1, end: open - 1 }, `{ ${note} } `);
  }
  const close = line.indexOf("}", span.end);
  if (close < 0) return replaceInLine(text, field.lineIndex, span, note);
  if (note === "") {
    // An emptied note leaves a blank on each side, so the next one typed reads "{ note }".
    const open = line.lastIndexOf("{", span.start - 1);
    return replaceInLine(text, field.lineIndex, { start: open + 1, end: close }, "  ");
  }
  // Blanks typed at the note's end are written once, not gathered before the brace.
  const pad = close > span.end ? " " : "";
  return replaceInLine(
    text,
    field.lineIndex,
    { start: span.start, end: close },
    note.trimEnd() + pad,
  );
}
