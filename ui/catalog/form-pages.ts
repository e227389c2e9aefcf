// Which forms OpenTaxSolver can print onto their official pages: the name of each form's page data
// in an OpenTaxSolver folder's `src/formdata/` (`<name>_meta.dat` and `<name>_pdf.dat`).

const PAGE_DATA: Readonly<Record<string, string>> = Object.freeze({
  "us-1040": "f1040",
  "us-1040-sched-c": "f1040sc",
  "us-1040-sched-se": "f1040sse",
  "form-2210": "f2210",
  "form-6781": "f6781",
  "form-8606": "f8606",
  "form-8812": "f8812",
  "form-8829": "f8829",
  "form-8959": "f8959",
  "form-8960": "f8960",
  "form-8995": "f8995",
  "hsa-8889": "f8889",
  "az-140": "AZ_140",
  "ca-540": "CA_540",
  "ca-5805": "CA_5805",
  "ma-1": "MA_1",
  "mi-1040": "MI_1040",
  "nc-d400": "NC",
  "nj-1040": "NJ_1040",
  "ny-it201": "NY_it201",
  "oh-it1040": "OH_PIT_IT1040",
  "or-40": "OR_40",
  "pa-40": "PA_40",
  "va-760": "VA_760",
});

/** The name of the form's page data, or null for a form OpenTaxSolver has no pages of. */
export function formPagesName(formId: string): string | null {
  return PAGE_DATA[formId] ?? null;
}
