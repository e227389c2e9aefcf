#pragma once

// The set-up that the solver run tests of every system share.

#include "commands/commands.hpp"
#include "test_support.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace quillix::testing {

inline const std::string solver = "taxsolve_US_1040_2025";

// An OpenTaxSolver folder "ots" with the scripted solver at the first place below "bin", and a
// temporary folder "tmp" that the environment names, so the work folder is work_folder_in(tmp).
class run_solver_test : public ::testing::Test {
protected:
  scratch_folder scratch;
  std::string ots = scratch / "ots";
  std::string tmp = scratch / "tmp";
  std::string work = work_folder_in(tmp);
  scoped_temp_folder temp{tmp};
  fake_app app;

  void SetUp() override {
    install_helper("scripted_solver", first_place(solver));
    std::filesystem::create_directory(fs_path(tmp));
  }

  // The program of the solver `name` in the folder of this system below "bin".
  [[nodiscard]] std::string first_place(const std::string& name) const {
    return inside(ots, "bin/" + std::string(current_platform.os_name) + "/" + program_file(name));
  }

  // The program of the solver `name` directly below "bin".
  [[nodiscard]] std::string second_place(const std::string& name) const {
    return inside(ots, "bin/" + program_file(name));
  }

  // The file `name` in the work folder.
  [[nodiscard]] std::string in_work(const std::string& name) const { return inside(work, name); }

  [[nodiscard]] result<SolverRunResult> run(const std::string& script,
                                            const std::string& input = "US_1040_2025.txt",
                                            const std::string& name = solver,
                                            const run_limits& limits = solver_run_limits) const {
    return run_solver(app, ots, name, input, script, limits);
  }
};

} // namespace quillix::testing
