// Runs the staged solver programs as the editor does: one bare file name, in a work folder.
#include "ots_catalog.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// Has to be an absolute path: run changes into the work folder before starting the program, and a
// relative one would then be resolved from there.
const fs::path stage_dir{OTS_STAGE_DIR};

// A missing file reads as an empty string, not as an error, so callers must check the content.
// Binary mode keeps every byte as it is.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

struct run_result {
  // Stays -1 unless the command exited normally, so it cannot be mistaken for an exit code.
  int status = -1;
  std::string out;
  std::string err;
};

// Owns a fresh temporary folder for as long as the object lives. Copying is deleted because two
// owners would both remove the same folder.
class work_folder {
public:
  work_folder() {
    // mkdtemp replaces the six X's in place, so it needs a writable string, and path_ can be set
    // only afterwards.
    std::string pattern = (fs::temp_directory_path() / "ots-solver-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~work_folder() {
    // With an error code, a failed removal is ignored instead of throwing out of the destructor,
    // which would end the test program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  work_folder(const work_folder&) = delete;
  work_folder& operator=(const work_folder&) = delete;
  const fs::path& path() const { return path_; }

  // Runs a solver here with the given argument text (already quoted), standard input empty.
  run_result run(std::string_view solver, std::string_view arguments) const {
    const fs::path program = stage_dir / "bin" / "linux" / solver;
    // The cd comes first, so both the bare input name and the two redirected files resolve inside
    // the work folder. Both paths stand in single quotes, so blanks in them do no harm, but they
    // must not contain a single quote themselves.
    const std::string command = "cd '" + path_.string() + "' && '" + program.string() + "' " +
                                std::string(arguments) + " </dev/null >.stdout 2>.stderr";
    const int raw = std::system(command.c_str());
    run_result r;
    // std::system returns a wait status, not an exit code; WEXITSTATUS has meaning only when
    // WIFEXITED holds.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // The next run overwrites both files, so they are copied into the result now.
    r.out = read_file(path_ / ".stdout");
    r.err = read_file(path_ / ".stderr");
    return r;
  }

private:
  fs::path path_;
};

TEST(ots_solver, every_staged_solver_accepts_its_blank_template) {
  for (const auto& form : ots_test::catalog) {
    SCOPED_TRACE(std::string(form.solver_name));
    const fs::path program = stage_dir / "bin" / "linux" / form.solver_name;
    ASSERT_TRUE(fs::exists(program));
    const std::string blank = read_file(stage_dir / form.template_path);
    // Also catches a missing template, since read_file returns an empty string for it.
    ASSERT_FALSE(blank.empty());

    // A new folder on each pass keeps one solver's results from being taken for another's.
    work_folder work;
    write_file(work.path() / form.default_file_name, blank);
    const auto r = work.run(form.solver_name, "'" + std::string(form.default_file_name) + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");

    std::string stem(form.default_file_name);
    // Without a dot, rfind would return npos and erase would throw.
    stem.erase(stem.rfind('.'));
    const std::string results = read_file(work.path() / (stem + "_out.txt"));
    const std::string title = blank.substr(0, blank.find('\n'));
    // Finding the title at position 0 means that the results begin with it.
    EXPECT_EQ(results.rfind(title + "\n", 0), 0U) << results.substr(0, 200);
    // A blank template must hold no values at all, not even a zero. The number of keys differs
    // from form to form and is left out of the search.
    EXPECT_NE(results.find("\nKeys with values: 0\nTotal of numeric values: 0.00\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("Results written to " + stem + "_out.txt"), std::string::npos);
  }
}

// The first comment under L1a contains a semicolon, which must not end the list. L1a adds up to
// 52,000 + 8,250.50 = 60,250.50; with -125 and the 400 from CapGains-A/D the total is 60,525.50.
TEST(ots_solver, filled_in_input_gives_each_total_and_the_summary) {
  work_folder work;
  write_file(work.path() / "return.v2.txt", "Title:  US Federal 1040 Tax Form - 2025\n"
                                            "Status\tMarried/Joint\t{ Single, Married/Joint }\n"
                                            "YourName:\tAda B\t{ first name }\n"
                                            "YourSocSec#:\t123-45-6789\n"
                                            "{ --- Income --- }\n"
                                            "L1a\t\t{ wages, one W-2 a line;\n"
                                            "\t  (the solver adds them up) }\n"
                                            "\t$52,000.00\t{ employer 1 }\n"
                                            "\t8,250.50\t{ employer 2 }\n"
                                            "\t;\n"
                                            "L2b\t-125 ;\n"
                                            "You_65+Over?\tNo\t{ (answer: Yes, No) }\n"
                                            "CapGains-A/D\n"
                                            "\t-1,000 1-15-2025  1,400 06/30/25\n"
                                            "\t;\n");
  // Only ".txt" is replaced, so the results land in return.v2_out.txt.
  const auto r = work.run("taxsolve_US_1040_2025", "return.v2.txt");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(read_file(work.path() / "return.v2_out.txt"),
            "Title:  US Federal 1040 Tax Form - 2025\n\n"
            "Substitute solver: each key's values added up; no tax is computed.\n\n"
            "Status\tMarried/Joint\n"
            "YourName:\tAda B\n"
            "YourSocSec#:\t123-45-6789\n"
            "L1a\t60250.50\n"
            "L2b\t-125.00\n"
            "You_65+Over?\tNo\n"
            "CapGains-A/D\t400.00 2025-01-15 2025-06-30\n"
            "\n"
            "Keys: 7\nKeys with values: 7\nTotal of numeric values: 60525.50\n");
  EXPECT_EQ(r.out, "Substitute solver: each key's values added up; no tax is computed.\n"
                   "Title:  US Federal 1040 Tax Form - 2025\n"
                   "Keys: 7\nKeys with values: 7\nTotal of numeric values: 60525.50\n"
                   "Results written to return.v2_out.txt\n");
}

// The value "5O0" holds a capital letter O. The sound values before it, 100 and 50, leave no
// trace: the results file has just the title and the reason. The input name has no extension, so
// "_out.txt" is simply appended.
TEST(ots_solver, bad_value_exits_1_with_the_reason_on_stderr_and_in_the_results) {
  work_folder work;
  write_file(work.path() / "return", "Title: T\nL1 100 ;\nL2\n  50\n  5O0 ;\n");
  const auto r = work.run("taxsolve_CA_540_2025", "return");
  const std::string reason = "Cannot read the value \"5O0\" of key L2 on line 5: it is neither a "
                             "number nor a month-day-year date.";
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, reason + "\n");
  EXPECT_EQ(read_file(work.path() / "return_out.txt"), "Title: T\n\nError: " + reason + "\n");
}

// No name and two names both lead to the usage text, of which only the beginning is checked. The
// name "." can be found but not read as a file, which gives the system's message for directories.
TEST(ots_solver, missing_argument_or_unreadable_input_exits_1) {
  work_folder work;
  const std::vector<std::pair<std::string, std::string>> cases{
      {"", "Usage: "},
      {"a.txt b.txt", "Usage: "},
      {"absent.txt", "Could not read input file absent.txt: No such file or directory\n"},
      {".", "Could not read input file .: Is a directory\n"}};
  for (const auto& [arguments, message] : cases) {
    const auto r = work.run("taxsolve_f8606", arguments);
    EXPECT_EQ(r.status, 1) << arguments;
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    // An input that cannot be read must not leave a results file behind.
    EXPECT_FALSE(fs::exists(work.path() / "absent_out.txt"));
  }
}

} // namespace
