/** The IRS pages the wizard links to, in order. */
export const SOURCE_LINKS: readonly { label: string; href: string }[] = [
  { label: "IRS individual tax filing", href: "https://www.irs.gov/individual-tax-filing" },
  {
    label: "IRS step-by-step filing guide",
    href: "https://www.irs.gov/how-to-file-your-taxes-step-by-step",
  },
];
