import type { TemplateField } from "./template-field";
import { splitLines } from "./text-rules";

/** The template text with the field's line rebuilt around a new value; lines joined with LF. */
export function rewriteFieldLine(text: string, field: TemplateField, value: string): string {
  const lines = splitLines(text);
  const current = lines[field.lineIndex];
  if (current === undefined || current === "") {
    return text;
  }
  lines[field.lineIndex] = field.prefix + field.key + field.separator + value + field.suffix;
  return lines.join("\n");
}
