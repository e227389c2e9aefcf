import { amountValue, formatAmount } from "./amount-format";
import { printedAmount, summaryLines } from "./result-summary";

/** One figure of the chart: this computation's amount and the previous one's beside it. */
export interface ChartBar {
  label: string;
  line: string;
  current: number;
  /** The previous computation's amount; null when there is none to compare with. */
  previous: number | null;
  /** The amounts as the summary writes them: "2,819.70". */
  currentText: string;
  previousText: string | null;
}

// The US 1040 from total income down: what comes off it, what is taxed, the tax, what was paid,
// and what comes back or is owed. Other forms chart their summary lines.
const US_1040_CHART: readonly (readonly [line: string, label: string])[] = [
  ["L9", "Total income"],
  ["L10", "Adjustments to income"],
  ["L11a", "Adjusted gross income"],
  ["L14", "Deductions"],
  ["L15", "Taxable income"],
  ["L16", "Tax"],
  ["L24", "Total tax"],
  ["L33", "Total payments"],
  ["L35a", "Refund"],
  ["L37", "Amount you owe"],
];

// Overpaid repeats the refund (and what goes to next year) beside it.
const LEFT_OUT = new Set(["Overpaid"]);

// Fewer figures than this tell nothing about where the income went.
const FEWEST_BARS = 3;

function chartLines(formId: string): readonly (readonly [string, string])[] {
  if (formId === "us-1040") return US_1040_CHART;
  return summaryLines(formId).filter(([, label]) => !LEFT_OUT.has(label));
}

function amountAt(text: string, line: string): string | null {
  const printed = printedAmount(text, line);
  return printed === null || amountValue(printed) === null ? null : printed;
}

/**
 * The chart's bars for a form's results, in the form's order, with the previous computation's
 * beside them when `previousText` is given. A line one computation printed and the other did not
 * (a refund that became an amount owed) is zero where it is missing. No bars (no chart) for a
 * form whose lines are not known or results that hold too few of them.
 */
export function chartBars(
  formId: string,
  outputText: string | null,
  previousText: string | null,
): ChartBar[] {
  if (outputText === null) return [];
  const bars = chartLines(formId).flatMap(([line, label]): ChartBar[] => {
    const now = amountAt(outputText, line);
    const before = previousText === null ? null : amountAt(previousText, line);
    if (now === null && before === null) return [];
    const currentText = formatAmount(now ?? "0.00");
    return [
      {
        label,
        line,
        current: amountValue(now ?? "0") ?? 0,
        previous: previousText === null ? null : (amountValue(before ?? "0") ?? 0),
        currentText,
        previousText: previousText === null ? null : formatAmount(before ?? "0.00"),
      },
    ];
  });
  const printed = bars.filter((bar) => amountAt(outputText, bar.line) !== null);
  return printed.length < FEWEST_BARS ? [] : bars;
}

/** The chart in words, for those who cannot see it: each figure, and the previous one's. */
export function chartDescription(bars: readonly ChartBar[]): string {
  const compared = bars.some((bar) => bar.previousText !== null);
  const figures = bars.map((bar) => {
    const figure = `${bar.label} ${bar.currentText}`;
    if (bar.previousText === null) return figure;
    return bar.previousText === bar.currentText
      ? `${figure}, unchanged`
      : `${figure}, previously ${bar.previousText}`;
  });
  const heading = compared
    ? "Where the income went, this computation beside the previous one"
    : "Where the income went";
  return `${heading}: ${figures.join("; ")}.`;
}
