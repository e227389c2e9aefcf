import { amountChange, formatAmount, readAmount } from "./amount-format";
import { printedAmount, resultSummary, type SummaryRow } from "./result-summary";

/** A summary row as the view shows it: the amount with thousands commas, and how it moved. */
export interface SummaryFigure extends SummaryRow {
  /** The amount as shown: "2,819.70". */
  shown: string;
  /** How it moved since the previous computation: "up 150.00", "down 150.00", or "". */
  change: string;
}

const ZERO = { units: 0, decimals: 0 };

/**
 * The summary of a form's results with each figure's change since `previousText`, the results
 * of the previous computation (null: none to compare with). A figure the previous results did
 * not print (a refund where tax was owed) moved from zero.
 */
export function summaryFigures(
  formId: string,
  outputText: string | null,
  previousText: string | null,
): SummaryFigure[] {
  return resultSummary(formId, outputText).map((row) => {
    const figure = { ...row, shown: formatAmount(row.amount), change: "" };
    const now = readAmount(row.amount);
    if (previousText === null || now === null) return figure;
    const printed = printedAmount(previousText, row.line);
    const before = printed === null ? ZERO : (readAmount(printed) ?? ZERO);
    return { ...figure, change: amountChange(before, now) };
  });
}
