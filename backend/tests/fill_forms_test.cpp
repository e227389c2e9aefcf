// The fill of a form's pages, with the stand-in PDF tool in an OpenTaxSolver folder of the test's
// own making.
#include "commands/commands.hpp"
#include "platform/files.hpp"
#include "test_support.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace quillix {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::fs_path;
using testing::inside;
using testing::read_file;
using testing::scoped_env;
using testing::scratch_folder;
using testing::write_file;

// Two lines on purpose for the checks: `recorded` returns the first alone, so a separate search
// looks for both.
inline constexpr std::string_view results = "L11a = 57985.65\nL24 = 114.18\n";

// An OpenTaxSolver folder "ots" with the stand-in tool directly below "bin" and the page data of
// form "f1040", a return "R/ret.txt", and a temporary folder "tmp" that the environment names.
class fill_forms_test : public ::testing::Test {
protected:
  // Each path is built from members above it, so their order matters. `work` is just a name at
  // this point: a fill that is refused early must leave no such folder.
  scratch_folder scratch;
  std::string ots = scratch / "ots";
  std::string tmp = scratch / "tmp";
  std::string work = testing::work_folder_in(tmp);
  std::string tool = inside(ots, "bin/" + testing::program_file("universal_pdf_file_modifier"));
  std::string meta = inside(ots, "src/formdata/f1040_meta.dat");
  std::string pages = inside(ots, "src/formdata/f1040_pdf.dat");
  std::string return_path = scratch / "R/ret.txt";
  // Where the fill is expected to put the forms: the return's name without its extension, then
  // "_out.pdf".
  std::string pdf = scratch / "R/ret_out.pdf";
  testing::scoped_temp_folder temp{tmp};
  testing::fake_app app;

  void SetUp() override {
    testing::install_helper("scripted_pdf_tool", tool);
    write_file(meta, "labels\n");
    write_file(pages, "pages\n");
    // The mode 0640 differs from the usual default, so the later comparison shows that the PDF
    // takes the return's permissions.
    write_file(return_path, "Title: return\n", 0640);
    fs::create_directory(fs_path(tmp));
  }

  [[nodiscard]] result<FilledFormsResult> fill(const std::string& return_file, bool round = false,
                                               const run_limits& limits = fill_run_limits,
                                               std::string_view name = "f1040") const {
    return fill_forms(app, ots, name, results, round, return_file, limits);
  }

  // The message of a fill that the tool ended as `what` says.
  [[nodiscard]] std::string tool_failed(const std::string& what) const {
    return "Could not fill forms with " + tool + ": " + what;
  }
};

// The lines the stand-in recorded in its PDF, in order: arguments, working folder and the first
// line of the results.
std::string recorded(const std::string& pdf) {
  std::string lines;
  const std::string text = read_file(pdf);
  // A record starts at "\n% " and runs to the next line end. With the match at 10, "arg=-o" starts
  // at 13 and its line ends at 19, which gives 19 - 10 - 3 = 6 characters. The search goes on from
  // at + 1, so the newline that ends one record can begin the next. "%%EOF" does not match, as no
  // space follows its first percent sign.
  for (std::size_t at = text.find("\n% "); at != std::string::npos;
       at = text.find("\n% ", at + 1)) {
    lines += text.substr(at + 3, text.find('\n', at + 1) - at - 3) + "\n";
  }
  return lines;
}

