import { commentOpenAfter, openCommentStart } from "./comment-state";
import { isCommentOnly } from "./field-description";
import type { FormSchema } from "./form-schema-type";
import { TITLE_KEY } from "./line-shape";
import { scanLine } from "./line-scan";
import { headingTitle, parseSplitTemplate } from "./parse-template";
import {
  commentIsKeyLineNote,
  lastLineOf,
  read,
  readKept,
  readListLine,
  type KeptReading,
  type ReadingRules,
  type ReturnReading,
} from "./read-return";
import type { TemplateField } from "./template-field";
import { bracedComment, splitLines } from "./text-rules";

// A keystroke changes one line. Reading a long return in full for each one costs more than a
// frame, so a change that leaves every line's part in the return as it was re-reads only the
// field that holds the line; anything else is read in full.

/** The one line in which two splits differ: -1 when none does, null when the lines do not pair. */
function changedLine(before: readonly string[], after: readonly string[]): number | null {
  if (before.length !== after.length) return null;
  let changed = -1;
  for (let index = 0; index < after.length; index += 1) {
    if (before[index] !== after[index]) {
      if (changed >= 0) return null;
      changed = index;
    }
  }
  return changed;
}

/** What of a line decides how lists run over it. */
function listShape(line: string, startsInComment: boolean): string {
  const listLine = readListLine(line, 0, 0, startsInComment);
  const scan = scanLine(line, 0, startsInComment);
  const first = scan.words[0];
  const closesFirst = scan.close >= 0 && (first === undefined || scan.close < first.start);
  return `${listLine.words.length > 0}/${listLine.noteSpan !== null}/${listLine.closes}/${closesFirst}`;
}

/** The start of the comment a line leaves open for the lines below, or "" when it leaves none. */
function openComment(line: string, startsInComment: boolean): string {
  const start = openCommentStart(line, startsInComment);
  return start < 0 ? "" : line.slice(start);
}

/** The key line a single line starts, as the full parse would give it at `lineIndex`. */
function candidateOf(
  line: string,
  lineIndex: number,
  startsInComment: boolean,
  section: string,
): TemplateField | null {
  const [found] = parseSplitTemplate([line], [startsInComment]);
  return found === undefined
    ? null
    : { ...found, id: `${lineIndex}:${found.key}`, lineIndex, section };
}

/** The index of the last item whose line is at or before `lineIndex`, or -1. */
function lastAtOrBefore(items: readonly { lineIndex: number }[], lineIndex: number): number {
  let low = 0;
  let high = items.length;
  while (low < high) {
    const middle = (low + high) >>> 1;
    if ((items[middle] as { lineIndex: number }).lineIndex <= lineIndex) low = middle + 1;
    else high = middle;
  }
  return low - 1;
}

/** Reads again after line `index` alone changed, or gives null when the change needs a full read. */
function readChangedLine(
  kept: KeptReading,
  text: string,
  lines: readonly string[],
  index: number,
): KeptReading | null {
  const before = kept.lines[index] as string;
  const after = lines[index] as string;
  const state = kept.states[index] as boolean;
  // The title line, comment lines (sub-headings, headings, descriptions) and a change in where
  // comments end all reach beyond the line.
  if (before.includes(TITLE_KEY) || after.includes(TITLE_KEY)) return null;
  if (commentOpenAfter(before, state) !== commentOpenAfter(after, state)) return null;
  if (isCommentOnly(before, state) || isCommentOnly(after, state)) return null;
  // A line that starts inside a comment opened above carries part of that comment, which may be
  // an earlier field's description.
  if (state) return null;
  if (headingTitle(bracedComment(before)) + headingTitle(bracedComment(after)) !== "") return null;

  const at = lastAtOrBefore(kept.candidates, index);
  const old =
    kept.candidates[at]?.lineIndex === index ? (kept.candidates[at] as TemplateField) : null;
  const fresh = candidateOf(after, index, state, old?.section ?? "");
  if ((old === null) !== (fresh === null)) return null;
  if (listShape(before, state) !== listShape(after, state)) return null;
  let candidates = kept.candidates;
  if (old !== null && fresh !== null) {
    // The same key in the same place, and a description from the same source.
    if (old.key !== fresh.key || old.prefix !== fresh.prefix || old.separator !== fresh.separator)
      return null;
    // A description that came from the comment follows it only through a full reading.
    const changedComment =
      old.comment !== fresh.comment || openComment(before, state) !== openComment(after, state);
    if (changedComment && (kept.descriptions?.get(fresh.key) ?? "") === "") return null;
    candidates = kept.candidates.slice();
    (candidates as TemplateField[])[at] = fresh;
  }

  const fields = kept.reading.fields;
  const holder = lastAtOrBefore(fields, index);
  const field = fields[holder];
  if (field === undefined || lastLineOf(field) < index) {
    // A line of no field, such as a pragma's: the fields stay as they were.
    return { ...kept, text, lines, candidates };
  }
  // The lists run as before, so the field keeps its lines and whether it takes a list.
  const rules: ReadingRules = {
    isField: () => true,
    endsList: () => false,
    takesList: () => field.list !== null,
  };
  const own = field.lineIndex === index ? (fresh as TemplateField) : field;
  const [reread] = read(
    lines,
    kept.states,
    [own],
    rules,
    field.lineIndex,
    lastLineOf(field),
  ).fields;
  if (reread === undefined) return null;
  // A value on a list's key line makes its comment that value's note, so the description comes
  // from elsewhere: only a full reading finds it.
  if (commentIsKeyLineNote(reread) !== commentIsKeyLineNote(field)) return null;
  reread.description = field.description;
  reread.follows = field.follows;
  const nextFields = fields.slice();
  nextFields[holder] = reread;
  return {
    ...kept,
    text,
    lines,
    candidates,
    reading: { fields: nextFields, otherKeys: kept.reading.otherKeys },
  };
}

/**
 * Reads `text` as `readReturnInFull` does, from the reading of an earlier text: when one line
 * changed and the change stays within its field, only that field is read again, and every other
 * field keeps its object, so views can tell at once what did not change.
 */
export function readAgain(
  kept: KeptReading | null,
  text: string,
  schema: FormSchema | null,
): KeptReading {
  if (kept === null || kept.schema !== schema) return readKept(text, schema);
  if (kept.text === text) return kept;
  // Split once: a change that needs a full reading reads these same lines.
  const lines = splitLines(text);
  const index = changedLine(kept.lines, lines);
  if (index === null) return readKept(text, schema, lines);
  if (index < 0) return { ...kept, text, lines };
  return readChangedLine(kept, text, lines, index) ?? readKept(text, schema, lines);
}

/** Follows the texts of one document, reading each from the one before. */
export class ReadingFollower {
  private kept: KeptReading | null = null;

  follow(text: string, schema: FormSchema | null): ReturnReading {
    this.kept = readAgain(this.kept, text, schema);
    return this.kept.reading;
  }
}
