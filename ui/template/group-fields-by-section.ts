import type { SectionGroup, TemplateField } from "./template-field";

/** Fields grouped by section title, groups in order of each title's first field. */
export function groupFieldsBySection(fields: readonly TemplateField[]): SectionGroup[] {
  const groups: SectionGroup[] = [];
  const bySection = new Map<string, SectionGroup>();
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
