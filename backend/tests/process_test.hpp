#pragma once

// What the process tests of every system share.

#include "platform/process.hpp"
#include "test_support.hpp"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

namespace quillix::testing {

using namespace std::chrono_literals;

// Limits that no test below reaches unless it means to.
constexpr run_limits roomy{60s, 250ms, std::size_t{64} << 20};

// A scratch folder with the scripted solver installed as "solver" and a work folder "work".
struct solver_setup {
  scratch_folder scratch;
  std::string program = scratch / program_file("solver");
  std::string work = scratch / "work";
  solver_setup() {
    install_helper("scripted_solver", program);
    std::filesystem::create_directory(fs_path(work));
  }
  // Runs the solver on an input file holding `script`.
  [[nodiscard]] tl::expected<process_output, std::string>
  run(const std::string& script, const run_limits& limits = roomy) const {
    write_file(inside(work, "input.txt"), script);
    return run_process(program, "input.txt", work, limits);
  }
};

// Runs the scripted solver on `script`, which must write its process id into "solver.pid", through
// the request harness as the window does, and ends the harness from outside (as a crash or the task
// manager would) once the solver runs. The solver's process id, 0 when it did not start; and the
// work folder, where the run's other files stay.
inline std::pair<int, std::string> end_harness_during_run(const solver_setup& setup,
                                                          const std::string& script) {
  const std::string tmp = setup.scratch / "tmp";
  std::filesystem::create_directory(fs_path(tmp));
  install_helper("scripted_solver", setup.scratch / ("ots/bin/" + program_file("solve")));
  nlohmann::json request;
  request["command"] = "run_solver";
  request["args"] = {{"otsRoot", setup.scratch / "ots"},
                     {"solverName", "solve"},
                     {"inputFileName", "input.txt"},
                     {"content", script}};
  write_file(setup.scratch / "request.json", request.dump());
  const scoped_temp_folder temp(tmp);
  child_program harness(QUILLIX_HARNESS, setup.scratch / "request.json", setup.scratch / "out",
                        setup.scratch / "err");
  const std::string work = work_folder_in(tmp);
  const int solver = wait_for_pid_file(inside(work, "solver.pid"), 20s);
  harness.kill();
  harness.wait();
  return {solver, work};
}

} // namespace quillix::testing
