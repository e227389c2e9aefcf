/*
 * Covers how solver exit statuses are answered on Windows, where every process that ends has one
 * and the code is an unsigned 32-bit number.
 */
#include "dispatch.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

namespace quillix {
namespace {

using nlohmann::json;
using testing::scratch_folder;

// Skipped rather than left out, so the test shows up by the same name on both platforms.
TEST(dispatch, a_solver_without_exit_status_answers_null) {
  GTEST_SKIP() << "Windows has no signals: every solver that ends has an exit status";
}

TEST(dispatch, a_negative_exit_status_travels_as_a_negative_integer) {
  scratch_folder scratch;
  testing::install_helper("scripted_solver", scratch / "ots/bin/windows/solve.exe");
  const testing::scoped_temp_folder temp(scratch.path());
  const testing::fake_app app;
  // 0xC0000005, the code of an access violation.
  const auto crashed = testing::dispatch(app, "run_solver",
                                         json{{"otsRoot", scratch / "ots"},
                                              {"solverName", "solve"},
                                              {"inputFileName", "f.txt"},
                                              {"content", "exit 3221225477\n"}});
  // The status is read as a signed 32-bit number: 3221225477 - 4294967296 = -1073741819. There are
  // no results, so the output fields are null.
  EXPECT_EQ(crashed.json, "{\"status_code\":-1073741819,\"stdout\":\"\",\"stderr\":\"\","
                          "\"output_path\":null,\"output_text\":null,\"output_not_utf8\":false}");
}

} // namespace
} // namespace quillix
