#pragma once

// What the process tests of every system share.

#include "platform/process.hpp"
#include "test_support.hpp"

#include <filesystem>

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

} // namespace quillix::testing
