import {
  useEffect,
  useId,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type ReactNode,
} from "react";

import {
  ReadingFollower,
  federalNameReading,
  filterReturnFields,
  groupFieldsBySection,
  writeFileName,
  type FormSchema,
} from "../../template";
import type { LastYearValues } from "../../last-year";
import { FieldSection, type ReturnSection } from "./field-section";
import { VIRTUAL_FROM } from "./field-rows";
import { VirtualFieldList } from "./virtual-field-list";
import type { TextEdit } from "../text-edit";
import { useTopOnNewDocument } from "../use-top-on-new-document";
import { fieldCountText } from "../workspace-text";
import "./fields-view.css";

interface FieldsViewProps {
  templateText: string;
  /** What the form's blank template says about its keys, once it has been read. */
  schema: FormSchema | null;
  searchText: string;
  onSearch(text: string): void;
  onEdit(edit: TextEdit): void;
  /** The federal results last computed, offered to the fields that name them. */
  federalResults?: string | null;
  /** The form the text is a return of: the search belongs to it and clears when it changes. */
  formId?: string;
  /** Asks to show a field, as a link from a solver error does; a new object asks again. */
  focusRequest?: FieldFocusRequest | null;
  /** Last year's values by key, shown beside each field; null when none are shown. */
  lastYear?: LastYearValues | null;
  /** Shown above the fields: which last-year return stands beside them. */
  lastYearPanel?: ReactNode;
  /** Changes with each new document, which opens at its top. */
  documentKey?: number;
}

/** A request to bring one field into view and put the focus in its first box. */
export interface FieldFocusRequest {
  key: string;
}

/** The first box of the field card with the key, or null. */
function fieldBox(list: HTMLElement | null, key: string): HTMLElement | null {
  const cards = list?.querySelectorAll<HTMLElement>(".tax-field[data-field-key]") ?? [];
  for (const card of cards) {
    if (card.dataset.fieldKey === key) return card.querySelector<HTMLElement>("input, select");
  }
  return null;
}

/** The fields of the return by section, filtered by the search text. */
export function FieldsView({
  templateText,
  schema,
  searchText,
  onSearch,
  onEdit,
  federalResults = null,
  formId = "",
  focusRequest = null,
  lastYear = null,
  lastYearPanel = null,
  documentKey = 0,
}: FieldsViewProps) {
  const searchId = useId();
  const listRef = useRef<HTMLDivElement>(null);
  useTopOnNewDocument(listRef, documentKey);
  // The search was typed for one form; on another it would only hide fields. Cleared before the
  // new form's fields are painted.
  const searchForm = useRef(formId);
  useLayoutEffect(() => {
    if (searchForm.current === formId) return;
    searchForm.current = formId;
    onSearch("");
  }, [formId, onSearch]);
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
  const virtual = shown.length >= VIRTUAL_FROM;
  const handled = useRef<FieldFocusRequest | null>(null);
  useEffect(() => {
    if (focusRequest === null || focusRequest === handled.current) return;
    if (searchText !== "" && !shown.some((field) => field.key === focusRequest.key)) {
      // A search that hides the field goes; the field is shown on the next render.
      onSearch("");
      return;
    }
    handled.current = focusRequest;
    // The long list brings the field into view itself: its card may not be drawn yet.
    if (virtual) return;
    const box = fieldBox(listRef.current, focusRequest.key);
    box?.scrollIntoView?.({ block: "center" });
    box?.focus({ preventScroll: true });
  }, [focusRequest, shown, searchText, onSearch, virtual]);
  const groups: ReturnSection[] = useMemo(() => groupFieldsBySection(shown), [shown]);
  // Written as the form's solver reads a file name, once for every card.
  const federalName = useMemo(
    () =>
      federalResults === null ? null : writeFileName(federalResults, federalNameReading(formId)),
    [federalResults, formId],
  );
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
      {lastYearPanel}
      {reading.otherKeys.length > 0 && (
        <p className="fields-others">
          Not fields of this form, kept in the text as they stand:{" "}
          {reading.otherKeys
            .map((other) => `${other.key} (line ${other.lineIndex + 1})`)
            .join(", ")}
          .
        </p>
      )}
      {virtual ? (
        <VirtualFieldList
          groups={groups}
          headingIdBase={searchId}
          onEdit={onEdit}
          federalResults={federalName}
          lastYear={lastYear}
          focusKey={focusRequest}
        />
      ) : (
        <div className="section-list" ref={listRef}>
          {groups.map((group, index) => (
            <FieldSection
              key={group.section}
              group={group}
              headingId={`${searchId}-section-${index}`}
              onEdit={onEdit}
              federalResults={federalName}
              lastYear={lastYear}
            />
          ))}
        </div>
      )}
    </div>
  );
}
