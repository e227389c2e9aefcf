/** One line of the summary above the results: what it is, the form's line, and its amount. */
export interface SummaryRow {
  label: string;
  line: string;
  amount: string;
}

type SummaryLine = readonly [line: string, label: string];

const FEDERAL_AGI = "Federal adjusted gross income";
const TAXABLE = "Taxable income";
const TAX = "Tax";
const TOTAL_TAX = "Total tax";
const PAYMENTS = "Total payments";
const OVERPAID = "Overpaid";
const REFUND = "Refund";
const OWED = "Amount you owe";

// The lines of each form's results that say its income, its tax, what was paid and the refund or
// the amount owed, as the release's solvers print them ("L24 = 114.18  Total Tax"). A solver
// prints the refund lines or the amount owed, not both, so a form lists all of them.
const SUMMARY_LINES: Readonly<Record<string, readonly SummaryLine[]>> = {
  "us-1040": [
    ["L11a", "Adjusted gross income"],
    ["L15", TAXABLE],
    ["L16", TAX],
    ["L24", TOTAL_TAX],
    ["L33", PAYMENTS],
    ["L34", OVERPAID],
    ["L35a", REFUND],
    ["L37", OWED],
  ],
  "az-140": [
    ["L12", FEDERAL_AGI],
    ["L42", "Arizona adjusted gross income"],
    ["L45", TAXABLE],
    ["L46", TAX],
    ["L52", "Tax after credits"],
    ["L59", PAYMENTS],
    ["L61", OVERPAID],
    ["L79", REFUND],
    ["L80", OWED],
  ],
  "ca-540": [
    ["L13", FEDERAL_AGI],
    ["L17", "California adjusted gross income"],
    ["L19", TAXABLE],
    ["L64", TOTAL_TAX],
    ["L78", PAYMENTS],
    ["L97", OVERPAID],
    ["L115", REFUND],
    ["L111", OWED],
  ],
  "ma-1": [
    ["L10", "Total 5.0% income"],
    ["L21", TAXABLE],
    ["L28", "Income tax"],
    ["L37", TOTAL_TAX],
    ["L51", PAYMENTS],
    ["L52", OVERPAID],
    ["L54", REFUND],
    ["L55", OWED],
  ],
  "mi-1040": [
    ["L10", FEDERAL_AGI],
    ["L14", "Income subject to tax"],
    ["L16", TAXABLE],
    ["L17", TAX],
    ["L25", TOTAL_TAX],
    ["L34", PAYMENTS],
    ["L37", OVERPAID],
    ["L39", REFUND],
    ["L36", OWED],
  ],
  "nc-d400": [
    ["L6", FEDERAL_AGI],
    ["L14", TAXABLE],
    ["L15", "Income tax"],
    ["L19", TOTAL_TAX],
    ["L25", PAYMENTS],
    ["L28", OVERPAID],
    ["L34", REFUND],
    ["L27", OWED],
  ],
  "nj-1040": [
    ["L29", "New Jersey gross income"],
    ["L42", TAXABLE],
    ["L43", TAX],
    ["L54", TOTAL_TAX],
    ["L66", PAYMENTS],
    ["L68", OVERPAID],
    ["L80", REFUND],
    ["L79", OWED],
  ],
  "ny-it201": [
    ["L19", FEDERAL_AGI],
    ["L33", "New York adjusted gross income"],
    ["L37", TAXABLE],
    ["L46", "New York State taxes"],
    ["L62", TOTAL_TAX],
    ["L76", PAYMENTS],
    ["L77", OVERPAID],
    ["L78", REFUND],
    ["L80", OWED],
  ],
  "oh-it1040": [
    ["L1", FEDERAL_AGI],
    ["L3", "Ohio adjusted gross income"],
    ["L5", "Ohio income tax base"],
    ["L13", TOTAL_TAX],
    ["L17", PAYMENTS],
    ["L23", OVERPAID],
    ["L26", REFUND],
    ["L22", OWED],
  ],
  "or-40": [
    ["L7", FEDERAL_AGI],
    ["L19", TAXABLE],
    ["L24", TAX],
    ["L31", "Tax after credits"],
    ["L40", PAYMENTS],
    ["L41", OVERPAID],
    ["L53", REFUND],
    ["L46", OWED],
  ],
  "pa-40": [
    ["L11", "Adjusted taxable income"],
    ["L12", TAX],
    ["L24", PAYMENTS],
    ["L29", OVERPAID],
    ["L30", REFUND],
    ["L28", OWED],
  ],
  "va-760": [
    ["L1", FEDERAL_AGI],
    ["L15", TAXABLE],
    ["L18", TAX],
    ["L26", PAYMENTS],
    ["L28", OVERPAID],
    ["L36", REFUND],
    ["L35", OWED],
  ],
};

function escaped(text: string): string {
  return text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
}

/** The amount the first line of the results that assigns `line` gives, as the solver printed it
 * ("L24 = 114.18" gives "114.18", "L7 = 57,986" gives "57,986"); null without such a line. */
export function printedAmount(outputText: string, line: string): string | null {
  const found = new RegExp(`^[ \\t]*${escaped(line)}[ \\t]*=[ \\t]*(-?[\\d,]*\\.?\\d+)`, "m").exec(
    outputText,
  );
  return found === null ? null : found[1]!;
}

/**
 * The summary of a form's results: each of its summary lines that the results hold, in the
 * form's order, with the amount as the solver printed it. Forms without a summary, and results
 * without those lines (a failed run, the stand-in's), give none.
 */
export function resultSummary(formId: string, outputText: string | null): SummaryRow[] {
  const lines = SUMMARY_LINES[formId];
  if (lines === undefined || outputText === null) return [];
  return lines.flatMap(([line, label]) => {
    const amount = printedAmount(outputText, line);
    return amount === null ? [] : [{ label, line, amount }];
  });
}

/** The ids of the forms that have a summary. */
export const SUMMARY_FORM_IDS: readonly string[] = Object.keys(SUMMARY_LINES);

/** A form's summary lines as [line, label] pairs, in its order; none for a form without one. */
export function summaryLines(formId: string): readonly (readonly [line: string, label: string])[] {
  return (SUMMARY_LINES[formId] ?? []).map(([line, label]) => [line, label] as const);
}
