/*
 * Checks on POSIX systems that a solver ended by a signal is reported with a null status instead
 * of a number.
 */
#include "dispatch.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

namespace quillix {
namespace {

using nlohmann::json;
using testing::scratch_folder;

TEST(dispatch, a_solver_without_exit_status_answers_null) {
  scratch_folder scratch;
  testing::install_helper("scripted_solver", scratch / "ots/bin/linux/solve");
  const testing::scoped_temp_folder temp(scratch.path());
  const testing::fake_app app;
  // The order of the script matters: the helper prints and writes its results first, and "kill"
  // comes last.
  const auto killed = testing::dispatch(app, "run_solver",
                                        json{{"otsRoot", scratch / "ots"},
                                             {"solverName", "solve"},
                                             {"inputFileName", "f.txt"},
                                             {"content", "say-out hi\nresults r\nkill\n"}});
  // Losing the exit status must not lose the rest: the printed text, the output path and the
  // results are answered as after a normal end.
  EXPECT_EQ(killed.json, "{\"status_code\":null,\"stdout\":\"hi\\n\",\"stderr\":\"\","
                         "\"output_path\":" +
                             json(testing::work_folder_in(scratch.path()) + "/f_out.txt").dump() +
                             ",\"output_text\":\"r\",\"output_not_utf8\":false}");
}

} // namespace
} // namespace quillix
