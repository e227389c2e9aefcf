/*
 * Implements the shared test helpers with POSIX calls: scratch folders, environment variables,
 * file times, links and child programs. A child program is forked in its constructor, and its
 * state remembers whether it has been reaped, so that waiting, killing and destruction can follow
 * in any order. Watching a process by its id reads Linux's /proc.
 */
#include "test_support.hpp"

#include "system_support.hpp"

#include <array>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace quillix::testing {

const char* const temp_folder_variable = "TMPDIR";

// For user id 1000 and "/tmp" this gives "/tmp/quillix-tax-work-1000"; the effective id counts,
// not the real one.
std::string work_folder_in(std::string_view temp) {
  return inside(temp, "quillix-tax-work-" + std::to_string(::geteuid()));
}

const std::string_view stream_line_break = "\n";

// EISDIR for a removed folder is Linux's answer to unlink; POSIX names EPERM there.
const error_codes codes{
    .missing_file = ENOENT,
    .missing_folder = ENOENT,
    .empty_path = ENOENT,
    .folder_read_as_file = EISDIR,
    .folder_written_as_file = EISDIR,
    .folder_removed_as_file = EISDIR,
    .file_as_folder = ENOTDIR,
    .file_listed_as_folder = ENOTDIR,
    .unstartable_program = EACCES,
};

namespace system {

std::string make_scratch_folder() {
  // mkdtemp replaces the X's in place, so the pattern must be a writable string. The folder lies
  // in /tmp whatever TMPDIR says, since tests change that variable.
  std::string pattern = "/tmp/quillix-test-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("mkdtemp failed");
  }
  return pattern;
}

void allow_removal(const std::string& folder) {
  std::error_code error;
  // Give back write access that a test took away.
  for (auto it = fs::recursive_directory_iterator(folder, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    // The mode is restored before the iterator advances, because advancing is what enters the
    // folder. Links are skipped, as chmod would follow them and change their target.
    if (it->is_directory(error) && !it->is_symlink(error)) {
      ::chmod(it->path().c_str(), 0700);
    }
  }
}

void set_mode(const std::string& path, unsigned mode) {
  ::chmod(path.c_str(), static_cast<mode_t>(mode));
}

} // namespace system

scoped_env::scoped_env(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
  // Copies the old value before setenv or unsetenv can invalidate the pointer. An unset variable
  // stays nullopt, distinct from an empty one.
  if (const char* old = std::getenv(name_.c_str())) {
    old_ = old;
  }
  if (value) {
    ::setenv(name_.c_str(), value->c_str(), 1);
  } else {
    ::unsetenv(name_.c_str());
  }
}

scoped_env::~scoped_env() {
  if (old_) {
    ::setenv(name_.c_str(), old_->c_str(), 1);
  } else {
    ::unsetenv(name_.c_str());
  }
}

bool ends_within(int pid, std::chrono::milliseconds patience) {
  // 0 means that no process id was found, which must not pass for a process that has ended.
  if (pid <= 0) {
    return false;
  }
  const auto give_up = std::chrono::steady_clock::now() + patience;
  for (;;) {
    // The state follows the parenthesised command name: Z for a zombie.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    // Without a readable stat line the process is gone.
    if (!std::getline(stat, line)) {
      return true;
    }
    // Searches from the end because a command name may itself contain ")": in "12 (a) b) Z 1" only
    // the last one precedes the state.
    const auto paren = line.rfind(')');
    if (paren != std::string::npos && paren + 2 < line.size() &&
        (line[paren + 2] == 'Z' || line[paren + 2] == 'X')) {
      return true;
    }
    if (std::chrono::steady_clock::now() >= give_up) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void set_modified_time(const std::string& path, std::int64_t seconds, std::int64_t nanoseconds) {
  // The first entry is the access time, which is left alone. A failed assertion returns only from
  // this helper, not from the calling test.
  const std::array<timespec, 2> times{timespec{0, UTIME_OMIT}, timespec{seconds, nanoseconds}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times.data(), 0), 0) << path;
}

void make_unstartable(const std::string& path) {
  ::chmod(path.c_str(), 0644);
}

// The target is stored as text and need not exist.
bool make_symbolic_link(const std::string& target, const std::string& link) {
  return ::symlink(target.c_str(), link.c_str()) == 0;
}

bool folders_can_be_shown() {
  return true;
}

struct child_program::state {
  pid_t pid = -1;
  bool reaped = false;
  int exit_code = -1;
};

// A child that cannot open its files or start the program exits with 127, so the caller learns of
// it from wait(), not from an exception. It uses _exit so that the copied test process flushes no
// buffers and runs no exit handlers.
child_program::child_program(const std::string& program, const std::string& input_file,
                             const std::string& output_file, const std::string& error_file,
                             const std::optional<std::string>& argument)
    : state_(std::make_unique<state>()) {
  state_->pid = ::fork();
  if (state_->pid < 0) {
    throw std::runtime_error("fork failed");
  }
  if (state_->pid == 0) {
    const int in = ::open(input_file.c_str(), O_RDONLY);
    const int out = ::open(output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
        ::dup2(err, 2) < 0) {
      ::_exit(127);
    }
    ::execl(program.c_str(), program.c_str(), argument ? argument->c_str() : nullptr, nullptr);
    ::_exit(127);
  }
}

child_program::~child_program() {
  if (!state_->reaped) {
    // Killing comes first, or waiting could block for as long as the program runs.
    kill();
    wait();
  }
}

int child_program::wait() {
  if (!state_->reaped) {
    int status = 0;
    // Retries when a signal interrupts the wait. The result is kept, so later calls return the
    // same code; death by a signal gives -1.
    while (::waitpid(state_->pid, &status, 0) < 0 && errno == EINTR) {
    }
    state_->reaped = true;
    state_->exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return state_->exit_code;
}

void child_program::kill() {
  // After reaping, the system may give the id to another process; until then it stays reserved,
  // even if the child has ended.
  if (!state_->reaped) {
    ::kill(state_->pid, SIGKILL);
  }
}

} // namespace quillix::testing
