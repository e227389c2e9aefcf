#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tl/expected.hpp>

namespace quillix {

// What a finished process left: its exit code (none when a signal ended it) and the raw bytes
// of its standard output and standard error.
struct process_output {
  std::optional<std::int32_t> status_code;
  std::string stdout_bytes;
  std::string stderr_bytes;
};

// Runs `program` (an exact path, never searched for) with the one argument `argument` in the
// folder `working_dir`, with an empty standard input, and waits for it. Fails with the system
// error text when the process cannot be started or its output or exit code cannot be collected.
tl::expected<process_output, std::string> run_process(const std::string& program,
                                                      const std::string& argument,
                                                      const std::string& working_dir);

} // namespace quillix
