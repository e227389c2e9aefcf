// The 25 forms whose solver and blank template the shipped folder must hold.
#pragma once

#include <array>
#include <string_view>

namespace ots_test {

// One row of the catalog, made of views into string literals, which live as long as the program.
// The names follow no common pattern (taxsolve_f8606 carries no year, for instance), so none can
// be worked out from another and each is spelled out.
struct form {
  // Looked up under bin/linux in the stage folder, so it must match the program's file name
  // exactly.
  std::string_view solver_name;
  // Relative path that the tests append to the source folder and to the stage folder alike.
  std::string_view template_path;
  // Needs a dot: the solver test cuts the name at its last dot to find the results file, so
  // US_1040_2025.txt leads to US_1040_2025_out.txt.
  std::string_view default_file_name;
};

// The US 1040 row must stay first, because the template size test takes catalog[0]. Too few rows
// would leave empty forms at the end and too many would not compile. A template test also compares
// the size with the number of files under tax_form_files, so a new template needs a new row here.
inline constexpr std::array<form, 25> catalog{{
    {"taxsolve_US_1040_2025", "tax_form_files/US_1040/US_1040_template.txt", "US_1040_2025.txt"},
    {"taxsolve_US_1040_Sched_C_2025",
     "tax_form_files/US_1040_Sched_C/US_1040Sched_C_2025_template.txt", "US_1040Sched_C_2025.txt"},
    {"taxsolve_US_1040_Sched_SE_2025",
     "tax_form_files/US_1040_Sched_SE/US_1040_Sched_SE_template.txt", "US_1040_Sched_SE_2025.txt"},
    {"taxsolve_f2210_2025", "tax_form_files/Form_2210/Form_2210_template.txt",
     "Form_2210_2025.txt"},
    {"taxsolve_f2441_2025", "tax_form_files/Form_2441/Form_2441_template.txt",
     "Form_2441_2025.txt"},
    {"taxsolve_f6781_2025", "tax_form_files/Form_6781/Form_6781_template.txt",
     "Form_6781_2025.txt"},
    {"taxsolve_f8606", "tax_form_files/Form_8606/Form_8606_template.txt", "Form_8606_2025.txt"},
    {"taxsolve_f8812_2025", "tax_form_files/Form_8812/Form_8812_template.txt",
     "Form_8812_2025.txt"},
    {"taxsolve_f8829_2025", "tax_form_files/Form_8829/Form_8829_template.txt",
     "Form_8829_2025.txt"},
    {"taxsolve_f8959_2025", "tax_form_files/Form_8959/Form_8959_template.txt",
     "Form_8959_2025.txt"},
    {"taxsolve_f8960_2025", "tax_form_files/Form_8960/Form_8960_template.txt",
     "Form_8960_2025.txt"},
    {"taxsolve_f8995_2025", "tax_form_files/Form_8995/Form_8995_template.txt",
     "Form_8995_2025.txt"},
    {"taxsolve_HSA_f8889", "tax_form_files/HSA_Form_8889/HSA_Form_8889_template.txt",
     "HSA_Form_8889_2025.txt"},
    {"taxsolve_AZ_140_2025", "tax_form_files/AZ_140/AZ_140_2022_template.txt", "AZ_140_2025.txt"},
    {"taxsolve_CA_5805_2025", "tax_form_files/Form_CA_5805/Form_5805_template.txt",
     "CA_5805_2025.txt"},
    {"taxsolve_CA_540_2025", "tax_form_files/CA_540/CA_540_2025_template.txt", "CA_540_2025.txt"},
    {"taxsolve_MA_1_2025", "tax_form_files/MA_1/ma_1_2025_template.txt", "MA_1_2025.txt"},
    {"taxsolve_MI_1040_2025", "tax_form_files/MI_1040/MI_1040_2024_template.txt",
     "MI_1040_2025.txt"},
    {"taxsolve_NC_D400_2025", "tax_form_files/NC_D400/NC_400_2025_template.txt", "NC_400_2025.txt"},
    {"taxsolve_NJ_1040_2025", "tax_form_files/NJ_1040/NJ_1040_2025_template.txt",
     "NJ_1040_2025.txt"},
    {"taxsolve_NY_IT201_2025", "tax_form_files/NY_IT201/NY_IT201_2025_template.txt",
     "NY_IT201_2025.txt"},
    {"taxsolve_OH_IT1040_2025", "tax_form_files/OH_IT1040/OH_IT1040_2025_template.txt",
     "OH_IT1040_2025.txt"},
    {"taxsolve_OR_40_2025", "tax_form_files/OR_40/OR_40_2025_template.txt", "OR_40_2025.txt"},
    {"taxsolve_PA_40_2025", "tax_form_files/PA_40/PA_40_2025_template.txt", "PA_40_2025.txt"},
    {"taxsolve_VA_760_2025", "tax_form_files/VA_760/VA_760_2025_template.txt", "VA_760_2025.txt"},
}};

} // namespace ots_test
