import { writeFileName, type FormSchema } from "../template";
import { fieldsByKey, writeValue } from "./carry-values";
import { resultAmounts } from "./linked-value";

// What a new return started from last year's return folder takes from last year's results, on top
// of who the filers are: the 1040 reads last year's 1040 results itself for its capital-loss
// carryover (its D6 names them), and Oregon 40 takes the part of last year's Oregon refund that
// was applied to this year's estimated tax.

/** Last year's results that this year's forms read. */
export interface LastYearResults {
  /** Where last year's 1040 results are, as this year's return folder names them. */
  federalResultsPath: string | null;
  /** Last year's Oregon 40 results. */
  oregonResults: string | null;
}

function setValue(text: string, schema: FormSchema | null, key: string, value: string): string {
  const field = fieldsByKey(text, schema).get(key);
  return field === undefined ? text : (writeValue(text, field, value) ?? text);
}

/** The new return's text with what last year's results give it; the keys it filled. */
export function withLastYearResults(
  formId: string,
  text: string,
  schema: FormSchema | null,
  last: LastYearResults,
): { text: string; filled: string[] } {
  if (formId === "us-1040" && last.federalResultsPath !== null) {
    // D6 takes a number or, in its place, last year's results file: read as one word.
    const name = writeFileName(last.federalResultsPath, "word");
    if ("value" in name) return { text: setValue(text, schema, "D6", name.value), filled: ["D6"] };
  }
  if (formId === "or-40" && last.oregonResults !== null) {
    // Last year's line 48: the refund applied to this year's estimated tax.
    const [applied] = resultAmounts(last.oregonResults, ["L48"]);
    if (applied !== undefined && applied.units > 0) {
      const value = (applied.units / 10 ** applied.decimals).toFixed(applied.decimals);
      return { text: setValue(text, schema, "L34", value), filled: ["L34"] };
    }
  }
  return { text, filled: [] };
}
