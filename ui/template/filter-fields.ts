import type { TemplateField } from "./template-field";
import { trimWhiteSpace } from "./text-rules";

/** The fields whose key, label, comment or section contain the query, ignoring case. */
export function filterFields(fields: readonly TemplateField[], query: string): TemplateField[] {
  const needle = trimWhiteSpace(query).toLowerCase();
  if (needle === "") {
    return [...fields];
  }
  return fields.filter((field) =>
    `${field.key} ${field.label} ${field.comment} ${field.section}`.toLowerCase().includes(needle),
  );
}