TEST_F(fill_forms_test, prints_the_given_results_on_the_form_s_pages_beside_the_return) {
  // Stands where the forms go, to show that a successful fill replaces it.
  write_file(pdf, "earlier forms");
  const auto filled = fill(return_path);
  ASSERT_SUCCEEDS(filled);
  EXPECT_EQ(filled->path, pdf);
  // The tool runs inside the work folder, so its input and output are plain names, while the
  // form's data files lie elsewhere and come as full paths.
  EXPECT_EQ(recorded(pdf), "arg=" + meta + "\narg=fill_results.txt\narg=" + pages +
                               "\narg=-o\narg=fill_output.pdf\ncwd=" + work +
                               "\nresults=L11a = 57985.65\n");
  EXPECT_NE(read_file(pdf).find("% results=" + std::string(results)), std::string::npos);
  EXPECT_EQ(permission_bits(pdf), permission_bits(return_path));
  EXPECT_EQ(read_file(return_path), "Title: return\n");
  EXPECT_EQ(testing::work_files(work), std::vector<std::string>{"fill_results.txt"})
      << "what the tool wrote goes once it is read";
}

TEST_F(fill_forms_test, rounds_to_whole_dollars_when_asked) {
  ASSERT_SUCCEEDS(fill(return_path, true));
  // rfind with position 0 can match at the start alone, so this asks whether the text begins with
  // the flag followed by the labels file.
  EXPECT_EQ(recorded(pdf).rfind("arg=-round_to_whole_numbers\narg=" + meta + "\n", 0), 0U)
      << recorded(pdf);
}

TEST_F(fill_forms_test, without_a_return_file_the_forms_stay_in_the_work_folder) {
  const auto filled = fill("");
  ASSERT_SUCCEEDS(filled);
  // Without a return there is no name to derive, so the form's own name is used.
  EXPECT_EQ(filled->path, inside(work, "f1040_filled.pdf"));
  EXPECT_NE(recorded(filled->path).find("results=L11a"), std::string::npos);
}

TEST_F(fill_forms_test, a_relative_folder_reaches_the_tool_as_absolute_paths) {
  // "ots" can be found from this folder but not from the work folder where the tool runs, so the
  // path has to be made absolute before the tool starts.
  const testing::scoped_cwd cwd(scratch.path());
  const auto filled = fill_forms(app, "ots", "f1040", results, false, return_path);
  ASSERT_SUCCEEDS(filled);
  EXPECT_EQ(recorded(pdf).rfind("arg=" + meta + "\n", 0), 0U) << recorded(pdf);
}

// Each way the tool can let the fill down, with a PDF of an earlier fill beside the return. Only
// the hanging tool gets a short limit: under Wine a start alone can take a second.
TEST_F(fill_forms_test, a_tool_that_fails_leaves_the_earlier_pdf_as_it_was) {
  const struct {
    const char* mode;
    run_limits limits;
    std::string message;
  } cases[] = {
      {"fail", fill_run_limits,
       tool_failed("it exited with status 1 (Cannot open 'fill_results.txt').")},
      {"hang",
       {1500ms, 250ms, 1024},
       tool_failed("it did not finish within 1500 milliseconds and was stopped.")},
      {"garbage", fill_run_limits,
       tool_failed("what it wrote is not a whole PDF (it does not start with \"%PDF-\").")},
      {"cut", fill_run_limits,
       tool_failed("what it wrote is not a whole PDF (it does not end with \"%%EOF\").")},
      {"bare", fill_run_limits,
       tool_failed("what it wrote is not a whole PDF (it has no \"startxref\").")},
      {"half", fill_run_limits,
       tool_failed("what it wrote is not a whole PDF (it has no \"startxref\").")},
      {"none", fill_run_limits, tool_failed("it wrote no PDF.")},
  };
  for (const auto& [mode, limits, message] : cases) {
    // Written anew on each turn, so every case starts from the same earlier PDF. The variable
    // below is set for one turn and chooses the tool's behaviour.
    write_file(pdf, std::string("%PDF-1.4 earlier\n%%EOF\n"));
    const scoped_env chosen("SCRIPTED_PDF_TOOL", mode);
    EXPECT_FAILS_WITH(fill(return_path, false, limits), message);
    EXPECT_EQ(read_file(pdf), "%PDF-1.4 earlier\n%%EOF\n") << mode;
    // What the tool wrote before it failed must be gone too, or a later fill could take it for its
    // own.
    EXPECT_FALSE(fs::exists(fs_path(inside(work, "fill_output.pdf")))) << mode;
  }
}

