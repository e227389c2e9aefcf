import type { TemplateField } from "./template-field";

/** Fields grouped by section title, groups in order of each title's first field. */
export function groupFieldsBySection<Field extends TemplateField>(
  fields: readonly Field[],
): { section: string; fields: Field[] }[] {
  const groups: { section: string; fields: Field[] }[] = [];
  const bySection = new Map<string, { section: string; fields: Field[] }>();
  for (const field of fields) {
    let group = bySection.get(field.section);
    if (group === undefined) {
      group = { section: field.section, fields: [] };
      bySection.set(field.section, group);
      groups.push(group);
    }
    group.fields.push(field);
  }
  return groups;
}
