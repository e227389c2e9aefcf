import { useId, useMemo } from "react";

import { filterFields, groupFieldsBySection, parseTemplate, type TemplateField } from "../template";
import { FieldSection } from "./field-section";
import { fieldCountText } from "./workspace-text";

interface FieldsViewProps {
  templateText: string;
  searchText: string;
  onSearch(text: string): void;
  onFieldChange(field: TemplateField, value: string): void;
}

/** The template's fields by section, filtered by the search text. */
export function FieldsView({ templateText, searchText, onSearch, onFieldChange }: FieldsViewProps) {
  const searchId = useId();
  const fields = useMemo(() => parseTemplate(templateText), [templateText]);
  const shown = useMemo(() => filterFields(fields, searchText), [fields, searchText]);
  const groups = useMemo(() => groupFieldsBySection(shown), [shown]);
  return (
    <div className="fields-view">
      <div className="fields-toolbar">
        <div className="search-box">
          <label htmlFor={searchId}>Search fields</label>
          <input
            id={searchId}
            type="search"
            value={searchText}
            spellCheck={false}
            autoComplete="off"
            onChange={(event) => onSearch(event.target.value)}
          />
        </div>
        <p className="field-count" aria-live="polite">
          {fieldCountText(shown.length)}
        </p>
      </div>
      <div className="section-list">
        {groups.map((group, index) => (
          <FieldSection
            key={group.section}
            group={group}
            headingId={`${searchId}-section-${index}`}
            onFieldChange={onFieldChange}
          />
        ))}
      </div>
    </div>
  );
}
