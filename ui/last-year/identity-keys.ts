// Which keys of a return say who the filer is and stay the same from one year to the next. Read
// from the OpenTaxSolver templates of 2024 and 2025: most forms share the same names for the
// filer, the spouse and the address, so those are listed once; a few forms name further details
// of their own (a county, a school district, a business). Amounts are never among them, nor what
// is asked afresh each year: bank accounts and PINs. The yes/no answers about who the filers and
// their dependents are (65 or over, blind, a dependent's boxes) carry too, as a start to check.

/** Keys that name the filer, the spouse, the address or the filing status on any form. */
const COMMON_KEYS: ReadonlySet<string> = new Set([
  "Status",
  "Your1stName",
  "YourInitial",
  "YourMI",
  "MidInitial",
  "YourLastName",
  "YourName",
  "Name",
  "YourSocSec#",
  "SocSec#",
  "SocSec",
  "YourDOB",
  "YourOccupat",
  "YourOccupation",
  "Spouse1stName",
  "SpouseInitial",
  "SpouseMI",
  "SpouseMidInit",
  "SpouseLastName",
  "SpouseSocSec#",
  "SpouseDOB",
  "SpouseOccupat",
  "Number&Street",
  "Apt#",
  "AddressLine2",
  "Town/City",
  "Town",
  "TownStateZip",
  "State",
  "ZipCode",
  "Zipcode",
  "Country",
  "CountryCode",
  "ForeignCountry",
  "ForeignState",
  "ForeignPostcode",
]);

/** A dependent's name, number and relationship, as the US 1040 numbers them (Dep1_FirstName). */
const DEPENDENT_KEY = /^Dep\d+_(FirstName|LastName|SocSec#|Relation)$/;

/** Further keys of single forms, by catalog id: strings name one key, patterns a family. */
const FORM_KEYS: Readonly<Record<string, readonly (string | RegExp)[]>> = {
  // The number of dependents goes with the dependents listed at the end of the form.
  "us-1040": ["Dependents"],
  "us-1040-sched-c": ["PrincipalBus", "BusinessName", "ActivityCode", "BusinessEIN"],
  // Parents and grandparents claimed, like the dependents of the 1040; the months change.
  "az-140": ["DaytimePhone#", /^L11[a-z]_PG\d+_(FirstName|LastName|SocSec#|Relation)$/],
  "ca-540": ["CountyName"],
  "mi-1040": ["SchoolDist"],
  "ny-it201": ["County", "SchooldDist", "SchoolCode"],
  "oh-it1040": ["OhioCounty"],
  // Oregon takes the dependents from the 1040 and asks each one's birth date and code.
  "or-40": ["Phone", /^Dep\d+(DOB|Code)$/],
  "pa-40": ["Phone", "SchoolCode", "SchooldDist"],
  "va-760": ["YourDrivLic", "YourDLdate", "SpouseDrivLic", "SpouseDLdate"],
};

/**
 * Whether a key of the form `formId` says who the filer is and so carries over to a new year. A
 * key is named with or without the ":" that some templates write after it.
 */
export function isIdentityKey(formId: string, keyText: string): boolean {
  const key = keyText.endsWith(":") ? keyText.slice(0, -1) : keyText;
  if (COMMON_KEYS.has(key) || DEPENDENT_KEY.test(key)) return true;
  const own = FORM_KEYS[formId] ?? [];
  return own.some((rule) => (typeof rule === "string" ? rule === key : rule.test(key)));
}

/** What a yes/no answer about who a filer or a dependent is asks about. */
const FILER_ANSWER =
  /65|born before|blind|disab|dependent|veteran|student|lived with|and in usa|child tax credit/i;

/**
 * Whether a key is an answer (its comment lists the answers) about who a filer or a dependent is:
 * 65 or over, blind, disabled, a veteran, a dependent's boxes. `description` is the key's comment.
 */
export function isFilerAnswer(keyText: string, description: string): boolean {
  return /\(answer:/i.test(description) && FILER_ANSWER.test(`${keyText} ${description}`);
}
