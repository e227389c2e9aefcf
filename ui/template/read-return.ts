import { commentStates } from "./comment-state";
import { commentRunningOn, subHeadingAbove } from "./field-description";
import type { FormSchema } from "./form-schema-type";
import { lineName } from "./line-name";
import { listCloseAt, scanLine, type Span } from "./line-scan";
import { parseSplitTemplate } from "./parse-template";
import type { ListLine, ReturnField, ValueList } from "./return-field";
import type { TemplateField } from "./template-field";
import { splitLines, trimWhiteSpace } from "./text-rules";

/** The first comment of a line that lies outside the value, as a trimmed span. */
function noteOf(line: string, comments: readonly Span[], value: Span): Span | null {
  for (const comment of comments) {
    if (comment.end <= value.start || comment.start >= value.end || value.start === value.end) {
      let start = comment.start;
      let end = comment.end;
      const inner = line.slice(start, end);
      const trimmed = trimWhiteSpace(inner);
      if (trimmed === "") {
        // An empty comment: a note typed into it goes after one blank.
        start = end = comment.start + Math.min(1, inner.length);
      } else {
        start += inner.indexOf(trimmed);
        end = start + trimmed.length;
      }
      return { start, end };
    }
  }
  return null;
}

function isBlankOrTab(code: number): boolean {
  return code === 0x20 || code === 0x09;
}

/** Where a value goes on a line that has none: after the blanks and tabs from `from`. */
function insertionPoint(line: string, from: number): number {
  let at = from;
  while (at < line.length && isBlankOrTab(line.charCodeAt(at))) at += 1;
  return at;
}

/** Where the line ends without the blanks and tabs that trail it. */
function contentEnd(line: string): number {
  let end = line.length;
  while (end > 0 && isBlankOrTab(line.charCodeAt(end - 1))) end -= 1;
  return end;
}

/** One line of a list, read from `from` on. */
export function readListLine(
  line: string,
  lineIndex: number,
  from: number,
  startsInComment: boolean,
): ListLine {
  const scan = scanLine(line, from, startsInComment);
  const first = scan.words[0];
  const last = scan.words[scan.words.length - 1];
  const at = insertionPoint(line, from);
  // A line of one word shares that word's span: a long return has a hundred thousand of them.
  const valueSpan: Span =
    first && last
      ? first === last
        ? first
        : { start: first.start, end: last.end }
      : { start: at, end: at };
  const noteSpan = noteOf(line, scan.comments, valueSpan);
  return {
    lineIndex,
    indent: line.slice(0, insertionPoint(line, 0)),
    end: contentEnd(line),
    value: line.slice(valueSpan.start, valueSpan.end),
    valueSpan,
    words: scan.words.map((word) => line.slice(word.start, word.end)),
    wordSpans: scan.words,
    note: noteSpan === null ? "" : line.slice(noteSpan.start, noteSpan.end),
    noteSpan,
    closes: scan.close >= 0,
  };
}

/** The further lines of every list that its key line closes. */
const NO_LINES: readonly ListLine[] = Object.freeze([]);

/** How a reading tells keys from value lines. */
export interface ReadingRules {
  /** Whether a key line outside any list is a field. */
  isField(candidate: TemplateField): boolean;
  /** Whether a key line inside an open list ends that list (which then has no ";"). */
  endsList(candidate: TemplateField): boolean;
  /** Whether a field takes a list of values. */
  takesList(candidate: TemplateField, candidateIndex: number): boolean;
}

/** A line that starts like a key the form does not have, outside any list. */
export interface OtherKeyLine {
  key: string;
  lineIndex: number;
}

/** The fields of a return, and the lines that look like keys but are none of the form's. */
export interface ReturnReading {
  fields: ReturnField[];
  /** Pragmas such as `Round_to_Whole_Dollars`, or keys the form does not have. */
  otherKeys: OtherKeyLine[];
}

/**
 * Reads the fields of lines `from` to `to` (both included), given the key lines among them. With
 * `ownCandidates`, the key lines are this reading's alone, and each field is made of its own.
 */
