/** The two groups of the form selector. */
export type FormCategory = "Federal" | "State";

/** One tax form: where its blank template lies, which solver computes it, its input file name. */
export interface FormDefinition {
  id: string;
  category: FormCategory;
  title: string;
  solverName: string;
  templatePath: string;
  defaultFileName: string;
}

function form(
  id: string,
  category: FormCategory,
  title: string,
  solverName: string,
  templatePath: string,
  defaultFileName: string,
): FormDefinition {
  return Object.freeze({ id, category, title, solverName, templatePath, defaultFileName });
}

// Solver names and template paths name real files of the OpenTaxSolver 2025 folder and follow no
// single pattern, so every row is written out in full.
/** The forms the editor offers, in selector order; the first row is the fallback form. */
export const FORM_CATALOG: readonly FormDefinition[] = Object.freeze([
  form(
    "us-1040",
    "Federal",
    "US 1040",
    "taxsolve_US_1040_2025",
    "tax_form_files/US_1040/US_1040_template.txt",
    "US_1040_2025.txt",
  ),
  form(
    "us-1040-sched-c",
    "Federal",
    "Schedule C",
    "taxsolve_US_1040_Sched_C_2025",
    "tax_form_files/US_1040_Sched_C/US_1040Sched_C_2025_template.txt",
    "US_1040Sched_C_2025.txt",
  ),
  form(
    "us-1040-sched-se",
    "Federal",
    "Schedule SE",
    "taxsolve_US_1040_Sched_SE_2025",
    "tax_form_files/US_1040_Sched_SE/US_1040_Sched_SE_template.txt",
    "US_1040_Sched_SE_2025.txt",
  ),
  form(
    "form-2210",
    "Federal",
    "Form 2210",
    "taxsolve_f2210_2025",
    "tax_form_files/Form_2210/Form_2210_template.txt",
    "Form_2210_2025.txt",
  ),
  form(
    "form-2441",
    "Federal",
    "Form 2441",
    "taxsolve_f2441_2025",
    "tax_form_files/Form_2441/Form_2441_template.txt",
    "Form_2441_2025.txt",
  ),
  form(
    "form-6781",
    "Federal",
    "Form 6781",
    "taxsolve_f6781_2025",
    "tax_form_files/Form_6781/Form_6781_template.txt",
    "Form_6781_2025.txt",
  ),
  form(
    "form-8606",
    "Federal",
    "Form 8606",
    "taxsolve_f8606",
    "tax_form_files/Form_8606/Form_8606_template.txt",
    "Form_8606_2025.txt",
  ),
  form(
    "form-8812",
    "Federal",
    "Form 8812",
    "taxsolve_f8812_2025",
    "tax_form_files/Form_8812/Form_8812_template.txt",
    "Form_8812_2025.txt",
  ),
  form(
    "form-8829",
    "Federal",
    "Form 8829",
    "taxsolve_f8829_2025",
    "tax_form_files/Form_8829/Form_8829_template.txt",
    "Form_8829_2025.txt",
  ),
  form(
    "form-8959",
    "Federal",
    "Form 8959",
    "taxsolve_f8959_2025",
    "tax_form_files/Form_8959/Form_8959_template.txt",
    "Form_8959_2025.txt",
  ),
  form(
    "form-8960",
    "Federal",
    "Form 8960",
    "taxsolve_f8960_2025",
    "tax_form_files/Form_8960/Form_8960_template.txt",
    "Form_8960_2025.txt",
  ),
  form(
    "form-8995",
    "Federal",
    "Form 8995",
    "taxsolve_f8995_2025",
    "tax_form_files/Form_8995/Form_8995_template.txt",
    "Form_8995_2025.txt",
  ),
  form(
    "hsa-8889",
    "Federal",
    "HSA Form 8889",
    "taxsolve_HSA_f8889",
    "tax_form_files/HSA_Form_8889/HSA_Form_8889_template.txt",
    "HSA_Form_8889_2025.txt",
  ),
  form(
    "az-140",
    "State",
    "Arizona 140",
    "taxsolve_AZ_140_2025",
    "tax_form_files/AZ_140/AZ_140_2022_template.txt",
    "AZ_140_2025.txt",
  ),
  form(
    "ca-540",
    "State",
    "California 540",
    "taxsolve_CA_540_2025",
    "tax_form_files/CA_540/CA_540_2025_template.txt",
    "CA_540_2025.txt",
  ),
  form(
    "ca-5805",
    "State",
    "California Form 5805",
    "taxsolve_CA_5805_2025",
    "tax_form_files/Form_CA_5805/Form_5805_template.txt",
    "CA_5805_2025.txt",
  ),
  form(
    "ma-1",
    "State",
    "Massachusetts Form 1",
    "taxsolve_MA_1_2025",
    "tax_form_files/MA_1/ma_1_2025_template.txt",
    "MA_1_2025.txt",
  ),
  form(
    "mi-1040",
    "State",
    "Michigan 1040",
    "taxsolve_MI_1040_2025",
    "tax_form_files/MI_1040/MI_1040_2024_template.txt",
    "MI_1040_2025.txt",
  ),
  form(
    "nc-d400",
    "State",
    "North Carolina D-400",
    "taxsolve_NC_D400_2025",
    "tax_form_files/NC_D400/NC_400_2025_template.txt",
    "NC_400_2025.txt",
  ),
  form(
    "nj-1040",
    "State",
    "New Jersey 1040",
    "taxsolve_NJ_1040_2025",
    "tax_form_files/NJ_1040/NJ_1040_2025_template.txt",
    "NJ_1040_2025.txt",
  ),
  form(
    "ny-it201",
    "State",
    "New York IT-201",
    "taxsolve_NY_IT201_2025",
    "tax_form_files/NY_IT201/NY_IT201_2025_template.txt",
    "NY_IT201_2025.txt",
  ),
  form(
    "oh-it1040",
    "State",
    "Ohio IT 1040",
    "taxsolve_OH_IT1040_2025",
    "tax_form_files/OH_IT1040/OH_IT1040_2025_template.txt",
    "OH_IT1040_2025.txt",
  ),
  form(
    "or-40",
    "State",
    "Oregon 40",
    "taxsolve_OR_40_2025",
    "tax_form_files/OR_40/OR_40_2025_template.txt",
    "OR_40_2025.txt",
  ),
  form(
    "pa-40",
    "State",
    "Pennsylvania 40",
    "taxsolve_PA_40_2025",
    "tax_form_files/PA_40/PA_40_2025_template.txt",
    "PA_40_2025.txt",
  ),
  form(
    "va-760",
    "State",
    "Virginia 760",
    "taxsolve_VA_760_2025",
    "tax_form_files/VA_760/VA_760_2025_template.txt",
    "VA_760_2025.txt",
  ),
]);

/** The catalog row with this id (exact, case-sensitive), or the first row when none has it. */
export function findForm(id: string): FormDefinition {
  return FORM_CATALOG.find((row) => row.id === id) ?? (FORM_CATALOG[0] as FormDefinition);
}

/** The rows of one category, in catalog order. */
export function formsInCategory(category: FormCategory): FormDefinition[] {
  return FORM_CATALOG.filter((row) => row.category === category);
}
