// The release's own example returns, computed through the request harness in a real
// OpenTaxSolver 2025 folder: the files a return names are found from that folder, as the
// release's own tools find them, while the run stays in the private work folder.
#include "test_support.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quillix {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::inside;
using testing::read_file;
using testing::scratch_folder;
using testing::write_file;

const std::string made_folder = QUILLIX_REAL_OTS;

// A copy of the made folder for each test, since runs and tests write into it.
class release_returns : public ::testing::Test {
protected:
  scratch_folder scratch;
  std::string ots = scratch / "ots";
  std::string work = testing::work_folder_in(scratch / "tmp");
  testing::scoped_temp_folder temp{scratch / "tmp"};

  void SetUp() override {
    if (!fs::exists(testing::fs_path(inside(made_folder, ".made")))) {
      GTEST_SKIP() << "no real OpenTaxSolver folder at " << made_folder
                   << ": the OpenTaxSolver 2025 release is not beside the checkout";
    }
    fs::copy(testing::fs_path(made_folder), testing::fs_path(ots), fs::copy_options::recursive);
    fs::create_directory(testing::fs_path(scratch / "tmp"));
  }

  // Sends one request through the harness and gives the record it answered.
  static json request(const std::string& command, const json& args) {
    const auto ran =
        testing::run_program(QUILLIX_HARNESS, json{{"command", command}, {"args", args}}.dump());
    EXPECT_EQ(ran.out.rfind("ok ", 0), 0U) << ran.out << ran.err;
    return ran.out.rfind("ok ", 0) == 0 ? json::parse(ran.out.substr(3)) : json();
  }

  // Computes the example at `example` (below tax_form_files) as the editor would: its text as
  // the content, its own file name as the input name.
  json compute(const std::string& solver, const std::string& example) const {
    return request("run_solver",
                   {{"otsRoot", ots},
                    {"solverName", solver},
                    {"inputFileName", fs::path(example).filename().string()},
                    {"content", read_file(inside(ots, "tax_form_files/" + example))}});
  }

  // Keeps the results of a US 1040 example beside it, where the release's state examples name
  // them.
  void keep_federal_results(const std::string& example) const {
    const auto federal = compute("taxsolve_US_1040_2025", "US_1040/" + example + ".txt");
    ASSERT_EQ(federal["status_code"], 0) << federal.dump();
    write_file(inside(ots, "tax_form_files/US_1040/" + example + "_out.txt"),
               federal["output_text"].get<std::string>());
  }
};

// True when `text` holds `line` as one whole line, whether its lines end in LF or, as the
// solvers' text output on Windows does, in CR LF.
bool has_line(const json& text, const std::string& line) {
  const std::string whole = "\n" + text.get<std::string>() + "\n";
  return whole.find("\n" + line + "\n") != std::string::npos ||
         whole.find("\n" + line + "\r\n") != std::string::npos;
}

TEST_F(release_returns, the_us_1040_example_gives_the_release_s_own_results) {
  const auto ran = compute("taxsolve_US_1040_2025", "US_1040/US_1040_example.txt");
  EXPECT_EQ(ran["status_code"], 0);
  EXPECT_EQ(ran["output_path"], inside(work, "US_1040_example_out.txt"));
  for (const char* line : {"L11a = 57985.65\t\tAdjusted Gross Income (AGI)",
                           "L24 = 114.18\t\tTotal Tax", "L34 = 4208.51  Amount you Overpaid!!!",
                           "L35a = 2819.70  Amount of overpayment you want refunded to you."}) {
    EXPECT_TRUE(has_line(ran["output_text"], line)) << line;
  }
}

