import type { TemplateField } from "./template-field";
import { splitLines } from "./text-rules";

/** The blanks and tabs a value line keeps between its value and what follows it. */
export function gapAfterValue(current: string | undefined, field: TemplateField, value: string) {
  const suffix = field.suffix;
  // Blanks at the end of a line hold no layout.
  if (suffix === "") return "";
  const head = field.prefix + field.key + field.separator;
  const fits =
    current !== undefined &&
    current.length >= head.length + suffix.length &&
    current.startsWith(head) &&
    current.endsWith(suffix);
  const middle = fits ? current.slice(head.length, current.length - suffix.length) : "";
  const gap = /[ \t]*$/.exec(middle)?.[0] ?? "";
  if (gap === "") {
    // A value typed against a comment would run into it: set them apart with one blank.
    return value !== "" && suffix.startsWith("{") && !/[ \t]$/.test(value) ? " " : "";
  }
  if (gap.includes("\t")) return gap;
  // Blanks only: the comment keeps its column while the value fits before it.
  return " ".repeat(Math.max(1, middle.length - value.length));
}

/**
 * The template text with the field's line rebuilt around a new value; lines joined with LF. The
 * blanks between the value and a comment or ";" after it stay, so columns stay aligned.
 */
export function rewriteFieldLine(text: string, field: TemplateField, value: string): string {
  const lines = splitLines(text);
  const current = lines[field.lineIndex];
  if (current === undefined || current === "") {
    return text;
  }
  const gap = gapAfterValue(current, field, value);
  lines[field.lineIndex] = field.prefix + field.key + field.separator + value + gap + field.suffix;
  return lines.join("\n");
}
