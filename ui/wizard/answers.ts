import type { KeyValueStore } from "../storage";

/** An answer: a text, a list of ticked options, or a tick box state. */
export type AnswerValue = string | readonly string[] | boolean;

/** Answers by question id; a Map keeps first-set order even for keys like "5". */
export type WizardAnswers = ReadonlyMap<string, AnswerValue>;

/** Storage key of the wizard answers record. */
export const ANSWERS_KEY = "quillix.taxWizardAnswers.v1";

function isAnswerValue(value: unknown): value is AnswerValue {
  if (typeof value === "string" || typeof value === "boolean") {
    return true;
  }
  return Array.isArray(value) && value.every((item) => typeof item === "string");
}

/** Names of the members of a JSON object text, in the order they are written. */
function topLevelMemberNames(text: string): string[] {
  const names: string[] = [];
  let depth = 0;
  let expectName = false;
  for (let i = 0; i < text.length; i += 1) {
    const ch = text[i];
    if (ch === '"') {
      let end = i + 1;
      while (text[end] !== '"') {
        end += text[end] === "\\" ? 2 : 1;
      }
      if (depth === 1 && expectName) {
        names.push(JSON.parse(text.slice(i, end + 1)) as string);
        expectName = false;
      }
      i = end;
    } else if (ch === "{" || ch === "[") {
      depth += 1;
      expectName = depth === 1;
    } else if (ch === "}" || ch === "]") {
      depth -= 1;
    } else if (ch === "," && depth === 1) {
      expectName = true;
    }
  }
  return names;
}

/** The stored answers, or none when the record is missing or holds one unsound member. */
export function loadAnswers(store: KeyValueStore): WizardAnswers {
  const text = store.read(ANSWERS_KEY);
  if (text === null || text === "") {
    return new Map();
  }
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return new Map();
  }
  if (typeof value !== "object" || value === null || Array.isArray(value)) {
    return new Map();
  }
  const record = value as Record<string, unknown>;
  if (!Object.values(record).every(isAnswerValue)) {
    return new Map();
  }
  // JSON.parse moves integer-like names to the front; the text itself keeps the stored order.
  const answers = new Map<string, AnswerValue>();
  for (const name of topLevelMemberNames(text)) {
    answers.set(name, record[name] as AnswerValue);
  }
  return answers;
}

/** Stores the answers as compact JSON, members in first-set order. */
export function saveAnswers(store: KeyValueStore, answers: WizardAnswers): void {
  const members: string[] = [];
  for (const [name, value] of answers) {
    members.push(`${JSON.stringify(name)}:${JSON.stringify(value)}`);
  }
  store.write(ANSWERS_KEY, `{${members.join(",")}}`);
}

/** New answers with the question's value replaced in place, or appended when first set. */
export function setAnswer(
  answers: WizardAnswers,
  questionId: string,
  value: AnswerValue,
): WizardAnswers {
  return new Map(answers).set(questionId, value);
}

/** The ticked options after ticking or unticking one; kept in tick order, never twice. */
export function toggleOption(
  current: AnswerValue | undefined,
  option: string,
  ticked: boolean,
): string[] {
  const list =
    current === undefined || typeof current === "string" || typeof current === "boolean"
      ? []
      : [...new Set(current)];
  if (!ticked) {
    return list.filter((item) => item !== option);
  }
  return list.includes(option) ? list : [...list, option];
}