TEST_F(release_returns, state_examples_find_the_federal_results_in_the_folder) {
  if (!testing::folders_can_be_shown()) {
    GTEST_SKIP() << testing::no_junctions;
  }
  const auto before = compute("taxsolve_OR_40_2025", "OR_40/OR_40_2025_example.txt");
  EXPECT_EQ(before["status_code"], 1);
  EXPECT_TRUE(has_line(before["output_text"], "Could not open tax return file for import: "
                                              "'tax_form_files/US_1040/US_1040_example_out.txt'"));

  keep_federal_results("US_1040_example");
  // The Arizona example names the results of the example with a spreadsheet.
  keep_federal_results("US_1040_example_with_f8949_spreadsheet");
  // Each example with a line of its results that shows the federal return was read.
  const struct {
    const char* solver;
    const char* example;
    const char* line;
  } examples[] = {
      {"taxsolve_OR_40_2025", "OR_40/OR_40_2025_example.txt",
       "INFO: f1040i.L11a  =  57985.65 -- AGI (Adjusted gross income)"},
      {"taxsolve_CA_540_2025", "CA_540/CA_540_2025_example.txt", "L13 = 57985.65"},
      {"taxsolve_NY_IT201_2025", "NY_IT201/NY_IT201_2025_example.txt",
       "L19 = 57985.00\t\tFederal adjusted gross income"},
      {"taxsolve_NC_D400_2025", "NC_D400/NC_400_2025_example.txt", "L6 = 57985.65"},
      {"taxsolve_AZ_140_2025", "AZ_140/AZ_140_2022_example.txt", "L12 = 58098.87"},
  };
  for (const auto& form : examples) {
    const auto ran = compute(form.solver, form.example);
    EXPECT_EQ(ran["status_code"], 0) << form.example << ": " << ran["output_text"];
    EXPECT_TRUE(has_line(ran["output_text"], form.line)) << form.example;
  }
  EXPECT_EQ(testing::work_files(work).size(), 14U) << "inputs and results only, no links";
}

TEST_F(release_returns, the_spreadsheet_example_finds_its_spreadsheet_until_it_is_gone) {
  if (!testing::folders_can_be_shown()) {
    GTEST_SKIP() << testing::no_junctions;
  }
  const std::string example = "US_1040/US_1040_example_with_f8949_spreadsheet.txt";
  const auto found = compute("taxsolve_US_1040_2025", example);
  EXPECT_EQ(found["status_code"], 0);
  EXPECT_TRUE(has_line(found["output_text"], " Reading Comma-delimited spreadsheet file."));
  EXPECT_EQ(found["stdout"].get<std::string>().find("ERROR"), std::string::npos);

  fs::rename(testing::fs_path(inside(ots, "tax_form_files/US_1040/example_f8949_spreadsheet.csv")),
             testing::fs_path(inside(ots, "tax_form_files/US_1040/renamed.csv")));
  const auto missing = compute("taxsolve_US_1040_2025", example);
  EXPECT_EQ(missing["status_code"], 0) << "the release's solver does not fail for it";
  const std::string error = "ERROR: Could not open f8949 spreadsheet file "
                            "'tax_form_files/US_1040/example_f8949_spreadsheet.csv' for reading.";
  EXPECT_TRUE(has_line(missing["stdout"], error));
  EXPECT_TRUE(has_line(missing["output_text"], error));
}

TEST_F(release_returns, form_files_tell_which_forms_the_release_has) {
  const struct {
    const char* template_path;
    const char* solver;
    bool present;
  } forms[] = {
      {"tax_form_files/Form_2441/Form_2441_template.txt", "taxsolve_f2441_2025", false},
      {"tax_form_files/AZ_140/AZ_140_2022_template.txt", "taxsolve_AZ_140_2025", true},
      {"tax_form_files/MI_1040/MI_1040_2024_template.txt", "taxsolve_MI_1040_2025", true},
      {"tax_form_files/US_1040/US_1040_template.txt", "taxsolve_US_1040_2025", true},
  };
  for (const auto& form : forms) {
    const auto found = request(
        "find_form_files",
        {{"otsRoot", ots}, {"templatePath", form.template_path}, {"solverName", form.solver}});
    EXPECT_EQ(found,
              (json{{"template_path", inside(ots, form.template_path)},
                    {"template_found", form.present},
                    {"solver_path", inside(ots, "bin/" + testing::program_file(form.solver))},
                    {"solver_found", form.present}}));
  }
}

} // namespace
} // namespace quillix
