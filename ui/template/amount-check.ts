import { isDate, parseAmount } from "./amounts";
import { fieldChoices } from "./field-choices";
import { holdsCapitalGains } from "./capital-gains";
import type { ReturnField } from "./return-field";

/** What an amount field says about a typed word the solver would refuse as a number. */
export const NOT_A_NUMBER = "not a number the solver reads";

/** Whether the solver adds up the field's values: a list that is no yes/no answer or gains entry. */
export function isAmountField(field: ReturnField): boolean {
  return field.list !== null && !holdsCapitalGains(field) && fieldChoices(field) === null;
}

/**
 * The words of a value that are meant as amounts but that the solver would not read as numbers:
 * words that start like a number (a digit, "$", a sign or a decimal point), such as 12,3OO.
 * Words of text (a payer's name) and dates are left alone.
 */
export function unreadableAmounts(value: string): string[] {
  return value
    .split(/[ \t]+/)
    .filter((word) => /^[$+\-.\d]/.test(word) && !isDate(word) && parseAmount(word) === null);
}

/** The message for a value typed into an amount field, or "" when the solver reads it. */
export function amountMessage(field: ReturnField, value: string): string {
  return isAmountField(field) && unreadableAmounts(value).length > 0 ? NOT_A_NUMBER : "";
}
