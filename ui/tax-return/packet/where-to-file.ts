// Where each place's return is mailed and paid, as the tax agencies publish it. Mailing addresses
// change from year to year and, for the IRS, with the filer's state and whether a payment is
// enclosed, so the packet names the agency's own page that gives them rather than an address.

/** A tax agency a return is filed with. */
export interface TaxAgency {
  /** The return's form, as the agency names it. */
  formName: string;
  agency: string;
  /** Where the agency gives the mailing addresses for the form. */
  mailingPage: string;
  /** How a payment is made, in one sentence after "You owe $X, due by DATE." */
  payment: string;
}

// The IRS's page "Where to file paper tax returns with or without a payment", for Form 1040.
const IRS: TaxAgency = {
  formName: "Form 1040",
  agency: "the IRS",
  mailingPage: "www.irs.gov/filing/where-to-file-paper-tax-returns-with-or-without-a-payment",
  payment:
    'Pay online at www.irs.gov/payments (Direct Pay from a bank account, or by card), or by check or money order made out to "United States Treasury" with Form 1040-V, the payment voucher (www.irs.gov/Form1040V). Write your SSN, "2025 Form 1040" and a daytime phone number on the check, and do not staple it to the return.',
};

// Each state's revenue department and its site, where its forms' instructions give the address.
const STATES: Readonly<
  Record<string, { name: string; form: string; agency: string; site: string }>
> = {
  AZ: {
    name: "Arizona",
    form: "Form 140",
    agency: "the Arizona Department of Revenue",
    site: "azdor.gov",
  },
  CA: {
    name: "California",
    form: "Form 540",
    agency: "the Franchise Tax Board",
    site: "www.ftb.ca.gov",
  },
  MA: {
    name: "Massachusetts",
    form: "Form 1",
    agency: "the Massachusetts Department of Revenue",
    site: "www.mass.gov/dor",
  },
  MI: {
    name: "Michigan",
    form: "Form MI-1040",
    agency: "the Michigan Department of Treasury",
    site: "www.michigan.gov/taxes",
  },
  NC: {
    name: "North Carolina",
    form: "Form D-400",
    agency: "the North Carolina Department of Revenue",
    site: "www.ncdor.gov",
  },
  NJ: {
    name: "New Jersey",
    form: "Form NJ-1040",
    agency: "the New Jersey Division of Taxation",
    site: "www.nj.gov/treasury/taxation",
  },
  NY: {
    name: "New York",
    form: "Form IT-201",
    agency: "the New York State Department of Taxation and Finance",
    site: "www.tax.ny.gov",
  },
  OH: {
    name: "Ohio",
    form: "Form IT 1040",
    agency: "the Ohio Department of Taxation",
    site: "tax.ohio.gov",
  },
  OR: {
    name: "Oregon",
    form: "Form OR-40",
    agency: "the Oregon Department of Revenue",
    site: "www.oregon.gov/dor",
  },
  PA: {
    name: "Pennsylvania",
    form: "Form PA-40",
    agency: "the Pennsylvania Department of Revenue",
    site: "www.revenue.pa.gov",
  },
  VA: { name: "Virginia", form: "Form 760", agency: "Virginia Tax", site: "www.tax.virginia.gov" },
};

/** The due date of 2025 returns, federal and state alike. */
export const DUE_DATE = "April 15, 2026";

/** The agency of `place` ("Federal" or a state's postal code); null for a place unknown here. */
export function taxAgency(place: string): TaxAgency | null {
  if (place === "Federal") return IRS;
  const state = STATES[place];
  if (state === undefined) return null;
  const voucher = place === "OR" ? " with the Form OR-40-V payment voucher" : "";
  return {
    formName: state.form,
    agency: state.agency,
    mailingPage: state.site,
    payment: `Pay as the ${state.form} instructions say: online at ${state.site}, or by check made out to ${state.agency.replace(/^the /, "")}${voucher}.`,
  };
}

/** The name of the place: "federal" or the state's name. */
export function placeName(place: string): string {
  return place === "Federal" ? "federal" : (STATES[place]?.name ?? place);
}
