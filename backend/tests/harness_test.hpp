#pragma once

// What the harness tests of every system share: requests, and the program's answers to them.

#include "test_support.hpp"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

namespace quillix::testing {

// A request for `command` with the argument object `args`.
inline nlohmann::json request_of(const std::string& command, const nlohmann::json& args) {
  nlohmann::json request = nlohmann::json::object();
  request["command"] = command;
  request["args"] = args;
  return request;
}

// The harness's answer to `request`: "ok" or "err", and the record or message.
inline std::pair<std::string, nlohmann::json> harness_answer(const nlohmann::json& request) {
  const auto run = run_program(QUILLIX_HARNESS, request.dump());
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "");
  const auto space = run.out.find(' ');
  if (space == std::string::npos) {
    ADD_FAILURE() << "no answer: " << run.out;
    return {};
  }
  const auto value = nlohmann::json::parse(
      run.out.substr(space + 1, run.out.size() - space - 1 - stream_line_break.size()), nullptr,
      false);
  EXPECT_FALSE(value.is_discarded()) << run.out;
  return {run.out.substr(0, space), value};
}

// The harness's answer for a failure with `message`.
inline std::pair<std::string, nlohmann::json> refusal(const std::string& message) {
  return {"err", nlohmann::json(message)};
}

// An OpenTaxSolver folder "ots" with the scripted solver as "solve", and a temporary folder "tmp"
// that the environment names for the harness, whose work folder is `work`.
struct harness_run_setup {
  scratch_folder scratch;
  std::string ots = scratch / "ots";
  std::string tmp = scratch / "tmp";
  std::string work = work_folder_in(tmp);
  scoped_temp_folder temp{tmp};
  harness_run_setup() {
    install_helper("scripted_solver", scratch / ("ots/bin/" + program_file("solve")));
    std::filesystem::create_directories(fs_path(tmp));
  }
  // Runs the scripted solver on `content` through the harness.
  [[nodiscard]] std::pair<std::string, nlohmann::json>
  run(const std::string& content, const std::string& input = "return.txt") const {
    return harness_answer(request_of("run_solver", {{"otsRoot", ots},
                                                    {"solverName", "solve"},
                                                    {"inputFileName", input},
                                                    {"content", content}}));
  }
};

} // namespace quillix::testing
