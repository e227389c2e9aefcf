import { amountOf } from "./results-values";

// The forms and schedules that share one filled PDF, and where each goes in the packet.

/** Why a part of a filled PDF stays out of the packet, given its results; null to keep it. */
type LeftOutRule = (resultsText: string, values: ReadonlyMap<string, string>) => string | null;

/** One form or schedule among the pages of a form's page data. */
export interface FormPart {
  name: string;
  /** The page data's page numbers that hold it. */
  pages: readonly number[];
  /**
   * Its attachment sequence number, as printed under the form's number at the top right of its
   * first page ("Attachment Sequence No. 09"); null for the return's own form and state forms.
   */
  sequence: string | null;
  leftOut?: LeftOutRule;
}

function range(first: number, last: number): number[] {
  return Array.from({ length: last - first + 1 }, (_, index) => first + index);
}

function saysInformational(phrase: string, name: string): LeftOutRule {
  return (resultsText) =>
    resultsText.includes(phrase) ? `${name} is shown for your information only` : null;
}

// The US 1040's page data holds the 1040 and the schedules it prints with it.
const US_1040_PARTS: readonly FormPart[] = [
  { name: "Form 1040", pages: [1, 2], sequence: null },
  { name: "Schedule 1", pages: [3, 4], sequence: "01" },
  {
    name: "Schedule 1-A",
    pages: [5, 6],
    sequence: "1A",
    leftOut: saysInformational("Sched 1-A for your informational purposes only", "Schedule 1-A"),
  },
  { name: "Schedule 2", pages: [7, 8], sequence: "02" },
  { name: "Schedule 3", pages: [9], sequence: "03" },
  {
    name: "Schedule A",
    pages: [10],
    sequence: "07",
    leftOut: saysInformational(
      "Schedule A is being displayed for your informational",
      "Schedule A",
    ),
  },
  { name: "Schedule B", pages: [11, 12], sequence: "08" },
  { name: "Schedule D", pages: [13, 14], sequence: "12" },
  { name: "Form 8949", pages: [15, 16], sequence: "12A" },
  { name: "Form 6251", pages: [17, 18], sequence: "32" },
];

// Oregon's page data holds the OR-40 and its schedules OR-A and OR-ASC.
const OR_40_PARTS: readonly FormPart[] = [
  { name: "Form OR-40", pages: range(1, 8), sequence: null },
  {
    name: "Schedule OR-A",
    pages: [9, 10],
    sequence: null,
    // Line 18 takes the larger of the itemized deductions (16) and the standard deduction (17).
    leftOut: (_, values) => {
      const itemized = amountOf(values.get("L16")) ?? 0;
      const standard = amountOf(values.get("L17")) ?? 0;
      return itemized < standard
        ? "Schedule OR-A is not filed: the standard deduction is larger than the itemized deductions"
        : null;
    },
  },
  { name: "Schedule OR-ASC", pages: range(11, 13), sequence: null },
];

// Forms printed alone, by their page data's name: their name in the packet and their sequence.
const SINGLE_FORMS: Readonly<Record<string, { name: string; sequence: string | null }>> = {
  f1040sc: { name: "Schedule C", sequence: "09" },
  f1040sse: { name: "Schedule SE", sequence: "17" },
  f2210: { name: "Form 2210", sequence: "06" },
  f6781: { name: "Form 6781", sequence: "82" },
  f8606: { name: "Form 8606", sequence: "48" },
  f8812: { name: "Schedule 8812", sequence: "47" },
  f8829: { name: "Form 8829", sequence: "176" },
  f8889: { name: "Form 8889", sequence: "52" },
  f8959: { name: "Form 8959", sequence: "71" },
  f8960: { name: "Form 8960", sequence: "72" },
  f8995: { name: "Form 8995", sequence: "55" },
};

/**
 * The parts of the filled PDF of page data `formDataName`, the first being the form itself;
 * a form whose pages are all its own is one part of all its pages (`pageCount` of them).
 */
export function formParts(formDataName: string, title: string, pageCount: number): FormPart[] {
  if (formDataName === "f1040") return [...US_1040_PARTS];
  if (formDataName === "OR_40") return [...OR_40_PARTS];
  const single = SINGLE_FORMS[formDataName];
  return [
    {
      name: single?.name ?? title,
      pages: range(1, Math.max(pageCount, 1)),
      sequence: single?.sequence ?? null,
    },
  ];
}

/** Orders attachment sequence numbers as the IRS does: 01, 1A, 02, …, 12, 12A, 13, … 176. */
export function compareSequences(a: string, b: string): number {
  const split = (sequence: string): [number, string] => {
    const match = /^(\d+)(.*)$/.exec(sequence);
    return match === null
      ? [Number.MAX_SAFE_INTEGER, sequence]
      : [Number(match[1]), match[2] ?? ""];
  };
  const [numberA, suffixA] = split(a);
  const [numberB, suffixB] = split(b);
  return numberA !== numberB ? numberA - numberB : suffixA.localeCompare(suffixB);
}
