/** One editable template line as parsed from the template text; derived, never stored. */
export interface TemplateField {
  id: string;
  key: string;
  label: string;
  value: string;
  comment: string;
  section: string;
  lineIndex: number;
  prefix: string;
  separator: string;
  suffix: string;
}

/** A section title with its fields in template order. */
export interface SectionGroup {
  section: string;
  fields: TemplateField[];
}
