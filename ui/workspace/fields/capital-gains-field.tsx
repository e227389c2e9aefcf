import { Plus, Trash2 } from "lucide-react";
import { useEffect, useRef, useState } from "react";

import {
  CAPITAL_GAIN_PARTS,
  EMPTY_ENTRY_VALUE,
  LIST_STRUCTURE,
  addCapitalGainEntry,
  capitalGainEntries,
  removeCapitalGainEntry,
  type CapitalGainEntry,
  type ReturnField,
  type ValueList,
  type WordAt,
} from "../../template";
import { DraftInput } from "./draft-input";
import { NoteBox } from "./note-box";
import { UnclosedListWarning } from "./unclosed-list-warning";
import type { TextEdit } from "../text-edit";
import { useRegionEdit } from "./use-region-edit";

interface CapitalGainsFieldProps {
  field: ReturnField;
  describedBy: string | undefined;
  onEdit(edit: TextEdit): void;
}

const WORD_REFUSED = "Each box takes one value, without blanks, ; { or }.";
const NOTE_REFUSED = "A name cannot hold { or }: they would end the note.";

interface WordBoxProps {
  name: string;
  word: WordAt;
  onEdit(edit: TextEdit): void;
  onRefusal(text: string): void;
}

/** One value of an entry; an emptied box writes "~", which keeps the other values in place. */
function WordBox({ name, word, onEdit, onRefusal }: WordBoxProps) {
  const region = useRegionEdit(onEdit);
  return (
    <DraftInput
      aria-label={name}
      placeholder={EMPTY_ENTRY_VALUE}
      value={word.text === EMPTY_ENTRY_VALUE ? "" : word.text}
      onType={(draft) => {
        if (/\s/.test(draft) || LIST_STRUCTURE.test(draft)) {
          onRefusal(WORD_REFUSED);
          return;
        }
        onRefusal("");
        region.write(draft === "" ? EMPTY_ENTRY_VALUE : draft);
      }}
      onFocus={() => region.begin(word.lineIndex, word.span)}
      onBlur={() => {
        region.end();
        onRefusal("");
      }}
    />
  );
}

interface EntryProps {
  field: ReturnField;
  entry: CapitalGainEntry;
  number: number;
  onEdit(edit: TextEdit): void;
}

/** One sale: what was held, and its cost, proceeds, dates and adjustment. */
function Entry({ field, entry, number, onEdit }: EntryProps) {
  const [refusal, setRefusal] = useState("");
  const line = entry.nameLine;
  const missing = CAPITAL_GAIN_PARTS.length - entry.words.length;
  const prefix = `${field.label} entry ${number}`;
  return (
    <fieldset className="gain-entry">
      <legend>Entry {number}</legend>
      <label className="gain-entry__name">
        <span>Holding</span>
        <NoteBox
          line={line}
          label={`${prefix} holding`}
          placeholder="What was sold"
          refusal={NOTE_REFUSED}
          onEdit={onEdit}
          onRefusal={setRefusal}
        />
      </label>
      <div className="gain-entry__values">
        {CAPITAL_GAIN_PARTS.map((part, index) => {
          const word = entry.words[index];
          return (
            <label key={part} className="gain-entry__value">
              <span>{part}</span>
              {word === undefined ? (
                <input type="text" aria-label={`${prefix} ${part}`} disabled value="" />
              ) : (
                <WordBox
                  name={`${prefix} ${part}`}
                  word={word}
                  onEdit={onEdit}
                  onRefusal={setRefusal}
                />
              )}
            </label>
          );
        })}
      </div>
      <div className="gain-entry__foot">
        {missing > 0 && (
          <p className="value-list__warning">
            This entry lacks {missing} of its {CAPITAL_GAIN_PARTS.length} values; add them in the
            Raw view.
          </p>
        )}
        {refusal !== "" && (
          <p className="value-row__refusal" role="alert">
            {refusal}
          </p>
        )}
        <button
          type="button"
          className="text-button"
          onClick={() => onEdit((text) => removeCapitalGainEntry(text, field, entry))}
        >
          <Trash2 aria-hidden="true" size={16} />
          Remove entry {number}
        </button>
      </div>
    </fieldset>
  );
}

/** A capital-gain list read as entries of six values each, not as loose values. */
export function CapitalGainsField({ field, describedBy, onEdit }: CapitalGainsFieldProps) {
  const list = field.list as ValueList;
  const entries = capitalGainEntries(list);
  // The entry to focus once an added one has rendered.
  const focusEntry = useRef<number | null>(null);
  const container = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const wanted = focusEntry.current;
    if (wanted === null || wanted >= entries.length) return;
    focusEntry.current = null;
    const boxes = container.current?.querySelectorAll<HTMLElement>(".gain-entry");
    boxes?.[wanted]?.querySelector<HTMLInputElement>(".gain-entry__value input")?.focus();
  }, [entries.length]);

  return (
    <div
      ref={container}
      className="gain-entries"
      role="group"
      aria-label={`${field.label} entries`}
      aria-describedby={describedBy}
    >
      {entries.map((entry, index) => (
        <Entry
          key={`${entry.words[0]?.lineIndex}:${entry.words[0]?.span.start}`}
          field={field}
          entry={entry}
          number={index + 1}
          onEdit={onEdit}
        />
      ))}
      <div className="value-list__foot">
        <button
          type="button"
          className="text-button"
          onClick={() => {
            onEdit((text) => addCapitalGainEntry(text, field).text);
            focusEntry.current = entries.length;
          }}
        >
          <Plus aria-hidden="true" size={16} />
          Add entry
        </button>
        <UnclosedListWarning list={list} />
      </div>
    </div>
  );
}
