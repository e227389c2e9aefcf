#include "run_solver_test.hpp"

#include <filesystem>

namespace quillix {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::codes;
using testing::fs_path;
using testing::inside;
using testing::os_error;
using testing::read_file;
using testing::run_solver_test;
using testing::solver;
using testing::write_file;

TEST_F(run_solver_test, runs_the_solver_on_the_input_and_returns_its_results) {
  const std::string script = "report\nsay-err note\nresults Tax due: 0\nexit 0\n";
  const auto ran = run(script);
  // Asserted rather than expected, because the lines below dereference the result, which holds a
  // run only on success.
  ASSERT_SUCCEEDS(ran);
  EXPECT_EQ(ran->status_code, 0);
  // The solver gets one argument, the bare input name, and finds the file because it is started in
  // the work folder.
  EXPECT_EQ(ran->stdout_text, "argc=2\narg=US_1040_2025.txt\ncwd=" + work + "\n");
  EXPECT_EQ(ran->stderr_text, "note\n");
  EXPECT_EQ(ran->output_path, in_work("US_1040_2025_out.txt"));
  EXPECT_EQ(ran->output_text, "Tax due: 0");
  EXPECT_EQ(read_file(in_work("US_1040_2025.txt")), script);
}

// With the program in both places the one below the system's folder runs; with that removed, the
// one directly below "bin" does. With neither left, the message names the last place tried.
TEST_F(run_solver_test, the_system_folder_below_bin_is_preferred) {
  testing::install_helper("scripted_solver", second_place(solver));
  EXPECT_EQ(run("self\n")->stdout_text, "self=" + first_place(solver) + "\n");
  fs::remove(fs_path(first_place(solver)));
  EXPECT_EQ(run("self\n")->stdout_text, "self=" + second_place(solver) + "\n");
  fs::remove(fs_path(second_place(solver)));
  EXPECT_FAILS_WITH(run(""), "Solver binary does not exist: " + second_place(solver));
}

// Unlike the input name, the solver name is not trimmed: a trailing space makes it a different,
// missing program. Steps upwards and drive prefixes are refused, but a subfolder below "bin" is
// allowed.
TEST_F(run_solver_test, the_solver_name_is_used_as_received) {
  EXPECT_FAILS_WITH(run("", "x.txt", solver + " "),
                    "Solver binary does not exist: " + second_place(solver + " "));
  EXPECT_FAILS_WITH(run("", "x.txt", "../" + solver),
                    "Path cannot leave the OpenTaxSolver folder.");
  EXPECT_FAILS_WITH(run("", "x.txt", "C:" + solver), "Path cannot leave the OpenTaxSolver folder.");
  testing::install_helper("scripted_solver", second_place("forms/" + solver));
  // With the plain solver gone, the answer "sub" can come only from the copy in the subfolder.
  fs::remove(fs_path(first_place(solver)));
  EXPECT_EQ(run("say-out sub\n", "x.txt", "forms/" + solver)->stdout_text, "sub\n");
}

TEST_F(run_solver_test, the_input_name_is_trimmed_and_must_be_a_plain_name) {
  // The last two bytes are a no-break space in UTF-8, so trimming has to cover more than ASCII
  // blanks.
  const auto ran = run("report\n", " \tpadded.txt\xC2\xA0");
  ASSERT_SUCCEEDS(ran);
  EXPECT_NE(ran->stdout_text.find("arg=padded.txt\n"), std::string::npos) << ran->stdout_text;
  EXPECT_TRUE(fs::exists(fs_path(in_work("padded.txt"))));
  for (const char* blank : {"", "   ", "\t\r\n"}) {
    EXPECT_FAILS_WITH(run("", blank), "Input file name is required.");
  }
  // The last name is refused only if trimming comes before this check: " .. " becomes "..". The
  // names with a drive prefix or a backslash are refused on POSIX systems too.
  for (const char* bad : {"a/b.txt", "a\\b.txt", "C:b.txt", "c:", ".", "..", " .. "}) {
    EXPECT_FAILS_WITH(run("", bad), "Use a file name only, without folder separators.");
  }
}

// Each call has several faults at once, and the one reported shows which check comes first: the
// folder, then the solver, then the input name.
TEST_F(run_solver_test, checks_run_in_order) {
  EXPECT_FAILS_WITH(run_solver(app, scratch / "none", "missing", "a/b", ""),
                    "OpenTaxSolver folder does not exist: " + (scratch / "none"));
  EXPECT_FAILS_WITH(run("", "a/b", "missing"),
                    "Solver binary does not exist: " + second_place("missing"));
  EXPECT_FALSE(fs::exists(fs_path(work))) << "no check may touch the disk before the work folder";
}

// Only the last extension is replaced: "a.b.c" has the stem "a.b", a name without a dot is its own
// stem, and "ends." loses just its dot.
TEST_F(run_solver_test, results_file_is_named_after_the_input_stem) {
  const std::pair<const char*, const char*> cases[] = {
      {"return", "return_out.txt"},
      {"a.b.c", "a.b_out.txt"},
      {"ends.", "ends_out.txt"},
  };
  for (const auto& [input, output] : cases) {
    const auto ran = run("results done\n", input);
    ASSERT_SUCCEEDS(ran);
    EXPECT_EQ(ran->output_path, in_work(output));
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

// Nothing of an earlier run stands beside the run's own input: not its results, nor another
// form's files, nor a folder that a solver made.
TEST_F(run_solver_test, leftovers_of_earlier_runs_are_cleared_before_a_run) {
  write_file(in_work("US_1040_2025_out.txt"), "stale results");
  write_file(in_work("other_out.txt"), "other form");
  write_file(in_work("made/deeper/inner.txt"), "");
  const auto ran = run("exit 0\n");
  ASSERT_SUCCEEDS(ran);
  // This script writes no results, so the stale file planted under the same name would pass for
  // this run's if it were still there.
  EXPECT_EQ(ran->output_path, std::nullopt);
  EXPECT_EQ(ran->output_text, std::nullopt);
  EXPECT_EQ(testing::work_files(work), std::vector<std::string>{"US_1040_2025.txt"});
}

TEST_F(run_solver_test, results_that_are_not_utf8_are_decoded_with_replacement_characters) {
  // The bytes spell "caf" and then E9, which in UTF-8 opens a three-byte character that never
  // follows. It becomes one U+FFFD, the bytes EF BF BD.
  const auto ran = run("say-out fine\nresults-hex 636166E9\n");
  ASSERT_SUCCEEDS(ran);
  EXPECT_EQ(ran->stdout_text, "fine\n");
  EXPECT_EQ(ran->output_text, "caf\xEF\xBF\xBD");
  EXPECT_TRUE(ran->output_not_utf8);
}

TEST_F(run_solver_test, console_output_is_decoded_with_replacement_characters) {
  // After "Tax" come A0, a continuation byte with no lead, and E9, a lead byte cut short by the
  // line break. Each becomes its own replacement character, and the line break survives.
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
  // Each stream has a cap of its own: 3145728 bytes arrive, 1048576 are kept and the mark counts
  // the other 2097152.
  EXPECT_EQ(ran->stdout_text, std::string(cap, 'x') + mark);
  EXPECT_EQ(ran->stderr_text, std::string(cap, 'x') + mark);
  // A character that the cut splits goes with the rest: "12" and the first two bytes of the euro
  // sign fit in 4 bytes; the 2 bytes and the final line break are not shown.
  const auto split = run("out-hex 3132E282AC0A\n", "split.txt", solver, {30s, 250ms, 4});
  ASSERT_SUCCEEDS(split);
  // Six bytes arrive and two are kept, so the mark counts four: the whole euro sign and the line
  // break.
  EXPECT_EQ(split->stdout_text, "12\n[output cut after 4 bytes: 4 more bytes not shown]\n");
}

TEST_F(run_solver_test, a_solver_past_the_time_limit_is_stopped_with_an_error) {
  // A stopped run is an error, so the "working" it had already printed is not handed back. The
  // limit is worded in seconds when it is a whole second and in milliseconds otherwise, as 1500
  // shows.
  EXPECT_FAILS_WITH(run("say-out working\nhang\n", "US_1040_2025.txt", solver, {1s, 250ms, 1024}),
                    "Could not run solver " + first_place(solver) +
                        ": it did not finish within 1 second and was stopped");
  EXPECT_FAILS_WITH(run("hang\n", "US_1040_2025.txt", solver, {1500ms, 250ms, 1024}),
                    "Could not run solver " + first_place(solver) +
                        ": it did not finish within 1500 milliseconds and was stopped");
  EXPECT_EQ(solver_run_limits.time_limit, 30s);
}

TEST_F(run_solver_test, a_nul_in_any_name_is_refused_before_the_disk_is_touched) {
  // Built by count, since a literal "\0" would convert to an empty string. System calls that take
  // C strings end a name at the NUL, so "r.txt", NUL, ".bak" would otherwise reach the disk as
  // "r.txt".
  const std::string nul(1, '\0');
  EXPECT_FAILS_WITH(run_solver(app, ots + nul + "x", solver, "r.txt", ""),
                    "OpenTaxSolver folder cannot contain a NUL character.");
  EXPECT_FAILS_WITH(run("", "r.txt", solver + nul + ".old"),
                    "Solver name cannot contain a NUL character.");
  EXPECT_FAILS_WITH(run("", "r.txt" + nul + ".bak"),
                    "Input file name cannot contain a NUL character.");
  EXPECT_FALSE(fs::exists(fs_path(work)));
}

TEST_F(run_solver_test, an_input_name_that_starts_with_a_dot_is_refused) {
  // " .x " shows that trimming comes first here too. The names "." and ".." get the message about
  // plain names instead.
  for (const char* name : {".hidden", ".profile.txt", " .x "}) {
    EXPECT_FAILS_WITH(run("results x\n", name), "Input file name cannot start with a dot.");
  }
  EXPECT_FALSE(fs::exists(fs_path(work)));
}

TEST_F(run_solver_test, names_in_a_return_are_found_from_the_opentaxsolver_folder) {
  write_file(inside(ots, "tax_form_files/US_1040/fed_out.txt"), "federal results\n");
  write_file(inside(ots, "fed.csv"), "a spreadsheet\n");
  // The solver opens these names from its working folder, the work folder, so they resolve only if
  // the OpenTaxSolver folder's entries are shown there during the run.
  const auto ran = run("cat tax_form_files/US_1040/fed_out.txt\ncat fed.csv\ncat absent.txt\n"
                       "results done\n");
  ASSERT_SUCCEEDS(ran);
  EXPECT_EQ(ran->output_path, in_work("US_1040_2025_out.txt"));
  EXPECT_EQ(ran->output_text, "done");
  // Between runs the work folder holds only its own files.
  EXPECT_EQ(testing::work_files(work),
            (std::vector<std::string>{"US_1040_2025.txt", "US_1040_2025_out.txt"}));
  // Where folders cannot be shown, the name below a subfolder fails while "fed.csv", directly in
  // the folder, is still found. The skip comes after the checks that hold on either kind of
  // system.
  if (!testing::folders_can_be_shown()) {
    // The run goes on without the folders, and still finds the folder's files.
    EXPECT_EQ(ran->stdout_text, "cannot open tax_form_files/US_1040/fed_out.txt\na spreadsheet\n"
                                "cannot open absent.txt\n");
    GTEST_SKIP() << testing::no_junctions;
  }
  EXPECT_EQ(ran->stdout_text, "federal results\na spreadsheet\ncannot open absent.txt\n");
}

// The run's own input and results come before the folder's entries of those names; files that
// earlier runs left do not.
TEST_F(run_solver_test, the_input_and_results_come_first_and_leftovers_do_not) {
  write_file(in_work("earlier_out.txt"), "from an earlier run\n");
  write_file(inside(ots, "earlier_out.txt"), "in the folder\n");
  write_file(inside(ots, "US_1040_2025.txt"), "not the input\n");
  write_file(inside(ots, "US_1040_2025_out.txt"), "not the results\n");
  const auto ran = run("cat earlier_out.txt\ncat US_1040_2025_out.txt\n");
  ASSERT_SUCCEEDS(ran);
  // The leftover was cleared, so the folder's file of that name shows through. The folder's
  // "US_1040_2025_out.txt" stays hidden: if shown, it could be taken for this run's results or be
  // overwritten by the solver.
  EXPECT_EQ(ran->stdout_text, "in the folder\ncannot open US_1040_2025_out.txt\n");
  EXPECT_EQ(ran->output_path, std::nullopt);
  EXPECT_EQ(read_file(inside(ots, "US_1040_2025_out.txt")), "not the results\n");
  EXPECT_EQ(read_file(inside(ots, "US_1040_2025.txt")), "not the input\n");
}

TEST_F(run_solver_test, an_empty_input_is_written_and_run) {
  const auto ran = run("");
  ASSERT_SUCCEEDS(ran);
  EXPECT_EQ(ran->status_code, 0);
  EXPECT_EQ(read_file(in_work("US_1040_2025.txt")), "");
}

TEST_F(run_solver_test, a_solver_that_cannot_start_is_an_error) {
  // The program file still exists, so the check for a missing binary passes and the failure comes
  // from starting it.
  testing::make_unstartable(first_place(solver));
  EXPECT_FAILS_WITH(run("exit 0\n"), "Could not run solver " + first_place(solver) + ": " +
                                         os_error(codes.unstartable_program));
}

TEST_F(run_solver_test, a_relative_folder_setting_stays_relative) {
  const testing::scoped_cwd in_scratch(scratch.path());
  write_file(inside(ots, "fed_out.txt"), "federal\n");
  // "ots" is relative to the test's current folder while the solver runs in the work folder, so
  // both the program and the entries shown to it must still resolve from here.
  const auto ran = run_solver(app, "ots", solver, "r.txt", "report\ncat fed_out.txt\n");
  ASSERT_SUCCEEDS(ran);
  EXPECT_EQ(ran->stdout_text, "argc=2\narg=r.txt\ncwd=" + work + "\nfederal\n");
  testing::make_unstartable(first_place(solver));
  const std::string relative = testing::native("ots/bin/" + std::string(current_platform.os_name) +
                                               "/" + testing::program_file(solver));
  // The message keeps the path relative, as the setting gave it.
  EXPECT_FAILS_WITH(run_solver(app, "ots", solver, "r.txt", ""),
                    "Could not run solver " + relative + ": " +
                        os_error(codes.unstartable_program));
}

// User names outside ASCII are common, and the temporary folder lies below the user's folder.
TEST_F(run_solver_test, folders_with_names_outside_ascii_serve) {
  // A hex escape takes in every hex digit after it, so these end correctly only because "r" is not
  // one.
  const std::string other_tmp = scratch / "J\xC3\xBCrgen \xE2\x82\xAC";
  const std::string other_ots = scratch / "Steuer 2025";
  fs::create_directories(fs_path(other_tmp));
  testing::install_helper("scripted_solver",
                          inside(other_ots, "bin/" + std::string(current_platform.os_name) + "/" +
                                                testing::program_file(solver)));
  // Replaces the fixture's temporary folder for this test, which is why the work folder's path is
  // worked out anew below instead of taken from work.
  const testing::scoped_temp_folder other_temp(other_tmp);
  const auto ran =
      run_solver(app, other_ots, solver, "Erkl\xC3\xA4rung.txt", "report\nresults fertig\n");
  ASSERT_SUCCEEDS(ran);
  const std::string other_work = testing::work_folder_in(other_tmp);
  EXPECT_EQ(ran->stdout_text, "argc=2\narg=Erkl\xC3\xA4rung.txt\ncwd=" + other_work + "\n");
  EXPECT_EQ(ran->output_path, inside(other_work, "Erkl\xC3\xA4rung_out.txt"));
  EXPECT_EQ(ran->output_text, "fertig");
}

TEST_F(run_solver_test, work_folder_failures_carry_the_system_text) {
  write_file(inside(tmp, "file"), "x");
  {
    // The temporary folder named here is a plain file, so no work folder can be made below it.
    const testing::scoped_temp_folder file_tmp(inside(tmp, "file"));
    EXPECT_FAILS_WITH(run(""), "Could not create work directory " +
                                   testing::work_folder_in(inside(tmp, "file")) + ": " +
                                   os_error(codes.file_as_folder));
  }
}

} // namespace
} // namespace quillix
