import { writeUnits } from "../../results/amount-format";
import { resultAmounts } from "../linked-value";
import type { Finding } from "./finding";
import { routingNumberFault, taxpayerNumberFault, type NumberFault } from "./identity-numbers";
import { fieldValues, formsById, type ReviewForm } from "./review-form";
import { filesJointly } from "./solver-values";
import { listed } from "../listed";

const FEDERAL = "us-1040";
const ROUTING = "L35b:";
const ACCOUNT = "L35d:";

// The filer's identity as the 1040 asks for it, in its order; the spouse's only on a joint return.
const OWN_IDENTITY: readonly (readonly [key: string, what: string])[] = [
  ["Your1stName:", "your first name"],
  ["YourLastName:", "your last name"],
  ["YourSocSec#:", "your social security number"],
];
const SPOUSE_IDENTITY: readonly (readonly [key: string, what: string])[] = [
  ["Spouse1stName:", "your spouse's first name"],
  ["SpouseLastName:", "your spouse's last name"],
  ["SpouseSocSec#:", "your spouse's social security number"],
];
const ADDRESS: readonly (readonly [key: string, what: string])[] = [
  ["Number&Street:", "your street address"],
  ["Town/City:", "your town or city"],
  ["State:", "your state"],
  ["ZipCode:", "your ZIP code"],
];
const DEPENDENTS = [1, 2, 3, 4];

/** What the review says of the filer's names, numbers and address left empty. */
export function missingIdentityText(missing: readonly string[]): string {
  return `US 1040 leaves ${listed(missing)} empty.`;
}

/** What the review says of a social security number or ITIN of a shape never issued. */
export function taxpayerNumberText(whose: string, value: string, fault: NumberFault): string {
  return fault === "not-nine-digits"
    ? `US 1040 gives ${whose} as ${value}: an SSN or ITIN has nine digits.`
    : `US 1040 gives ${whose} as ${value}, which is never issued: no SSN or ITIN has 000 or 666 as its first three digits, 00 as its middle two or 0000 as its last four.`;
}

/** What the review says of a routing number that no bank has. */
export function routingText(value: string, fault: NumberFault): string {
  return fault === "not-nine-digits"
    ? `US 1040 gives the routing number as ${value}: a routing number has nine digits.`
    : `US 1040 gives the routing number as ${value}, whose check digit fails: copy it again from a check.`;
}

/** What the review says of direct-deposit details given by halves. */
export function halfDepositText(given: "routing" | "account"): string {
  const [has, lacks] =
    given === "routing"
      ? ["a routing number", "account number"]
      : ["an account number", "routing number"];
  return `US 1040 gives ${has} but no ${lacks}: without both, a refund comes by check.`;
}

/** What the review says of direct-deposit details on a return that owes; `owed` as printed. */
export function owedDepositText(owed: string): string {
  return `US 1040 owes ${owed}: its direct-deposit details serve a refund alone, and the amount owed is paid apart.`;
}

function missingIdentity(values: ReadonlyMap<string, string>, joint: boolean): Finding | null {
  const wanted = [...OWN_IDENTITY, ...(joint ? SPOUSE_IDENTITY : []), ...ADDRESS];
  // A key the text lacks is no field the filer could fill.
  const missing = wanted.filter(([key]) => values.get(key) === "");
  if (missing.length === 0) return null;
  const text = missingIdentityText(missing.map(([, what]) => what));
  return { severity: "warning", formId: FEDERAL, key: missing[0]![0], text };
}

function numberFindings(values: ReadonlyMap<string, string>): Finding[] {
  const numbers: [key: string, whose: string][] = [
    ["YourSocSec#:", "your social security number"],
    ["SpouseSocSec#:", "your spouse's social security number"],
    ...DEPENDENTS.map((n): [string, string] => {
      const name = values.get(`Dep${n}_FirstName:`) ?? "";
      return [
        `Dep${n}_SocSec#:`,
        `${name === "" ? `dependent ${n}` : name}'s social security number`,
      ];
    }),
  ];
  return numbers.flatMap(([key, whose]): Finding[] => {
    const value = values.get(key) ?? "";
    const fault = value === "" ? null : taxpayerNumberFault(value);
    if (fault === null) return [];
    const text = taxpayerNumberText(whose, value, fault);
    return [{ severity: "error", formId: FEDERAL, key, text }];
  });
}

function owedAmount(resultsText: string | null): string | null {
  if (resultsText === null) return null;
  const [owed] = resultAmounts(resultsText, ["L37"]);
  return owed === undefined || owed.units <= 0 ? null : writeUnits(owed.units, owed.decimals);
}

function depositFindings(federal: ReviewForm, values: ReadonlyMap<string, string>): Finding[] {
  const routing = values.get(ROUTING) ?? "";
  const account = values.get(ACCOUNT) ?? "";
  const found: Finding[] = [];
  const fault = routing === "" ? null : routingNumberFault(routing);
  if (fault !== null) {
    const text = routingText(routing, fault);
    found.push({ severity: "error", formId: FEDERAL, key: ROUTING, text });
  }
  if (routing === "" && account === "") return found;
  // The results print line 37 only for a return that owes.
  const owed = owedAmount(federal.resultsText);
  if (owed !== null) {
    const key = routing === "" ? ACCOUNT : ROUTING;
    found.push({ severity: "note", formId: FEDERAL, key, text: owedDepositText(owed) });
  } else if (routing === "" || account === "") {
    const given = routing === "" ? "account" : "routing";
    const key = routing === "" ? ROUTING : ACCOUNT;
    found.push({ severity: "warning", formId: FEDERAL, key, text: halfDepositText(given) });
  }
  return found;
}

/**
 * Findings on the filer's identity in the Form 1040: names, numbers and address left empty (the
 * spouse's on a joint return), an SSN or ITIN of a shape never issued, a routing number that fails
 * its check digit, and direct-deposit details given by halves or on a return that owes.
 */
export function identityFindings(forms: readonly ReviewForm[]): Finding[] {
  const federal = formsById(forms).get(FEDERAL);
  if (federal === undefined) return [];
  const values = fieldValues(federal);
  const joint = filesJointly(values.get("Status"));
  const missing = missingIdentity(values, joint);
  return [
    ...(missing === null ? [] : [missing]),
    ...numberFindings(values),
    ...depositFindings(federal, values),
  ];
}
