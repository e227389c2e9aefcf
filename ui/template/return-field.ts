import type { Span } from "./line-scan";
import type { TemplateField } from "./template-field";

/** One line of a list of values: the key line's own part, or a further line before the ";". */
export interface ListLine {
  lineIndex: number;
  /** The blanks and tabs that start the line. */
  indent: string;
  /** Where the line ends without the blanks and tabs that may trail it. */
  end: number;
  /** The value text as written, from its first word to its last; empty when the line has none. */
  value: string;
  /** Where the value text stands in the line; where a value would go when it is empty. */
  valueSpan: Span;
  /** The value words, as written. */
  words: string[];
  /** Where each value word stands in the line. */
  wordSpans: Span[];
  /** The line's own note: its first comment outside the value, trimmed; empty when none. */
  note: string;
  /** Where the note's trimmed text stands, or null when the line has no such comment. */
  noteSpan: Span | null;
  /** Whether the ";" that closes the list stands on this line. */
  closes: boolean;
}

/** The values of a key that takes a list ending with ";". */
export interface ValueList {
  /** The key line's own part, after the key and its separator. */
  keyLine: ListLine;
  /** The further lines of the list that hold a value or a note, in order. */
  lines: ListLine[];
  /** The line that holds the closing ";", or null when nothing closes the list. */
  closeLineIndex: number | null;
  /** The last line that belongs to the list. */
  lastLineIndex: number;
}

/** A field of a filled-in return: a template field with its description and its list, if any. */
export interface ReturnField extends TemplateField {
  /** The field's own comment, or the sub-heading comment that introduces it. */
  description: string;
  /** For a key that occurs more than once, the name of the field before it; else "". */
  follows: string;
  /** The list of values, for keys that take one; null for a key with a single value. */
  list: ValueList | null;
}