TEST_F(fill_forms_test, what_is_missing_is_named_and_nothing_runs) {
  write_file(pdf, "earlier forms");
  // Files go one by one and are not put back, which also pins the order of the checks: with both
  // data files gone the labels file is named, and once the tool is gone as well the tool is.
  fs::remove(fs_path(pages));
  EXPECT_FAILS_WITH(fill(return_path),
                    "This OpenTaxSolver folder has no page data for form f1040: " + pages +
                        " does not exist.");
  fs::remove(fs_path(meta));
  EXPECT_FAILS_WITH(fill(return_path),
                    "This OpenTaxSolver folder has no page data for form f1040: " + meta +
                        " does not exist.");
  fs::remove(fs_path(tool));
  EXPECT_FAILS_WITH(fill(return_path),
                    "This OpenTaxSolver folder has no PDF tool: " + tool + " does not exist.");
  EXPECT_FAILS_WITH(fill_forms(app, scratch / "none", "f1040", results, false, return_path),
                    "OpenTaxSolver folder does not exist: " + (scratch / "none"));
  EXPECT_EQ(read_file(pdf), "earlier forms");
  // The checks come before the work folder is made, so its absence shows that nothing was started.
  EXPECT_FALSE(fs::exists(fs_path(work)));
}

TEST_F(fill_forms_test, the_form_data_name_must_be_a_plain_name_and_results_are_required) {
  // 65 characters is one past the limit. The others would change a path built from the name: a
  // parent folder, a trailing space, a subfolder and a drive letter.
  const std::pair<std::string, std::string> names[] = {
      {"", "Form data name is required."},
      {std::string(65, 'f'), "Form data name is longer than 64 characters."},
      {"../f1040", "Form data name may hold only letters, digits, '_' and '-'."},
      {"f1040 ", "Form data name may hold only letters, digits, '_' and '-'."},
      {"f1040/x", "Form data name may hold only letters, digits, '_' and '-'."},
      {"C:f1040", "Form data name may hold only letters, digits, '_' and '-'."},
  };
  for (const auto& [name, message] : names) {
    EXPECT_FAILS_WITH(fill(return_path, false, fill_run_limits, name), message);
  }
  EXPECT_FAILS_WITH(fill_forms(app, ots, "f1040", "", false, return_path),
                    "Results are required to fill the forms.");
  EXPECT_FALSE(fs::exists(fs_path(work)));
}

TEST_F(fill_forms_test, the_pdf_never_replaces_the_return_or_goes_through_a_link) {
  write_file(scratch / "R/own_out.pdf", "the return, named as forms");
  // Both names now lead to one file, and the forms for own.txt would go to own_out.pdf. The paths
  // differ, so comparing them as text would miss that writing the PDF overwrites the return.
  fs::create_hard_link(fs_path(scratch / "R/own_out.pdf"), fs_path(scratch / "R/own.txt"));
  EXPECT_FAILS_WITH(fill(scratch / "R/own.txt"),
                    "Filled forms were not kept: " + (scratch / "R/own_out.pdf") +
                        " is the return itself.");
  EXPECT_EQ(read_file(scratch / "R/own_out.pdf"), "the return, named as forms");
  write_file(scratch / "victim.pdf", "another file");
  // The link stands exactly where the forms would go. Unlike a save of a return, which follows
  // links, this one has to refuse and leave the target alone.
  if (!testing::make_symbolic_link(scratch / "victim.pdf", pdf)) {
    GTEST_SKIP() << testing::no_symbolic_links;
  }
  EXPECT_FAILS_WITH(fill(return_path),
                    "Filled forms were not kept: " + pdf + " is a symbolic link.");
  EXPECT_EQ(read_file(scratch / "victim.pdf"), "another file");
}

} // namespace
} // namespace quillix
