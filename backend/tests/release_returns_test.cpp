// The release's own example returns, computed and filled through the request harness in a copy of
// a ready OpenTaxSolver 2025 folder, as a user downloads it, named by QUILLIX_OTS_FOLDER: the
// files a return names are found from that folder, as the release's own tools find them, while
// the run stays in the private work folder.
#include "commands/pdf_check.hpp"
#include "test_support.hpp"

#include <cstdlib>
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

// The ready folder, never written to; empty when none is named.
std::string ready_folder() {
  const char* named = std::getenv("QUILLIX_OTS_FOLDER");
  return named != nullptr ? named : "";
}

// Why the tests are skipped without a ready folder; empty when it is there.
std::string why_no_ready_folder() {
  const std::string folder = ready_folder();
  if (folder.empty()) {
    return "QUILLIX_OTS_FOLDER is not set";
  }
  for (const std::string& needed : {"bin/" + testing::program_file("taxsolve_US_1040_2025"),
                                    "bin/" + testing::program_file("universal_pdf_file_modifier"),
                                    std::string("tax_form_files/US_1040/US_1040_example.txt"),
                                    std::string("src/formdata/f1040_meta.dat")}) {
    if (!fs::exists(testing::fs_path(inside(folder, needed)))) {
      return "QUILLIX_OTS_FOLDER=" + folder + " has no " + needed;
    }
  }
  return {};
}

// A copy of the ready folder for each test, since runs and tests write into it.
class release_returns : public ::testing::Test {
protected:
  scratch_folder scratch;
  std::string ots = scratch / "ots";
  std::string work = testing::work_folder_in(scratch / "tmp");
  testing::scoped_temp_folder temp{scratch / "tmp"};

  void SetUp() override {
    if (const std::string why = why_no_ready_folder(); !why.empty()) {
      GTEST_SKIP() << why << ": the tests that run the OpenTaxSolver 2025 solvers and PDF tool "
                   << "are skipped";
    }
    fs::copy(testing::fs_path(ready_folder()), testing::fs_path(ots), fs::copy_options::recursive);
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
  EXPECT_EQ(testing::work_files(work), std::vector<std::string>{})
      << "each run clears the links and copies of the one before, and the last run's go with the "
         "harness";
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

// The number of pages of the PDF `bytes`, as the release's tool writes its page objects.
std::size_t page_count(const std::string& bytes) {
  std::size_t pages = 0;
  for (std::size_t at = bytes.find("/Type /Page"); at != std::string::npos;
       at = bytes.find("/Type /Page", at + 1)) {
    pages += bytes.compare(at, 12, "/Type /Pages") != 0 ? 1 : 0;
  }
  return pages;
}

// Every example of a form with page data, computed and then filled beside its return, as the
// window fills it: rounded where the return asks for whole dollars.
TEST_F(release_returns, every_example_with_page_data_fills_its_forms) {
  if (!testing::folders_can_be_shown()) {
    GTEST_SKIP() << testing::no_junctions;
  }
  const struct {
    const char* folder;
    const char* solver;
    const char* form_data;
  } forms[] = {
      // The federal returns first: the state examples read their results.
      {"US_1040", "taxsolve_US_1040_2025", "f1040"},
      {"US_1040_Sched_C", "taxsolve_US_1040_Sched_C_2025", "f1040sc"},
      {"US_1040_Sched_SE", "taxsolve_US_1040_Sched_SE_2025", "f1040sse"},
      {"Form_2210", "taxsolve_f2210_2025", "f2210"},
      {"Form_6781", "taxsolve_f6781_2025", "f6781"},
      {"Form_8606", "taxsolve_f8606", "f8606"},
      {"Form_8812", "taxsolve_f8812_2025", "f8812"},
      {"Form_8829", "taxsolve_f8829_2025", "f8829"},
      {"HSA_Form_8889", "taxsolve_HSA_f8889", "f8889"},
      {"Form_8959", "taxsolve_f8959_2025", "f8959"},
      {"Form_8960", "taxsolve_f8960_2025", "f8960"},
      {"Form_8995", "taxsolve_f8995_2025", "f8995"},
      {"CA_540", "taxsolve_CA_540_2025", "CA_540"},
      {"Form_CA_5805", "taxsolve_CA_5805_2025", "CA_5805"},
      {"NY_IT201", "taxsolve_NY_IT201_2025", "NY_it201"},
      {"AZ_140", "taxsolve_AZ_140_2025", "AZ_140"},
      {"OR_40", "taxsolve_OR_40_2025", "OR_40"},
      {"OH_IT1040", "taxsolve_OH_IT1040_2025", "OH_PIT_IT1040"},
      {"NJ_1040", "taxsolve_NJ_1040_2025", "NJ_1040"},
      {"MA_1", "taxsolve_MA_1_2025", "MA_1"},
      {"MI_1040", "taxsolve_MI_1040_2025", "MI_1040"},
      {"PA_40", "taxsolve_PA_40_2025", "PA_40"},
      {"VA_760", "taxsolve_VA_760_2025", "VA_760"},
      {"NC_D400", "taxsolve_NC_D400_2025", "NC"},
  };
  std::size_t filled = 0;
  for (const auto& form : forms) {
    for (const std::string& name :
         testing::list_folder(inside(ots, "tax_form_files/" + std::string(form.folder)))) {
      if (name.find("example") == std::string::npos || name.ends_with("_out.txt") ||
          !name.ends_with(".txt")) {
        continue;
      }
      const std::string example = std::string(form.folder) + "/" + name;
      const std::string return_path = inside(ots, "tax_form_files/" + example);
      const auto ran = compute(form.solver, example);
      ASSERT_EQ(ran["status_code"], 0) << example << ": " << ran["output_text"];
      const std::string results = ran["output_text"].get<std::string>();
      write_file(fs::path(testing::fs_path(return_path)).replace_extension().string() + "_out.txt",
                 results);
      const std::string text = read_file(return_path);
      const bool round = text.find("Round_PDF_to_Whole_Dollars  Y") != std::string::npos;
      const auto answer = request("fill_forms", {{"otsRoot", ots},
                                                 {"formDataName", form.form_data},
                                                 {"resultsText", results},
                                                 {"roundToWholeDollars", round},
                                                 {"returnPath", return_path}});
      const std::string pdf = answer.value("path", "");
      ASSERT_EQ(pdf,
                fs::path(testing::fs_path(return_path)).replace_extension().string() + "_out.pdf")
          << example;
      const std::string bytes = read_file(pdf);
      EXPECT_EQ(bytes.rfind("%PDF-", 0), 0U) << example;
      EXPECT_EQ(pdf_problem(bytes), std::nullopt) << example;
      if (name == "US_1040_example.txt") {
        EXPECT_EQ(pdf_problem(bytes.substr(0, bytes.size() / 2) + "%%EOF\n"),
                  "it has no \"startxref\"");
        EXPECT_EQ(page_count(bytes), 17U);
        EXPECT_NE(bytes.find("57,986)"), std::string::npos) << "the AGI, rounded";
      }
      ++filled;
    }
  }
  EXPECT_EQ(filled, 30U);
}

} // namespace
} // namespace quillix
