// Every catalog form against the OpenTaxSolver folder staged beside the programs: its blank
// template is read through "__bundled__" and its solver computes it.

#include "test_support.hpp"

#include <gtest/gtest.h>

namespace quillix {
namespace {

using nlohmann::json;

// One form of the catalog. The members point at string literals, so a row can be copied as a test
// parameter without owning anything.
struct catalog_row {
  const char* id;
  // Relative to the OpenTaxSolver folder, with forward slashes.
  const char* template_path;
  // The bare program name, without a folder or a file extension.
  const char* solver_name;
  // Must end in a four-character extension such as ".txt", because the test cuts off four
  // characters to predict the name of the output file.
  const char* default_file_name;
};

// Every path and name is spelled out because one cannot be derived from another: az-140 pairs a
// 2022 template with a 2025 solver, and the solver of form-8606 has no year in its name.
const catalog_row catalog[] = {
    {"us-1040", "tax_form_files/US_1040/US_1040_template.txt", "taxsolve_US_1040_2025",
     "US_1040_2025.txt"},
    {"us-1040-sched-c", "tax_form_files/US_1040_Sched_C/US_1040Sched_C_2025_template.txt",
     "taxsolve_US_1040_Sched_C_2025", "US_1040Sched_C_2025.txt"},
    {"us-1040-sched-se", "tax_form_files/US_1040_Sched_SE/US_1040_Sched_SE_template.txt",
     "taxsolve_US_1040_Sched_SE_2025", "US_1040_Sched_SE_2025.txt"},
    {"form-2210", "tax_form_files/Form_2210/Form_2210_template.txt", "taxsolve_f2210_2025",
     "Form_2210_2025.txt"},
    {"form-2441", "tax_form_files/Form_2441/Form_2441_template.txt", "taxsolve_f2441_2025",
     "Form_2441_2025.txt"},
    {"form-6781", "tax_form_files/Form_6781/Form_6781_template.txt", "taxsolve_f6781_2025",
     "Form_6781_2025.txt"},
    {"form-8606", "tax_form_files/Form_8606/Form_8606_template.txt", "taxsolve_f8606",
     "Form_8606_2025.txt"},
    {"form-8812", "tax_form_files/Form_8812/Form_8812_template.txt", "taxsolve_f8812_2025",
     "Form_8812_2025.txt"},
    {"form-8829", "tax_form_files/Form_8829/Form_8829_template.txt", "taxsolve_f8829_2025",
     "Form_8829_2025.txt"},
    {"form-8959", "tax_form_files/Form_8959/Form_8959_template.txt", "taxsolve_f8959_2025",
     "Form_8959_2025.txt"},
    {"form-8960", "tax_form_files/Form_8960/Form_8960_template.txt", "taxsolve_f8960_2025",
     "Form_8960_2025.txt"},
    {"form-8995", "tax_form_files/Form_8995/Form_8995_template.txt", "taxsolve_f8995_2025",
     "Form_8995_2025.txt"},
    {"hsa-8889", "tax_form_files/HSA_Form_8889/HSA_Form_8889_template.txt", "taxsolve_HSA_f8889",
     "HSA_Form_8889_2025.txt"},
    {"az-140", "tax_form_files/AZ_140/AZ_140_2022_template.txt", "taxsolve_AZ_140_2025",
     "AZ_140_2025.txt"},
    {"ca-540", "tax_form_files/CA_540/CA_540_2025_template.txt", "taxsolve_CA_540_2025",
     "CA_540_2025.txt"},
    {"ca-5805", "tax_form_files/Form_CA_5805/Form_5805_template.txt", "taxsolve_CA_5805_2025",
     "CA_5805_2025.txt"},
    {"ma-1", "tax_form_files/MA_1/ma_1_2025_template.txt", "taxsolve_MA_1_2025", "MA_1_2025.txt"},
    {"mi-1040", "tax_form_files/MI_1040/MI_1040_2024_template.txt", "taxsolve_MI_1040_2025",
     "MI_1040_2025.txt"},
    {"nc-d400", "tax_form_files/NC_D400/NC_400_2025_template.txt", "taxsolve_NC_D400_2025",
     "NC_400_2025.txt"},
    {"nj-1040", "tax_form_files/NJ_1040/NJ_1040_2025_template.txt", "taxsolve_NJ_1040_2025",
     "NJ_1040_2025.txt"},
    {"ny-it201", "tax_form_files/NY_IT201/NY_IT201_2025_template.txt", "taxsolve_NY_IT201_2025",
     "NY_IT201_2025.txt"},
    {"oh-it1040", "tax_form_files/OH_IT1040/OH_IT1040_2025_template.txt", "taxsolve_OH_IT1040_2025",
     "OH_IT1040_2025.txt"},
    {"or-40", "tax_form_files/OR_40/OR_40_2025_template.txt", "taxsolve_OR_40_2025",
     "OR_40_2025.txt"},
    {"pa-40", "tax_form_files/PA_40/PA_40_2025_template.txt", "taxsolve_PA_40_2025",
     "PA_40_2025.txt"},
    {"va-760", "tax_form_files/VA_760/VA_760_2025_template.txt", "taxsolve_VA_760_2025",
     "VA_760_2025.txt"},
};

// Names the row in test output instead of dumping its bytes.
void PrintTo(const catalog_row& row, std::ostream* out) {
  *out << row.id;
}

class bundled_forms : public ::testing::TestWithParam<catalog_row> {};

// Takes one form through the two commands in the order a user needs them: the text that
// read_template returns becomes the input of run_solver, so a failure in the first step ends the
// test before the second.
TEST_P(bundled_forms, blank_template_is_read_and_computed) {
  const catalog_row& row = GetParam();
  const testing::scratch_folder tmp;
  // The solver's work folder is looked up under this folder further down, so the redirection must
  // be in place before run_solver is called. Being declared after tmp, it is destroyed before it.
  const testing::scoped_temp_folder temp(tmp.path());
  // "__bundled__" is resolved from this application folder; the comparison with the staged file
  // below expects the forms in vendor/opentaxsolver/2025 under it.
  const testing::fake_app app{std::string(QUILLIX_APP_DIR)};

  const auto read = testing::dispatch(
      app, "read_template", json{{"otsRoot", "__bundled__"}, {"templatePath", row.template_path}});
  // A failed command answers a plain JSON string, on which at("content") would throw, so the test
  // has to stop here and show the error.
  ASSERT_TRUE(read.ok) << read.json;
  const std::string blank = json::parse(read.json).at("content").get<std::string>();
  EXPECT_FALSE(blank.empty());
  // The content must equal the staged file byte for byte, so a change of line ends or a lossy
  // decoding of the template would show up here.
  EXPECT_EQ(blank, testing::read_file(std::string(QUILLIX_APP_DIR) + "/vendor/opentaxsolver/2025/" +
                                      row.template_path));

  // The blank template goes in unchanged, under the file name that the catalog gives the form.
  const auto ran = testing::dispatch(app, "run_solver",
                                     json{{"otsRoot", "__bundled__"},
                                          {"solverName", row.solver_name},
                                          {"inputFileName", row.default_file_name},
                                          {"content", blank}});
  // This only says that the command worked. The solver's own success is the status code checked
  // next.
  ASSERT_TRUE(ran.ok) << ran.json;
  const auto record = json::parse(ran.json);
  EXPECT_EQ(record.at("status_code"), 0) << record.dump();
  // Keeps all but the last four characters: "US_1040_2025.txt" has 16, so the first 12 remain and
  // the expected output file is "US_1040_2025_out.txt".
  const std::string stem(row.default_file_name, std::string(row.default_file_name).size() - 4);
  EXPECT_EQ(record.at("output_path"),
            testing::inside(testing::work_folder_in(tmp.path()), stem + "_out.txt"));
  EXPECT_TRUE(record.at("output_text").is_string());
  // The stand-in says what it is in a fixed first line, so the window can tell its users; the
  // line ends as the C runtime ends lines on its standard output.
  const std::string first_line =
      "Substitute solver: each key's values added up; no tax is computed." +
      std::string(testing::stream_line_break);
  // rfind with position 0 can match only at the start, so this tests for a prefix and ignores what
  // the solver prints afterwards.
  EXPECT_EQ(record.at("stdout").get<std::string>().rfind(first_line, 0), 0U) << record.at("stdout");
}

// Makes one test per row, so a broken form fails under its own name and the others still run.
INSTANTIATE_TEST_SUITE_P(catalog, bundled_forms, ::testing::ValuesIn(catalog),
                         [](const ::testing::TestParamInfo<catalog_row>& row_info) {
                           // GoogleTest allows only letters, digits and underscores in these names
                           // and needs them to be unique. "us-1040-sched-c" becomes
                           // "us_1040_sched_c", so two ids must not differ only in a dash and an
                           // underscore.
                           std::string name = row_info.param.id;
                           for (char& c : name) {
                             if (c == '-') {
                               c = '_';
                             }
                           }
                           return name;
                         });

// Guards against a row being lost unnoticed, since the tests above would simply run for fewer
// forms. Adding a form means changing this number and the test's name.
TEST(bundled_forms_catalog, has_25_distinct_forms) {
  EXPECT_EQ(std::size(catalog), 25U);
}

} // namespace
} // namespace quillix
