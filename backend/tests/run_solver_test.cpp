#include "commands/commands.hpp"
#include "test_support.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillix {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::fake_app;
using testing::read_file;
using testing::scratch_folder;
using testing::write_file;

const std::string solver = "taxsolve_US_1040_2025";

// An OpenTaxSolver folder "ots" with the scripted solver in bin/linux, and a temporary folder
// "tmp" that TMPDIR names, so the work folder is tmp/quillix-tax-work.
class run_solver_test : public ::testing::Test {
protected:
  scratch_folder scratch;
  std::string ots = scratch / "ots";
  std::string tmp = scratch / "tmp";
  std::string work = tmp + "/quillix-tax-work";
  testing::scoped_env tmpdir{"TMPDIR", tmp};
  fake_app app;

  void SetUp() override {
    testing::install_helper("scripted_solver", ots + "/bin/linux/" + solver);
    fs::create_directory(tmp);
  }

  [[nodiscard]] result<SolverRunResult> run(const std::string& script,
                                            const std::string& input = "US_1040_2025.txt",
                                            const std::string& name = solver,
                                            const run_limits& limits = solver_run_limits) const {
    return run_solver(app, ots, name, input, script, limits);
  }
};

TEST_F(run_solver_test, runs_the_solver_on_the_input_and_returns_its_results) {
  const std::string script = "report\nsay-err note\nresults Tax due: 0\nexit 0\n";
  const auto ran = run(script);
  ASSERT_SUCCEEDS(ran);
  EXPECT_EQ(ran->status_code, 0);
  EXPECT_EQ(ran->stdout_text, "argc=2\narg=US_1040_2025.txt\ncwd=" + work + "\n");
  EXPECT_EQ(ran->stderr_text, "note\n");
  EXPECT_EQ(ran->output_path, work + "/US_1040_2025_out.txt");
  EXPECT_EQ(ran->output_text, "Tax due: 0");
  EXPECT_EQ(read_file(work + "/US_1040_2025.txt"), script);
  struct stat info {};
  ASSERT_EQ(::stat(work.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700U);
}

TEST_F(run_solver_test, the_system_folder_below_bin_is_preferred) {
  write_file(ots + "/bin/" + solver, "#!/bin/sh\necho second place\n", 0755);
  EXPECT_EQ(run("say-out first place\n")->stdout_text, "first place\n");
  fs::remove(ots + "/bin/linux/" + solver);
  EXPECT_EQ(run("say-out first place\n")->stdout_text, "second place\n");
  fs::remove(ots + "/bin/" + solver);
  EXPECT_FAILS_WITH(run(""), "Solver binary does not exist: " + ots + "/bin/" + solver);
}

TEST_F(run_solver_test, the_solver_name_is_used_as_received) {
  EXPECT_FAILS_WITH(run("", "x.txt", solver + " "),
                    "Solver binary does not exist: " + ots + "/bin/" + solver + " ");
  EXPECT_FAILS_WITH(run("", "x.txt", "../" + solver),
                    "Path cannot leave the OpenTaxSolver folder.");
  EXPECT_FAILS_WITH(run("", "x.txt", "C:" + solver), "Path cannot leave the OpenTaxSolver folder.");
  testing::install_helper("scripted_solver", ots + "/bin/forms/" + solver);
  fs::remove(ots + "/bin/linux/" + solver);
  EXPECT_EQ(run("say-out sub\n", "x.txt", "forms/" + solver)->stdout_text, "sub\n");
}

TEST_F(run_solver_test, the_input_name_is_trimmed_and_must_be_a_plain_name) {
  const auto ran = run("report\n", " \tpadded.txt\xC2\xA0");
  ASSERT_SUCCEEDS(ran);
  EXPECT_NE(ran->stdout_text.find("arg=padded.txt\n"), std::string::npos) << ran->stdout_text;
  EXPECT_TRUE(fs::exists(work + "/padded.txt"));
  for (const char* blank : {"", "   ", "\t\r\n"}) {
    EXPECT_FAILS_WITH(run("", blank), "Input file name is required.");
  }
  for (const char* bad : {"a/b.txt", "a\\b.txt", "C:b.txt", "c:", ".", "..", " .. "}) {
    EXPECT_FAILS_WITH(run("", bad), "Use a file name only, without folder separators.");
  }
}

TEST_F(run_solver_test, checks_run_in_order) {
  EXPECT_FAILS_WITH(run_solver(app, scratch / "none", "missing", "a/b", ""),
                    "OpenTaxSolver folder does not exist: " + (scratch / "none"));
  EXPECT_FAILS_WITH(run("", "a/b", "missing"),
                    "Solver binary does not exist: " + ots + "/bin/missing");
  EXPECT_FALSE(fs::exists(work)) << "no check may touch the disk before the work folder";
}

TEST_F(run_solver_test, results_file_is_named_after_the_input_stem) {
  const std::pair<const char*, const char*> cases[] = {
      {"return", "return_out.txt"},
      {"a.b.c", "a.b_out.txt"},
      {"ends.", "ends_out.txt"},
  };
  for (const auto& [input, output] : cases) {
    const auto ran = run("results done\n", input);
    ASSERT_SUCCEEDS(ran);
    EXPECT_EQ(ran->output_path, work + "/" + output);
    EXPECT_EQ(ran->output_text, "done");
  }
}

TEST_F(run_solver_test, a_failing_solver_is_a_result_not_an_error) {
  const auto ran = run("say-err Missing filing status.\nexit 1\n");
  ASSERT_SUCCEEDS(ran);
  EXPECT_EQ(ran->status_code, 1);
  EXPECT_EQ(ran->stderr_text, "Missing filing status.\n");
  EXPECT_EQ(ran->output_path, std::nullopt);
  EXPECT_EQ(ran->output_text, std::nullopt);
}

TEST_F(run_solver_test, a_killed_solver_has_no_status) {
  const auto ran = run("say-out partial\nkill\n");
  ASSERT_SUCCEEDS(ran);
  EXPECT_EQ(ran->status_code, std::nullopt);
  EXPECT_EQ(ran->stdout_text, "partial\n");
}

TEST_F(run_solver_test, an_old_results_file_is_removed_before_the_run) {
  fs::create_directories(work);
  ::chmod(work.c_str(), 0700);
  write_file(work + "/US_1040_2025_out.txt", "stale results");
  write_file(work + "/other_out.txt", "other form");
  const auto ran = run("exit 0\n");
  ASSERT_SUCCEEDS(ran);
  EXPECT_EQ(ran->output_path, std::nullopt);
  EXPECT_EQ(ran->output_text, std::nullopt);
  EXPECT_FALSE(fs::exists(work + "/US_1040_2025_out.txt"));
  EXPECT_EQ(read_file(work + "/other_out.txt"), "other form");
}

TEST_F(run_solver_test, an_old_results_file_that_cannot_be_removed_stops_the_run) {
  fs::create_directories(work + "/US_1040_2025_out.txt");
  ::chmod(work.c_str(), 0700);
  EXPECT_FAILS_WITH(run("results new\n"),
                    "Could not remove old solver output " + work +
                        "/US_1040_2025_out.txt: Is a directory (os error 21)");
  EXPECT_EQ(read_file(work + "/US_1040_2025.txt"), "results new\n") << "the input comes first";
}

TEST_F(run_solver_test, results_that_are_not_utf8_fail_the_command) {
  EXPECT_FAILS_WITH(run("say-out fine\nresults-hex 636166E9\n"),
                    "Solver ran but output could not be read from " + work +
                        "/US_1040_2025_out.txt: stream did not contain valid UTF-8");
}

TEST_F(run_solver_test, console_output_is_decoded_with_replacement_characters) {
  const auto ran = run("out-hex 546178A0E90A\nsay-err done\n");
  ASSERT_SUCCEEDS(ran);
  EXPECT_EQ(ran->stdout_text, "Tax\xEF\xBF\xBD\xEF\xBF\xBD\n");
  EXPECT_EQ(ran->stderr_text, "done\n");
}

TEST_F(run_solver_test, console_output_past_the_cap_is_cut_with_a_mark) {
  const auto ran = run("flood 3\n");
  ASSERT_SUCCEEDS(ran);
  const std::size_t cap = solver_run_limits.output_cap;
  const std::string mark = "\n[output cut after 1 MiB: " + std::to_string(3 * 1024 * 1024 - cap) +
                           " more bytes not shown]\n";
  EXPECT_EQ(ran->stdout_text, std::string(cap, 'x') + mark);
  EXPECT_EQ(ran->stderr_text, std::string(cap, 'x') + mark);
  // A character that the cut splits goes with the rest: "12" and the first two bytes of the euro
  // sign fit in 4 bytes; the 2 bytes and the final line break are not shown.
  const auto split = run("out-hex 3132E282AC0A\n", "split.txt", solver, {30s, 250ms, 4});
  ASSERT_SUCCEEDS(split);
  EXPECT_EQ(split->stdout_text, "12\n[output cut after 4 bytes: 4 more bytes not shown]\n");
}

TEST_F(run_solver_test, a_solver_past_the_time_limit_is_stopped_with_an_error) {
  EXPECT_FAILS_WITH(run("say-out working\nhang\n", "US_1040_2025.txt", solver, {1s, 250ms, 1024}),
                    "Could not run solver " + ots + "/bin/linux/" + solver +
                        ": it did not finish within 1 second and was stopped");
  EXPECT_FAILS_WITH(run("hang\n", "US_1040_2025.txt", solver, {1500ms, 250ms, 1024}),
                    "Could not run solver " + ots + "/bin/linux/" + solver +
                        ": it did not finish within 1500 milliseconds and was stopped");
  EXPECT_EQ(solver_run_limits.time_limit, 30s);
}

TEST_F(run_solver_test, a_nul_in_any_name_is_refused_before_the_disk_is_touched) {
  const std::string nul(1, '\0');
  EXPECT_FAILS_WITH(run_solver(app, ots + nul + "x", solver, "r.txt", ""),
                    "OpenTaxSolver folder cannot contain a NUL character.");
  EXPECT_FAILS_WITH(run("", "r.txt", solver + nul + ".old"),
                    "Solver name cannot contain a NUL character.");
  EXPECT_FAILS_WITH(run("", "r.txt" + nul + ".bak"),
                    "Input file name cannot contain a NUL character.");
  EXPECT_FALSE(fs::exists(work));
}

TEST_F(run_solver_test, an_input_name_that_starts_with_a_dot_is_refused) {
  for (const char* name : {".hidden", ".profile.txt", " .x "}) {
    EXPECT_FAILS_WITH(run("results x\n", name), "Input file name cannot start with a dot.");
  }
  EXPECT_FALSE(fs::exists(work));
}

TEST_F(run_solver_test, an_own_work_folder_that_others_may_read_is_made_private) {
  fs::create_directory(work);
  ::chmod(work.c_str(), 0755);
  write_file(work + "/earlier_out.txt", "an earlier return", 0644);
  ASSERT_SUCCEEDS(run("results x\n"));
  struct stat info {};
  ASSERT_EQ(::stat(work.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700U);
  ASSERT_EQ(::stat((work + "/US_1040_2025.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600U);
}

TEST_F(run_solver_test, links_in_the_work_folder_are_not_followed) {
  fs::create_directory(work);
  ::chmod(work.c_str(), 0700);
  write_file(scratch / "elsewhere.txt", "not ours to change");
  // A link where the input goes, as a run that was killed while it showed the OpenTaxSolver
  // folder could leave one: it is removed, not written through.
  fs::create_symlink(scratch / "elsewhere.txt", work + "/US_1040_2025.txt");
  const auto ran = run("results own\n");
  ASSERT_SUCCEEDS(ran);
  EXPECT_EQ(ran->output_text, "own");
  EXPECT_EQ(read_file(work + "/US_1040_2025.txt"), "results own\n");
  // The solver leaves a link where its results should be.
  write_file(ots + "/bin/linker",
             "#!/bin/sh\nrm -f linked_out.txt\nln -s ../../elsewhere.txt linked_out.txt\n", 0755);
  EXPECT_FAILS_WITH(run("", "linked.txt", "linker"),
                    "Solver ran but output could not be read from " + work +
                        "/linked_out.txt: is a symbolic link");
  EXPECT_EQ(read_file(scratch / "elsewhere.txt"), "not ours to change");
}

TEST_F(run_solver_test, names_in_a_return_are_found_from_the_opentaxsolver_folder) {
  write_file(ots + "/tax_form_files/US_1040/fed_out.txt", "federal results\n");
  write_file(ots + "/fed.csv", "a spreadsheet\n");
  const auto ran = run("cat tax_form_files/US_1040/fed_out.txt\ncat fed.csv\ncat absent.txt\n"
                       "results done\n");
  ASSERT_SUCCEEDS(ran);
  EXPECT_EQ(ran->stdout_text, "federal results\na spreadsheet\ncannot open absent.txt\n");
  EXPECT_EQ(ran->output_path, work + "/US_1040_2025_out.txt");
  EXPECT_EQ(ran->output_text, "done");
  // Between runs the work folder holds only its own files.
  EXPECT_EQ(testing::list_folder(work),
            (std::vector<std::string>{"US_1040_2025.txt", "US_1040_2025_out.txt"}));
}

TEST_F(run_solver_test, the_input_and_results_and_the_work_folders_own_files_come_first) {
  fs::create_directory(work);
  ::chmod(work.c_str(), 0700);
  write_file(work + "/earlier_out.txt", "from an earlier run\n");
  write_file(ots + "/earlier_out.txt", "in the folder\n");
  write_file(ots + "/US_1040_2025.txt", "not the input\n");
  write_file(ots + "/US_1040_2025_out.txt", "not the results\n");
  const auto ran = run("cat earlier_out.txt\ncat US_1040_2025_out.txt\n");
  ASSERT_SUCCEEDS(ran);
  EXPECT_EQ(ran->stdout_text, "from an earlier run\ncannot open US_1040_2025_out.txt\n");
  EXPECT_EQ(ran->output_path, std::nullopt);
  EXPECT_EQ(read_file(ots + "/US_1040_2025_out.txt"), "not the results\n");
}

TEST_F(run_solver_test, an_opentaxsolver_folder_that_cannot_be_listed_stops_the_run) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "the system lets root list any folder";
  }
  ::chmod(ots.c_str(), 0311);
  EXPECT_FAILS_WITH(run("results x\n"), "Could not list OpenTaxSolver folder " + ots +
                                            ": Permission denied (os error 13)");
}

TEST_F(run_solver_test, a_failure_to_link_the_folder_stops_the_run_before_the_input_is_written) {
  // The folder lies so deep that a link to one of its entries would be longer than the system
  // allows, while the solver's own path is not.
  std::string deep = scratch / "deep";
  while (deep.size() < 3850) {
    deep += "/" + std::string(200, 'd');
  }
  testing::install_helper("scripted_solver", deep + "/bin/linux/" + solver);
  {
    // Too long a path to name from here.
    const testing::scoped_cwd in_deep(deep);
    std::ofstream(std::string(250, 'n')) << "an entry";
  }
  EXPECT_FAILS_WITH(run_solver(app, deep, solver, "r.txt", "results x\n"),
                    "Could not link OpenTaxSolver folder into work directory " + work +
                        ": File name too long (os error 36)");
  EXPECT_TRUE(testing::list_folder(work).empty());
}

TEST_F(run_solver_test, an_empty_input_is_written_and_run) {
  const auto ran = run("");
  ASSERT_SUCCEEDS(ran);
  EXPECT_EQ(ran->status_code, 0);
  EXPECT_EQ(read_file(work + "/US_1040_2025.txt"), "");
}

TEST_F(run_solver_test, a_solver_that_cannot_start_is_an_error) {
  ::chmod((ots + "/bin/linux/" + solver).c_str(), 0644);
  EXPECT_FAILS_WITH(run("exit 0\n"), "Could not run solver " + ots + "/bin/linux/" + solver +
                                         ": Permission denied (os error 13)");
}

TEST_F(run_solver_test, a_relative_folder_setting_stays_relative) {
  const testing::scoped_cwd in_scratch(scratch.path());
  write_file(ots + "/fed_out.txt", "federal\n");
  const auto ran = run_solver(app, "ots", solver, "r.txt", "report\ncat fed_out.txt\n");
  ASSERT_SUCCEEDS(ran);
  EXPECT_EQ(ran->stdout_text, "argc=2\narg=r.txt\ncwd=" + work + "\nfederal\n");
  ::chmod((ots + "/bin/linux/" + solver).c_str(), 0644);
  EXPECT_FAILS_WITH(run_solver(app, "ots", solver, "r.txt", ""),
                    "Could not run solver ots/bin/linux/" + solver +
                        ": Permission denied (os error 13)");
}

TEST_F(run_solver_test, an_unsafe_work_folder_is_refused) {
  fs::create_directory(scratch / "elsewhere");
  ::chmod((scratch / "elsewhere").c_str(), 0700);
  fs::create_directory_symlink(scratch / "elsewhere", work);
  EXPECT_FAILS_WITH(run(""), "Could not create work directory " + work + ": is a symbolic link");
  fs::remove(work);

  fs::create_directory(work);
  ::chmod(work.c_str(), 0777);
  EXPECT_FAILS_WITH(run(""),
                    "Could not create work directory " + work + ": is writable by other users");

  ::chmod(work.c_str(), 0700);
  if (::chown(work.c_str(), 65534, 65534) == 0) {
    EXPECT_FAILS_WITH(run(""),
                      "Could not create work directory " + work + ": is owned by another user");
  }
  EXPECT_TRUE(testing::list_folder(work).empty());
}

TEST_F(run_solver_test, work_folder_and_input_failures_carry_the_system_text) {
  write_file(tmp + "/file", "x");
  {
    const testing::scoped_env file_tmpdir("TMPDIR", tmp + "/file");
    EXPECT_FAILS_WITH(run(""), "Could not create work directory " + tmp +
                                   "/file/quillix-tax-work: Not a directory (os error 20)");
  }
  fs::create_directories(work + "/US_1040_2025.txt");
  ::chmod(work.c_str(), 0700);
  EXPECT_FAILS_WITH(run(""), "Could not write solver input " + work +
                                 "/US_1040_2025.txt: Is a directory (os error 21)");
}

TEST_F(run_solver_test, without_tmpdir_the_work_folder_lies_in_tmp) {
  const testing::scoped_env no_tmpdir("TMPDIR", std::string());
  const std::string input = "quillix-test-" + std::to_string(::getpid()) + ".txt";
  const auto ran = run("results x\n", input);
  ASSERT_SUCCEEDS(ran);
  EXPECT_EQ(ran->output_path,
            "/tmp/quillix-tax-work/" + input.substr(0, input.size() - 4) + "_out.txt");
  fs::remove("/tmp/quillix-tax-work/" + input);
  fs::remove(*ran->output_path);
}

} // namespace
} // namespace quillix
