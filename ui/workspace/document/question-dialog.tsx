import { useEffect, useId, useRef } from "react";

import type { Question, QuestionAnswer } from "./use-question";

interface Choice {
  answer: QuestionAnswer;
  label: string;
  primary?: boolean;
}

function wording(question: Question): { title: string; body: string; choices: Choice[] } {
  if (question.kind === "unsaved") {
    return {
      title: `Save changes to ${question.name}?`,
      body: "Your changes are not saved yet. Save them, discard them, or cancel and stay.",
      choices: [
        { answer: "save", label: "Save", primary: true },
        { answer: "discard", label: "Discard" },
        { answer: "cancel", label: "Cancel" },
      ],
    };
  }
  if (question.kind === "replace-empty") {
    return {
      title: `Replace ${question.name} with an empty return?`,
      body: "The return has no text. Saving it leaves the file empty, and what the file holds now is lost.",
      choices: [
        { answer: "cancel", label: "Cancel", primary: true },
        { answer: "replace", label: "Replace with empty" },
      ],
    };
  }
  if (question.kind === "changed-on-disk") {
    return {
      title: `${question.name} changed on disk since you opened it`,
      body: "Another window or program saved it after you opened it. Replace what it holds now with this return, keep both by saving this return under a new name beside it, or cancel.",
      choices: [
        { answer: "keep-both", label: "Keep both", primary: true },
        { answer: "replace", label: "Replace" },
        { answer: "cancel", label: "Cancel" },
      ],
    };
  }
  if (question.kind === "restore-draft") {
    return {
      title: `Quillix closed with unsaved changes to ${question.name}`,
      body: "They were kept as a recovery draft. Restore them as unsaved changes, or discard them.",
      choices: [
        { answer: "restore", label: "Restore", primary: true },
        { answer: "discard", label: "Discard" },
      ],
    };
  }
  if (question.kind === "create-folder") {
    return {
      title: `Create the folder ${question.folder}?`,
      body: "The folder to save into does not exist yet. Create it, then save the return there.",
      choices: [
        { answer: "create", label: "Create and save", primary: true },
        { answer: "cancel", label: "Cancel" },
      ],
    };
  }
  return {
    title: `Replace ${question.name}?`,
    body: "A file of that name already exists there. Replacing it overwrites what it holds.",
    choices: [
      { answer: "replace", label: "Replace", primary: true },
      { answer: "cancel", label: "Cancel" },
    ],
  };
}

/** A modal question over the workspace; Escape cancels, Tab stays inside it. */
export function QuestionDialog({
  question,
  onAnswer,
}: {
  question: Question;
  onAnswer(answer: QuestionAnswer): void;
}) {
  const id = useId();
  const dialog = useRef<HTMLDivElement>(null);
  const { title, body, choices } = wording(question);

  useEffect(() => {
    const before = document.activeElement;
    dialog.current?.querySelector<HTMLButtonElement>("button")?.focus();
    return () => {
      if (before instanceof HTMLElement) before.focus();
    };
  }, []);

  return (
    <div className="dialog-backdrop">
      <div
        ref={dialog}
        className="dialog"
        role="alertdialog"
        aria-modal="true"
        aria-labelledby={`${id}-title`}
        aria-describedby={`${id}-body`}
        onKeyDown={(event) => {
          if (event.key === "Escape") {
            event.preventDefault();
            onAnswer("cancel");
          } else if (event.key === "Tab") {
            const buttons = [...(dialog.current?.querySelectorAll("button") ?? [])];
            const at = buttons.indexOf(document.activeElement as HTMLButtonElement);
            const next = (at + (event.shiftKey ? -1 : 1) + buttons.length) % buttons.length;
            event.preventDefault();
            buttons[next]?.focus();
          }
        }}
      >
        <h2 id={`${id}-title`}>{title}</h2>
        <p id={`${id}-body`}>{body}</p>
        <div className="dialog__actions">
          {choices.map((choice) => (
            <button
              key={choice.answer}
              type="button"
              className={`button ${choice.primary ? "button--primary" : "button--secondary"}`}
              onClick={() => onAnswer(choice.answer)}
            >
              {choice.label}
            </button>
          ))}
        </div>
      </div>
    </div>
  );
}
