import { parseAmount } from "../../template";

// Values read as a solver reads them, for the checks that ask what a field says.

/** Whether an answer says yes: the solvers take Y, Yes, True and 1 in any case. */
export function saysYes(value: string | undefined): boolean {
  return /^(y|yes|true|1)$/i.test((value ?? "").trim());
}

/** Whether a field's values add up to an amount other than zero; words that are no amount count
 * as nothing, as a solver would refuse them anyway. */
export function holdsAmount(value: string | undefined): boolean {
  const words = (value ?? "").split(/\s+/).filter((word) => word !== "");
  return words.reduce((sum, word) => sum + (parseAmount(word) ?? 0), 0) !== 0;
}

/** Whether a filing status is the joint return's, in any case. */
export function filesJointly(status: string | undefined): boolean {
  return (status ?? "").trim().toLowerCase() === "married/joint";
}
