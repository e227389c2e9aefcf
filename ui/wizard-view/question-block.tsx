import { useId } from "react";

import { toggleOption, type AnswerValue, type WizardQuestion } from "../wizard";
import { isDone, isTicked, shownChoice, shownText } from "./answer-display";

interface QuestionBlockProps {
  question: WizardQuestion;
  value: AnswerValue | undefined;
  onAnswer(questionId: string, value: AnswerValue): void;
}

/** One question: its label, its helper and the control its type calls for. */
export function QuestionBlock({ question, value, onAnswer }: QuestionBlockProps) {
  const id = useId();
  const labelId = `${id}-label`;
  const helperId = question.helper === undefined ? undefined : `${id}-helper`;
  const answer = (next: AnswerValue) => onAnswer(question.id, next);
  const caption = (
    <>
      <span id={labelId} className="wizard-question__label">
        {question.label}
      </span>
      {helperId !== undefined && (
        <span id={helperId} className="wizard-question__helper">
          {question.helper}
        </span>
      )}
    </>
  );
  const options = question.options ?? [];

  if (question.type === "multiselect") {
    // Tick boxes cannot share one label, so the block is a named group instead.
    return (
      <div
        className="wizard-question"
        role="group"
        aria-labelledby={labelId}
        aria-describedby={helperId}
      >
        {caption}
        <div className="choice-grid">
          {options.map((option) => (
            <label key={option} className="choice-row">
              <input
                type="checkbox"
                checked={isTicked(value, option)}
                onChange={(event) => answer(toggleOption(value, option, event.target.checked))}
              />
              <span>{option}</span>
            </label>
          ))}
        </div>
      </div>
    );
  }

  // The control is named by the question's label alone; the helper describes it.
  const named = { "aria-labelledby": labelId, "aria-describedby": helperId };
  let control;
  switch (question.type) {
    case "select":
      control = (
        <select
          {...named}
          value={shownChoice(value, options)}
          onChange={(event) => answer(event.target.value)}
        >
          <option value="">Choose one</option>
          {options.map((option) => (
            <option key={option} value={option}>
              {option}
            </option>
          ))}
        </select>
      );
      break;
    case "text":
    case "number":
      control = (
        <input
          {...named}
          // A number box reports the empty text while its entry is not a valid number.
          type={question.type}
          value={shownText(value)}
          spellCheck={false}
          autoComplete="off"
          onChange={(event) => answer(event.target.value)}
        />
      );
      break;
    case "textarea":
      control = (
        <textarea
          {...named}
          value={shownText(value)}
          spellCheck={false}
          onChange={(event) => answer(event.target.value)}
        />
      );
      break;
    case "checkbox":
      control = (
        <span className="choice-row choice-row--single">
          <input
            type="checkbox"
            aria-labelledby={`${labelId} ${id}-done`}
            aria-describedby={helperId}
            checked={isDone(value)}
            onChange={(event) => answer(event.target.checked)}
          />
          <span id={`${id}-done`}>Done</span>
        </span>
      );
      break;
  }

  return (
    <label className="wizard-question">
      {caption}
      {control}
    </label>
  );
}
