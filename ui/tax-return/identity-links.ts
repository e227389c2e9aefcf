import type { FormLink } from "./form-links";

// The filer's names, numbers and address, typed once in the Form 1040, go into the same fields of
// the return's other forms. The forms name those fields in a few ways: "YourName:" for the whole
// name, "Town:" or "TownStateZip:" for the town.

const FEDERAL = "us-1040";

interface IdentityRule {
  key: string;
  from: readonly string[];
  compose(values: readonly string[]): string;
}

const joined = (values: readonly string[]) => values.filter((value) => value !== "").join(" ");

function townStateZip([town = "", state = "", zip = ""]: readonly string[]): string {
  const place = joined([state, zip]);
  if (town === "") return place;
  return place === "" ? town : `${town}, ${place}`;
}

function same(key: string, from = key): IdentityRule {
  return { key, from: [from], compose: joined };
}

const IDENTITY_RULES: readonly IdentityRule[] = [
  { key: "YourName:", from: ["Your1stName:", "YourLastName:"], compose: joined },
  { key: "Name:", from: ["Your1stName:", "YourLastName:"], compose: joined },
  same("YourSocSec#:"),
  same("SocSec#:", "YourSocSec#:"),
  same("SocSec:", "YourSocSec#:"),
  same("Your1stName:"),
  same("YourLastName:"),
  same("Spouse1stName:"),
  same("SpouseLastName:"),
  same("SpouseSocSec#:"),
  same("Number&Street:"),
  same("Apt#:"),
  same("Town:", "Town/City:"),
  same("Zipcode:", "ZipCode:"),
  { key: "TownStateZip:", from: ["Town/City:", "State:", "ZipCode:"], compose: townStateZip },
];

// Forms whose filing status takes the Form 1040's own spellings ("Married/Joint").
const SAME_STATUS_WORDS: ReadonlySet<string> = new Set([
  "form-8812",
  "form-8959",
  "form-8960",
  "form-2210",
]);

/** The links that fill the form `to`'s identity fields (those of `keys` it has) from the 1040. */
export function identityLinks(to: string, keys: ReadonlySet<string>): FormLink[] {
  if (to === FEDERAL) return [];
  const rules = IDENTITY_RULES.filter((rule) => keys.has(rule.key));
  if (SAME_STATUS_WORDS.has(to) && keys.has("Status")) rules.push(same("Status"));
  return rules.map((rule) => ({
    id: `${FEDERAL}:text>${to}:${rule.key}`,
    from: FEDERAL,
    to,
    key: rule.key,
    source: { kind: "text", keys: rule.from, compose: rule.compose },
  }));
}
