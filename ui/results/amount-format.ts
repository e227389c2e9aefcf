/** An amount as a solver prints it, read exactly: whole units of its last printed decimal place. */
export interface Amount {
  units: number;
  decimals: number;
}

// "2819.70", "57,986", "-1,234.50", ".5": digits with optional thousands commas and decimals.
const PRINTED_AMOUNT = /^(-?)(\d[\d,]*|(?=\.))(?:\.(\d+))?$/;

/** Reads a printed amount exactly; null when the text is not one. */
export function readAmount(printed: string): Amount | null {
  const found = PRINTED_AMOUNT.exec(printed.trim());
  if (found === null) return null;
  const [, sign, whole, fraction = ""] = found;
  const units = Number(`${whole!.replaceAll(",", "") || "0"}${fraction}`);
  return { units: sign === "-" && units !== 0 ? -units : units, decimals: fraction.length };
}

/** The amount's units in `decimals` places, never fewer than it has. */
function unitsIn(amount: Amount, decimals: number): number {
  return amount.units * 10 ** (decimals - amount.decimals);
}

/** The amount in units of `decimals` places, written with thousands commas: "2,819.70". */
export function writeUnits(units: number, decimals: number): string {
  const digits = String(Math.abs(units)).padStart(decimals + 1, "0");
  const whole = digits.slice(0, digits.length - decimals).replace(/\B(?=(\d{3})+$)/g, ",");
  const fraction = decimals > 0 ? `.${digits.slice(-decimals)}` : "";
  return `${units < 0 ? "-" : ""}${whole}${fraction}`;
}

/** A printed amount as the results show it, with thousands commas and the decimals it was
 * printed with ("2819.70" reads "2,819.70"); any other text as it is. */
export function formatAmount(printed: string): string {
  const amount = readAmount(printed);
  return amount === null ? printed.trim() : writeUnits(amount.units, amount.decimals);
}

/** The printed amount as a number, for drawing; null when the text is not an amount. */
export function amountValue(printed: string): number | null {
  const amount = readAmount(printed);
  return amount === null ? null : amount.units / 10 ** amount.decimals;
}

/** Whether two printed amounts are the same number ("10.0" and "10.00" are). */
export function sameAmount(before: Amount, after: Amount): boolean {
  const decimals = Math.max(before.decimals, after.decimals);
  return unitsIn(before, decimals) === unitsIn(after, decimals);
}

/** How an amount moved from `before` to `after`: "up 150.00", "down 150.00", or "" when it did
 * not; the difference keeps the decimals the amounts were printed with. */
export function amountChange(before: Amount, after: Amount): string {
  const decimals = Math.max(before.decimals, after.decimals);
  const difference = unitsIn(after, decimals) - unitsIn(before, decimals);
  if (difference === 0) return "";
  return `${difference > 0 ? "up" : "down"} ${writeUnits(Math.abs(difference), decimals)}`;
}
