import { filterFields } from "./filter-fields";
import { lineName } from "./line-name";
import type { ReturnField } from "./return-field";
import { trimWhiteSpace } from "./text-rules";

/**
 * The fields of a return that match the search: as a template's fields match it (key, label,
 * comment, section), or by the name of their line, or through a description taken from a
 * sub-heading, or a note on a value.
 */
export function filterReturnFields(
  fields: readonly ReturnField[],
  query: string,
): readonly ReturnField[] {
  const needle = trimWhiteSpace(query).toLowerCase();
  if (needle === "") return fields;
  const matched = new Set<ReturnField>(filterFields(fields, query) as ReturnField[]);
  return fields.filter(
    (field) =>
      matched.has(field) ||
      (lineName(field.key)?.toLowerCase().includes(needle) ?? false) ||
      field.description.toLowerCase().includes(needle) ||
      (field.list?.lines.some((line) => line.note.toLowerCase().includes(needle)) ?? false),
  );
}
