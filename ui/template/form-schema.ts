import { commentStates } from "./comment-state";
import { scanLine } from "./line-scan";
import { parseSplitTemplate } from "./parse-template";
import { readReturn } from "./read-return";
import type { FormSchema } from "./form-schema-type";
import { splitLines } from "./text-rules";

export type { FormSchema } from "./form-schema-type";

/**
 * The keys of a blank template. A key takes a list when a ";" outside comments follows it before
 * the next key line: on its own line (`L1b ;`) or on a later one (`L1a` then `;`).
 */
export function formSchema(templateText: string): FormSchema {
  const lines = splitLines(templateText);
  const states = commentStates(lines);
  const fields = parseSplitTemplate(lines, states);
  const keys = new Set<string>();
  const listKeys = new Set<string>();
  fields.forEach((field, index) => {
    keys.add(field.key);
    const next = fields[index + 1]?.lineIndex ?? lines.length;
    const keyPartEnd = field.prefix.length + field.key.length;
    for (let lineIndex = field.lineIndex; lineIndex < next; lineIndex += 1) {
      const from = lineIndex === field.lineIndex ? keyPartEnd : 0;
      if (scanLine(lines[lineIndex] as string, from, states[lineIndex] as boolean).close >= 0) {
        listKeys.add(field.key);
        break;
      }
    }
  });
  const descriptions = new Map<string, string>();
  for (const field of readReturn(templateText, null)) {
    if (field.description !== "" && !descriptions.has(field.key))
      descriptions.set(field.key, field.description);
  }
  return { keys, listKeys, descriptions };
}
