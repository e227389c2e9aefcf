import { ChevronDown } from "lucide-react";

import { BLANK_CHOICE_LABEL, shownChoice } from "../../template";
import { DraftInput } from "./draft-input";

interface ValueControlProps {
  id: string;
  /** What the value is, for the name of its word suggestions. */
  name: string;
  /** The accessible name, when no visible label names the box. */
  label?: string;
  value: string;
  /** Yes/no options: the value is picked from a list. */
  choices: readonly string[] | null;
  /** Words the key accepts: offered beside a box that still takes any text. */
  words: readonly string[] | null;
  describedBy: string | undefined;
  /** Marks a value the solver would refuse. */
  invalid?: boolean;
  onType(value: string): void;
  onFocus?(): void;
  onBlur?(): void;
}

/** The control of one value: a choice list, a box with word suggestions, or a plain box. */
export function ValueControl(props: ValueControlProps) {
  const { id, name, label, value, choices, words, describedBy, invalid, onType, onFocus, onBlur } =
    props;
  if (choices !== null) {
    return (
      <select
        id={id}
        aria-label={label}
        value={shownChoice(choices, value)}
        aria-describedby={describedBy}
        onChange={(event) => onType(event.target.value)}
      >
        {choices.map((choice) => (
          <option key={choice} value={choice}>
            {choice === "" ? BLANK_CHOICE_LABEL : choice}
          </option>
        ))}
      </select>
    );
  }
  const box = (
    <DraftInput
      id={id}
      aria-label={label}
      value={value}
      aria-describedby={describedBy}
      aria-invalid={invalid || undefined}
      onType={onType}
      onFocus={onFocus}
      onBlur={onBlur}
    />
  );
  if (words === null) return box;
  return (
    <div className="word-choice">
      {box}
      <div className="word-choice__picker">
        <ChevronDown aria-hidden="true" size={16} />
        <select
          aria-label={`Choices for ${name}`}
          value=""
          onChange={(event) => {
            if (event.target.value !== "") onType(event.target.value);
          }}
        >
          <option value="" disabled hidden>
            Choose
          </option>
          {words.map((word) => (
            <option key={word} value={word}>
              {word}
            </option>
          ))}
        </select>
      </div>
    </div>
  );
}
