import { useId, useMemo, useState } from "react";

import {
  ReadingFollower,
  filterReturnFields,
  groupFieldsBySection,
  type FormSchema,
} from "../template";
import { FieldSection, type ReturnSection } from "./field-section";
import type { TextEdit } from "./text-edit";
import { fieldCountText } from "./workspace-text";

interface FieldsViewProps {
  templateText: string;
  /** What the form's blank template says about its keys, once it has been read. */
  schema: FormSchema | null;
  searchText: string;
  onSearch(text: string): void;
  onEdit(edit: TextEdit): void;
  /** The federal results last computed, offered to the fields that name them. */
  federalResults?: string | null;
}

/** The fields of the return by section, filtered by the search text. */
export function FieldsView({
  templateText,
  schema,
  searchText,
  onSearch,
  onEdit,
  federalResults = null,
}: FieldsViewProps) {
  const searchId = useId();
  // Each text is read from the one before: a keystroke re-reads only the field it changed.
  const [follower] = useState(() => new ReadingFollower());
  const reading = useMemo(
    () => follower.follow(templateText, schema),
    [follower, templateText, schema],
  );
  const shown = useMemo(
    () => filterReturnFields(reading.fields, searchText),
    [reading, searchText],
  );
  const groups: ReturnSection[] = useMemo(() => groupFieldsBySection(shown), [shown]);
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
      {reading.otherKeys.length > 0 && (
        <p className="fields-others">
          Not fields of this form, kept in the text as they stand:{" "}
          {reading.otherKeys
            .map((other) => `${other.key} (line ${other.lineIndex + 1})`)
            .join(", ")}
          .
        </p>
      )}
      <div className="section-list">
        {groups.map((group, index) => (
          <FieldSection
            key={group.section}
            group={group}
            headingId={`${searchId}-section-${index}`}
            onEdit={onEdit}
            federalResults={federalResults}
          />
        ))}
      </div>
    </div>
  );
}