export function read(
  lines: readonly string[],
  states: readonly boolean[],
  candidates: readonly TemplateField[],
  rules: ReadingRules,
  from = 0,
  to = lines.length - 1,
  ownCandidates = false,
): ReturnReading {
  const fields: ReturnField[] = [];
  const otherKeys: OtherKeyLine[] = [];
  let open: ValueList | null = null;
  let next = 0;
  for (let lineIndex = from; lineIndex <= to; lineIndex += 1) {
    const candidateIndex = next;
    const candidate = candidates[next]?.lineIndex === lineIndex ? candidates[next] : undefined;
    if (candidate !== undefined) next += 1;
    if (open !== null && candidate !== undefined && rules.endsList(candidate)) {
      open = null;
    }
    const line = lines[lineIndex] as string;
    if (open !== null) {
      const listLine = readListLine(line, lineIndex, 0, states[lineIndex] as boolean);
      if (listLine.words.length > 0 || listLine.noteSpan !== null) {
        open.lines.push(listLine);
        open.lastLineIndex = lineIndex;
      }
      if (listLine.closes) {
        open.closeLineIndex = lineIndex;
        open.lastLineIndex = lineIndex;
        open = null;
      }
      continue;
    }
    if (candidate === undefined) continue;
    if (!rules.isField(candidate)) {
      otherKeys.push({ key: candidate.key, lineIndex });
      continue;
    }
    let list: ValueList | null = null;
    if (rules.takesList(candidate, candidateIndex)) {
      const from = candidate.prefix.length + candidate.key.length;
      const keyLine = readListLine(line, lineIndex, from, false);
      list = {
        keyLine,
        // A list its key line closes takes no further lines: those share one empty array.
        lines: keyLine.closes ? (NO_LINES as ListLine[]) : [],
        closeLineIndex: keyLine.closes ? lineIndex : null,
        lastLineIndex: lineIndex,
      };
      if (!keyLine.closes) open = list;
    }
    if (ownCandidates) {
      // The key line's object becomes the field: a long return makes one object a field, not two.
      const field = candidate as ReturnField;
      field.description = "";
      field.follows = "";
      field.list = list;
      fields.push(field);
      continue;
    }
    fields.push({
      id: candidate.id,
      key: candidate.key,
      label: candidate.label,
      value: candidate.value,
      comment: candidate.comment,
      section: candidate.section,
      lineIndex: candidate.lineIndex,
      prefix: candidate.prefix,
      separator: candidate.separator,
      suffix: candidate.suffix,
      description: "",
      follows: "",
      list,
    });
  }
  return { fields, otherKeys };
}

/** Rules from the form's blank template: only its keys are fields, and it says which take lists. */
function schemaRules(schema: FormSchema): ReadingRules {
  return {
    isField: (candidate) => schema.keys.has(candidate.key),
    // A key of the form inside a list means the list lost its ";": keep the key a field.
    endsList: (candidate) => schema.keys.has(candidate.key),
    takesList: (candidate) => schema.listKeys.has(candidate.key),
  };
}

/**
 * Rules from the text alone, for when no template fits it: a key takes a list when a ";" follows
 * on its line, or when the next line with anything outside comments starts with a value or a ";";
 * a list runs to its ";", as the solver reads it.
 */
function textRules(
  lines: readonly string[],
  states: readonly boolean[],
  candidates: readonly TemplateField[],
): ReadingRules {
  return {
    isField: () => true,
    endsList: () => false,
    takesList: (candidate, candidateIndex) => {
      const from = candidate.prefix.length + candidate.key.length;
      if (listCloseAt(lines[candidate.lineIndex] as string, from, false) >= 0) return true;
      const nextKeyLine = candidates[candidateIndex + 1]?.lineIndex ?? lines.length;
      for (let index = candidate.lineIndex + 1; index < lines.length; index += 1) {
        const scan = scanLine(lines[index] as string, 0, states[index] as boolean);
        const first = scan.words[0];
        if (scan.close >= 0 && (first === undefined || scan.close < first.start)) return true;
        if (first !== undefined) return index !== nextKeyLine;
      }
      return false;
    },
  };
}

/**
 * Fills in each field's description and, for repeated keys, the field it follows. A field without
 * a comment of its own takes the sub-heading above it; the key lines that follow a sub-heading
 * without a gap (a name, then an address) share it.
 */
function describe(
  fields: ReturnField[],
  lines: readonly string[],
  states: readonly boolean[],
  descriptions: ReadonlyMap<string, string> | null,
): ReturnField[] {
  const counts = new Map<string, number>();
  for (const field of fields) counts.set(field.key, (counts.get(field.key) ?? 0) + 1);
  let subHeading = "";
  fields.forEach((field, index) => {
    const before = fields[index - 1];
    const joined = before !== undefined && lastLineOf(before) === field.lineIndex - 1;
    // A key line right below another field has no comment block of its own above it.
    const own = joined ? "" : subHeadingAbove(lines, states, field.lineIndex);
    subHeading = own !== "" || !joined ? own : subHeading;
    const running = commentRunningOn(lines, states, field.lineIndex);
    const comment = running === "" ? field.comment : joinWords(field.comment, running);
    field.description = descriptionOf(field, subHeading, descriptions, comment);
    if ((counts.get(field.key) ?? 0) > 1 && before !== undefined)
      field.follows = lineName(before.key) ?? before.label;
  });
  return fields;
}

/** A comment that lists a key's answers and says nothing else. */
const ANSWER_LIST = /^\(\s*answer:[^()]*\)$/i;

