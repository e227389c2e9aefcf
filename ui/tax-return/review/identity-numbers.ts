// The shapes of the numbers that identify a filer and a bank, as the IRS and the banks issue them.

/** What is wrong with a number: not nine digits, or a shape never issued. */
export type NumberFault = "not-nine-digits" | "never-issued" | "check-digit";

/** The digits of a number written with dashes and blanks, or null when anything else stands in it
 * or it has not nine of them. */
function nineDigits(value: string): string | null {
  const digits = value.replace(/[-\s]/g, "");
  return /^\d{9}$/.test(digits) ? digits : null;
}

/** What is wrong with a social security number or ITIN, or null when nothing is. No SSN or ITIN
 * has 000 or 666 as its first three digits, 00 as its middle two or 0000 as its last four. */
export function taxpayerNumberFault(value: string): NumberFault | null {
  const digits = nineDigits(value);
  if (digits === null) return "not-nine-digits";
  const [area, group, serial] = [digits.slice(0, 3), digits.slice(3, 5), digits.slice(5)];
  if (area === "000" || area === "666" || group === "00" || serial === "0000") {
    return "never-issued";
  }
  return null;
}

// An ABA routing number's digits, weighted 3, 7, 1 in turn, add up to a multiple of ten.
const ROUTING_WEIGHTS = [3, 7, 1, 3, 7, 1, 3, 7, 1];

/** What is wrong with a bank routing number, or null when nothing is. */
export function routingNumberFault(value: string): NumberFault | null {
  const digits = nineDigits(value);
  if (digits === null) return "not-nine-digits";
  const sum = [...digits].reduce(
    (total, digit, i) => total + Number(digit) * ROUTING_WEIGHTS[i]!,
    0,
  );
  return sum % 10 === 0 ? null : "check-digit";
}
