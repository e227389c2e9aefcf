#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <tl/expected.hpp>
#include <vector>

namespace quillix {

// The bounds of one process run.
struct run_limits {
  // The process, and every process it started, is ended when it runs longer than this.
  std::chrono::milliseconds time_limit;
  // After the process exits, how long its output pipes are still read while processes it
  // started hold them open; then those processes are ended.
  std::chrono::milliseconds pipe_grace;
  // Bytes kept of each output stream; the rest is read and counted, not kept.
  std::size_t output_cap;
};

// What a finished process left: its exit code (none when a signal ended it; on Windows always
// one, its 32 bits read as a signed number), the raw bytes of its standard output and standard
// error up to the cap, and how many bytes past the cap each stream had.
struct process_output {
  std::optional<std::int32_t> status_code;
  std::string stdout_bytes;
  std::string stderr_bytes;
  std::size_t stdout_dropped = 0;
  std::size_t stderr_dropped = 0;
  // True when the time limit ended the process.
  bool timed_out = false;
  // True when cancel_runs() ended it (platform/run_cancel.hpp).
  bool cancelled = false;
};

// Runs `program` (an exact path, never searched for) with the arguments `arguments` in the
// folder `working_dir`, with an empty standard input, in a process group (on Windows, a job) of
// its own, and waits for it within `limits`, or until cancel_runs() ends it. The group is ended
// before this returns, and with this
// program if that ends first, however it ends (on POSIX systems a reaper process started on first
// use sees to it; on Windows the job does). Fails with the system error text when the
// process cannot be started or its output or exit code cannot be collected.
tl::expected<process_output, std::string> run_process(const std::string& program,
                                                      const std::vector<std::string>& arguments,
                                                      const std::string& working_dir,
                                                      const run_limits& limits);

// run_process with the one argument `argument`.
inline tl::expected<process_output, std::string> run_process(const std::string& program,
                                                             const std::string& argument,
                                                             const std::string& working_dir,
                                                             const run_limits& limits) {
  return run_process(program, std::vector<std::string>{argument}, working_dir, limits);
}

// Makes a write into a pipe that nobody reads fail with an error instead of ending this program.
// Processes it starts get the default behaviour back.
void ignore_broken_pipes();

} // namespace quillix
