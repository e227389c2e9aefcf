import type { WizardAnswers } from "../wizard";
import type { FormLink } from "./form-links";

// The filing checklist's answers as a source of values: the filing status, the names and the
// number of dependents, put where the forms ask for them once the filer accepts. The checklist
// reads as a small return of its own, so its values are carried and marked as any other form's.

/** The checklist as a source of linked values. */
export const CHECKLIST = "checklist";

// The 1040's spellings of the checklist's filing statuses, and those of the states that write
// them in words of their own (New Jersey, Ohio, Virginia).
const STATUS: Readonly<Record<string, string>> = {
  Single: "Single",
  "Married filing jointly": "Married/Joint",
  "Married filing separately": "Married/Sep",
  "Head of household": "Head_of_House",
  "Qualifying surviving spouse": "Widow(er)",
};
const STATUS_IN_WORDS: Readonly<Record<string, string>> = {
  Single: "Single",
  "Married filing jointly": "Married/joint",
  "Married filing separately": "Married/separate",
  "Head of household": "Head_of_household",
};
const STATES_IN_WORDS: ReadonlySet<string> = new Set(["nj-1040", "oh-it1040", "va-760"]);
// State forms with a filing status of their own; the others read the 1040's from its results.
const STATES_WITH_STATUS: ReadonlySet<string> = new Set([
  "ma-1",
  "mi-1040",
  "nc-d400",
  "nj-1040",
  "oh-it1040",
  "pa-40",
  "va-760",
]);

function text(answers: WizardAnswers, id: string): string {
  const answer = answers.get(id);
  return typeof answer === "string" ? answer.trim().replace(/\s+/g, " ") : "";
}

/** A name split as the forms ask for it: every word but the last, and the last. */
function nameParts(name: string): [string, string] {
  const words = name.split(" ").filter((word) => word !== "");
  if (words.length < 2) return [words[0] ?? "", ""];
  return [words.slice(0, -1).join(" "), words[words.length - 1] as string];
}

/** The checklist's answers as the text of a return, its keys those the links read. */
export function checklistText(answers: WizardAnswers): string {
  const status = text(answers, "filingStatus");
  const [first, last] = nameParts(text(answers, "taxpayerName"));
  const [spouseFirst, spouseLast] = nameParts(text(answers, "spouseName"));
  const count = text(answers, "dependentCount");
  const values: [string, string][] = [
    ["Status", STATUS[status] ?? ""],
    ["StatusInWords", STATUS_IN_WORDS[status] ?? ""],
    ["Your1stName:", first],
    ["YourLastName:", last],
    ["Spouse1stName:", spouseFirst],
    ["SpouseLastName:", spouseLast],
    ["Dependents", /^\d+$/.test(count) ? String(Number(count)) : ""],
  ];
  return values.map(([key, value]) => `${key} ${value}`).join("\n");
}

function fromChecklist(to: string, key: string, from = key): FormLink {
  return {
    id: `${CHECKLIST}:${from}>${to}:${key}`,
    from: CHECKLIST,
    to,
    key,
    source: { kind: "text", keys: [from], compose: ([value = ""]) => value },
  };
}

/** The links that fill the form `to` (those of `keys` it has) from the checklist's answers. */
export function checklistLinks(to: string, keys: ReadonlySet<string>): FormLink[] {
  if (to === "us-1040") {
    return [
      "Status",
      "Your1stName:",
      "YourLastName:",
      "Spouse1stName:",
      "SpouseLastName:",
      "Dependents",
    ]
      .filter((key) => keys.has(key))
      .map((key) => fromChecklist(to, key));
  }
  if (STATES_WITH_STATUS.has(to) && keys.has("Status")) {
    return [fromChecklist(to, "Status", STATES_IN_WORDS.has(to) ? "StatusInWords" : "Status")];
  }
  return [];
}
