// How each form with a filing status of its own spells the Form 1040's statuses, as its template's
// Status comment lists them. A status a form has no word for is missing here: it is left to the
// filer, as the state's rule for it is.

const FEDERAL_WORDS: Readonly<Record<string, string>> = {
  single: "Single",
  "married/joint": "Married/Joint",
  "married/sep": "Married/Sep",
  head_of_house: "Head_of_House",
  "widow(er)": "Widow(er)",
};

const HOUSEHOLD_WORDS: Readonly<Record<string, string>> = {
  single: "Single",
  "married/joint": "Married/joint",
  "married/sep": "Married/separate",
  head_of_house: "Head_of_household",
};

/** The forms' spellings of the 1040's statuses, by form and by the 1040's word in lower case. */
export const STATUS_WORDS: Readonly<Record<string, Readonly<Record<string, string>>>> = {
  "form-2210": FEDERAL_WORDS,
  "form-8812": FEDERAL_WORDS,
  "form-8959": FEDERAL_WORDS,
  "form-8960": FEDERAL_WORDS,
  "ca-5805": FEDERAL_WORDS,
  "nc-d400": FEDERAL_WORDS,
  "ma-1": {
    single: "Single",
    "married/joint": "Married/Joint",
    "married/sep": "Married/Sep",
    head_of_house: "Head_of_House",
  },
  "mi-1040": { single: "Single", "married/joint": "Married/Joint", "married/sep": "Married/Sep" },
  "pa-40": {
    single: "Single",
    "married/joint": "Married/Joint",
    "married/sep": "Married/Sep",
    "widow(er)": "Widow(er)",
  },
  "nj-1040": HOUSEHOLD_WORDS,
  "oh-it1040": HOUSEHOLD_WORDS,
  "va-760": HOUSEHOLD_WORDS,
};

/** The word a form writes for the 1040's status `federal`, or null when it has none or the form
 * keeps no status of its own. */
export function statusWordIn(formId: string, federal: string): string | null {
  return STATUS_WORDS[formId]?.[federal.trim().toLowerCase()] ?? null;
}