function joinWords(first: string, second: string): string {
  return first === "" ? second : `${first} ${second}`;
}

/**
 * What a field is for: what the form's blank template says, else the field's comment (with the
 * lines it runs on to) or the sub-heading above it, or both when the comment only lists answers.
 * A comment after a value on a list's key line, before its ";", is that value's note (a payer's
 * name), so such a list takes the sub-heading first.
 */
export function descriptionOf(
  field: ReturnField,
  subHeading: string,
  descriptions: ReadonlyMap<string, string> | null,
  comment = field.comment,
): string {
  const fromTemplate = descriptions?.get(field.key) ?? "";
  if (fromTemplate !== "") return fromTemplate;
  if (commentIsKeyLineNote(field)) return subHeading !== "" ? subHeading : comment;
  // `{ Did you materially participate ? }` above `GPartic: { (answer: Yes, No) }`: the question
  // stands above, the comment only lists its answers.
  if (subHeading !== "" && ANSWER_LIST.test(comment)) return `${subHeading} ${comment}`;
  return comment !== "" ? comment : subHeading;
}

/** Whether the comment on a list's key line, before its ";", is the note of a value there. */
export function commentIsKeyLineNote(field: ReturnField): boolean {
  return (
    field.list !== null && field.list.keyLine.words.length > 0 && !field.suffix.startsWith(";")
  );
}

/** The last line that belongs to a field: its key line, or the last line of its list. */
export function lastLineOf(field: ReturnField): number {
  return field.list === null ? field.lineIndex : field.list.lastLineIndex;
}

/**
 * The fields of a filled-in return, each with the lines that carry its further values up to the
 * ";" that closes its list. The form's blank template, when it fits the text, says which keys the
 * form has and which take lists; a key-shaped line that is not one of them (a pragma, or a value
 * such as the adjustment code `B 12.34`) is no field. Without a fitting template, the text alone
 * decides.
 */
export function readReturnInFull(text: string, schema: FormSchema | null): ReturnReading {
  return readKept(text, schema).reading;
}

/** A reading with what it was read from, so that a later text can be read from it again. */
export interface KeptReading {
  text: string;
  schema: FormSchema | null;
  lines: readonly string[];
  /** Whether each line starts inside a comment. */
  states: readonly boolean[];
  /** The lines that start like keys. */
  candidates: readonly TemplateField[];
  /** The blank template's descriptions of the keys, when its keys were used for the reading. */
  descriptions: ReadonlyMap<string, string> | null;
  reading: ReturnReading;
}

/**
 * Reads a return in full and keeps what the reading was made from; see `readReturnInFull`.
 * `lines` are the text's lines when the caller has split them already.
 */
export function readKept(
  text: string,
  schema: FormSchema | null,
  lines: readonly string[] = splitLines(text),
): KeptReading {
  const states = commentStates(lines);
  const candidates = parseSplitTemplate(lines, states);
  const fits = schema !== null && schemaFits(schema, candidates);
  const rules = fits ? schemaRules(schema) : textRules(lines, states, candidates);
  const descriptions = fits ? (schema.descriptions ?? null) : null;
  const reading = read(lines, states, candidates, rules, 0, lines.length - 1, true);
  describe(reading.fields, lines, states, descriptions);
  return {
    text,
    schema,
    lines,
    states,
    candidates: sharingFields(candidates, reading.fields),
    descriptions,
    reading,
  };
}

/**
 * The key lines with each field's line given by the field itself, which holds all a key line
 * does: a long return keeps one object a field rather than two.
 */
function sharingFields(
  candidates: readonly TemplateField[],
  fields: readonly ReturnField[],
): readonly TemplateField[] {
  let next = 0;
  return candidates.map((candidate) => {
    while (next < fields.length && (fields[next] as ReturnField).lineIndex < candidate.lineIndex)
      next += 1;
    const field = fields[next];
    return field !== undefined && field.lineIndex === candidate.lineIndex ? field : candidate;
  });
}

/** The fields of a filled-in return; see `readReturnInFull`. */
export function readReturn(text: string, schema: FormSchema | null): ReturnField[] {
  return readReturnInFull(text, schema).fields;
}

/**
 * A template fits a text when nearly every line of the text that starts like a key starts with
 * one of its keys: a pragma or two (`Round_to_Whole_Dollars`, `MarkupPDF`) or a value such as
 * `B 12.34` may stand among them, or one line in ten.
 */
function schemaFits(schema: FormSchema, candidates: readonly TemplateField[]): boolean {
  let known = 0;
  for (const candidate of candidates) if (schema.keys.has(candidate.key)) known += 1;
  const others = candidates.length - known;
  return known > 0 && (others <= 2 || others * 10 <= known);
}
