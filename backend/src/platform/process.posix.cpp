#include "platform/process.hpp"

#include "platform/descriptor.posix.hpp"
#include "platform/files.hpp"
#include "platform/run_cancel.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace quillix {
namespace {

using clock_type = std::chrono::steady_clock;
using posix::error_of;
using posix::fd_guard;

// A close-on-exec descriptor numbered above standard input, output and error, so that placing
// one descriptor there in the child cannot overwrite another (a program started with its
// standard descriptors closed gets them back as new files).
tl::expected<fd_guard, std::string> above_stdio(int fd) {
  fd_guard owned(fd);
  if (fd > STDERR_FILENO) {
    return owned;
  }
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  if (moved < 0) {
    return error_of(errno);
  }
  return fd_guard(moved);
}

struct pipe_ends {
  fd_guard read;
  fd_guard write;
};
tl::expected<pipe_ends, std::string> make_pipe() {
  std::array<int, 2> ends{-1, -1};
  if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
    return error_of(errno);
  }
  fd_guard write_end(ends[1]);
  auto read = above_stdio(ends[0]);
  if (!read) {
    return tl::unexpected(read.error());
  }
  auto write = above_stdio(write_end.release());
  if (!write) {
    return tl::unexpected(write.error());
  }
  return pipe_ends{std::move(*read), std::move(*write)};
}

// Gives every signal its default action and unblocks them all, as a freshly started program
// expects. Async-signal-safe: for a child between fork and exec.
void reset_signals() {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  for (int signal = 1; signal < NSIG; ++signal) {
    if (signal != SIGKILL && signal != SIGSTOP) {
      (void)::sigaction(signal, &default_action, nullptr);
    }
  }
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

// Every process that a run starts carries this variable in its environment, set to this program's
// process id, a dot and the run's number: a process that leaves the run's group and session (a
// daemon's setsid) is still known by it, and the environment of a process of this user can be
// read in /proc.
constexpr std::string_view run_mark_name = "QUILLIX_RUN=";

// Writes `text` and then the decimal digits of `number` into `out` from `at` on; the length
// then. Without allocating: the reaper builds texts too. `out` has room for them.
std::size_t append_number(char* out, std::size_t at, std::string_view text, unsigned long number) {
  for (const char c : text) {
    out[at++] = c;
  }
  char digits[24];
  std::size_t count = 0;
  for (unsigned long rest = number; rest > 0 || count == 0; rest /= 10) {
    digits[count++] = static_cast<char>('0' + rest % 10);
  }
  while (count > 0) {
    out[at++] = digits[--count];
  }
  return at;
}

// The part of the mark shared by every run of the program `owner`: "QUILLIX_RUN=<owner>.", into
// `out`, which has room for 48 characters; its length.
std::size_t owner_mark(pid_t owner, char* out) {
  const std::size_t length =
      append_number(out, 0, run_mark_name, static_cast<unsigned long>(owner));
  out[length] = '.';
  return length + 1;
}

// True when the environment of the process `pid` holds an entry that starts with `mark` (an
// exact entry when `whole`). Async-signal-safe.
bool carries_mark(pid_t pid, const char* mark, std::size_t mark_length, bool whole) {
  char path[40];
  std::size_t at = append_number(path, 0, "/proc/", static_cast<unsigned long>(pid));
  for (const char c : std::string_view("/environ")) {
    path[at++] = c;
  }
  path[at] = '\0';
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  // Entries are read one at a time; only the start of each, as long as the mark, matters.
  char buffer[4096];
  std::size_t matched = 0;
  bool at_entry_start = true;
  bool found = false;
  for (ssize_t got; !found && (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
    for (ssize_t i = 0; i < got && !found; ++i) {
      const char c = buffer[i];
      if (c == '\0') {
        found = whole && at_entry_start && matched == mark_length;
        matched = 0;
        at_entry_start = true;
        continue;
      }
      if (at_entry_start && matched < mark_length && c == mark[matched]) {
        ++matched;
        found = !whole && matched == mark_length;
      } else {
        at_entry_start = false;
      }
    }
  }
  ::close(fd);
  return found;
}

// Calls `consider` with each child of this program: read from each thread's list of children, or
// where the system keeps none, from every process's status.
template <class Consider> void for_each_child(Consider&& consider) {
  bool listed = false;
  if (DIR* tasks = ::opendir("/proc/self/task")) {
    while (const dirent* task = ::readdir(tasks)) {
      if (task->d_name[0] == '.') {
        continue;
      }
      std::ifstream children(std::string("/proc/self/task/") + task->d_name + "/children");
      listed = listed || children.is_open();
      for (long pid = 0; children >> pid;) {
        consider(static_cast<pid_t>(pid));
      }
    }
    ::closedir(tasks);
  }
  if (listed) {
    return;
  }
  const pid_t self = ::getpid();
  if (DIR* all = ::opendir("/proc")) {
    while (const dirent* entry = ::readdir(all)) {
      const long pid = std::strtol(entry->d_name, nullptr, 10);
      std::ifstream status(std::string("/proc/") + entry->d_name + "/status");
      std::string line;
      while (pid > 0 && std::getline(status, line)) {
        if (line.rfind("PPid:", 0) == 0) {
          if (std::strtol(line.c_str() + 5, nullptr, 10) == self) {
            consider(static_cast<pid_t>(pid));
          }
          break;
        }
      }
    }
    ::closedir(all);
  }
}

// Processes that this program's runs left behind and that now hang on this program (it is their
// subreaper while a run goes on): its children that carry `mark`.
std::vector<pid_t> marked_children(const std::string& mark) {
  std::vector<pid_t> found;
  for_each_child([&](pid_t pid) {
    if (carries_mark(pid, mark.data(), mark.size(), true)) {
      found.push_back(pid);
    }
  });
  return found;
}

// While any run goes on, this program is a subreaper: whatever a run starts and leaves behind,
// however it detaches, hangs on this program once its parent has ended, instead of on the system.
class subreaper_hold {
public:
  subreaper_hold() {
    const std::lock_guard lock(guard());
    if (count()++ == 0) {
      (void)::prctl(PR_SET_CHILD_SUBREAPER, 1);
    }
  }
  subreaper_hold(const subreaper_hold&) = delete;
  subreaper_hold& operator=(const subreaper_hold&) = delete;
  ~subreaper_hold() {
    const std::lock_guard lock(guard());
    if (--count() == 0) {
      (void)::prctl(PR_SET_CHILD_SUBREAPER, 0);
    }
  }

private:
  static std::mutex& guard() {
    static std::mutex shared;
    return shared;
  }
  static int& count() {
    static int holders = 0;
    return holders;
  }
};

// The solvers that runs have started and not yet reaped: a zombie among this program's children
// that is one of them is its run's to reap, for its exit status.
class solvers_in_hand {
public:
  explicit solvers_in_hand(pid_t solver) : solver_(solver) {
    const std::lock_guard lock(guard());
    pids().push_back(solver_);
  }
  solvers_in_hand(const solvers_in_hand&) = delete;
  solvers_in_hand& operator=(const solvers_in_hand&) = delete;
  ~solvers_in_hand() {
    const std::lock_guard lock(guard());
    std::erase(pids(), solver_);
  }
  static bool held(pid_t pid) {
    const std::lock_guard lock(guard());
    return std::find(pids().begin(), pids().end(), pid) != pids().end();
  }

private:
  static std::mutex& guard() {
    static std::mutex shared;
    return shared;
  }
  static std::vector<pid_t>& pids() {
    static std::vector<pid_t> held;
    return held;
  }
  pid_t solver_;
};

// This program's children that have ended and wait to be reaped, by the state in their stat line.
std::vector<pid_t> ended_children() {
  std::vector<pid_t> found;
  for_each_child([&](pid_t pid) {
    std::ifstream stat_line("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat_line, line);
    // "pid (name) S ...": the name may hold blanks and parentheses, the state follows the last.
    const auto close = line.rfind(')');
    if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z') {
      found.push_back(pid);
    }
  });
  return found;
}

// True when this program's child `pid` is on its way out: it has let go of its memory, so that
// its environment reads empty, but is not yet a zombie to reap.
bool exiting(pid_t pid) {
  std::ifstream stat_line("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat_line, line);
  const auto close = line.rfind(')');
  if (close == std::string::npos || close + 2 >= line.size() || line[close + 2] == 'Z') {
    return false;
  }
  std::ifstream environment("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
  return environment.is_open() && environment.peek() == std::ifstream::traits_type::eof();
}

// How long the end of a run waits for what it killed to finish dying: on a loaded machine a
// process killed with its group may still be on its way out when the run looks.
constexpr auto dying_grace = std::chrono::seconds(2);

// Ends and reaps what the run of `mark` left behind. Each one reaped hands its own children to
// this program first, so that the next look finds them. What the run's end killed before this
// program took it over has already ended: no mark can be read of it, and it is reaped as it is,
// unless it is a solver whose run has yet to reap it.
void end_leftovers(const std::string& mark) {
  const auto give_up = clock_type::now() + dying_grace;
  for (;;) {
    const auto left = marked_children(mark);
    for (const pid_t pid : left) {
      ::kill(pid, SIGKILL);
      while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
    bool reaped = false;
    for (const pid_t pid : ended_children()) {
      if (!solvers_in_hand::held(pid) && ::waitpid(pid, nullptr, WNOHANG) == pid) {
        reaped = true;
      }
    }
    if (left.empty() && !reaped) {
      // A child still on its way out, its mark no longer readable, is waited for: left as it is,
      // it would become a zombie that nobody reaps.
      bool dying = false;
      for_each_child(
          [&](pid_t pid) { dying = dying || (!solvers_in_hand::held(pid) && exiting(pid)); });
      if (!dying || clock_type::now() >= give_up) {
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
}

// Ends every process that carries the mark of the program `owner`'s runs. Async-signal-safe: the
// reaper calls it.
void end_marked(pid_t owner) {
  char mark[48];
  const std::size_t length = owner_mark(owner, mark);
  const int proc = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (proc < 0) {
    return;
  }
  // A few passes, for processes that were starting others while the last pass went by.
  for (int pass = 0; pass < 8; ++pass) {
    bool any = false;
    ::lseek(proc, 0, SEEK_SET);
    alignas(8) char entries[8192];
    for (long got; (got = ::syscall(SYS_getdents64, proc, entries, sizeof entries)) > 0;) {
      for (long at = 0; at < got;) {
        // struct linux_dirent64: inode (8), offset (8), record length (2), type (1), name.
        unsigned short record = 0;
        std::memcpy(&record, entries + at + 16, sizeof record);
        const char* name = entries + at + 19;
        at += record;
        pid_t pid = 0;
        for (const char* c = name; *c >= '0' && *c <= '9'; ++c) {
          pid = pid * 10 + (*c - '0');
        }
        if (pid > 1 && pid != ::getpid() && carries_mark(pid, mark, length, false)) {
          ::kill(pid, SIGKILL);
          any = true;
        }
      }
    }
    if (!any) {
      break;
    }
  }
  ::close(proc);
}

// The reaper: a small process of its own that ends the process groups of the solvers still running
// when this program ends, however it ends (the solver itself has a death signal, but what it
// started in the background has none). Each run sends the reaper its group's number when the
// solver starts, and the number negated once the group has ended, before the solver is reaped so
// that the number cannot pass to another group meanwhile. When the last holder of the sending end
// (this program) is gone, the reaper reads end of file, ends the groups still running and exits.
// A process, not a thread: it must outlive this program.

// The groups one reaper keeps; this program runs one solver at a time.
constexpr std::size_t reaper_room = 64;

[[noreturn]] void run_reaper(int input) {
  // Only async-signal-safe calls: the fork copied one thread of a program that may have many.
  const pid_t owner = ::getppid();
  // A session of its own, so that a terminal's interrupt or hang-up, which ends this program,
  // does not end the reaper with it.
  (void)::setsid();
  reset_signals();
  // Holding no other descriptor, it keeps no pipe, file or lock of this program open.
  if (input > 0) {
    (void)::close_range(0, static_cast<unsigned>(input) - 1, 0);
  }
  (void)::close_range(static_cast<unsigned>(input) + 1, ~0U, 0);
  std::array<pid_t, reaper_room> groups{};
  for (;;) {
    pid_t group = 0;
    const ssize_t got = ::read(input, &group, sizeof group);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got != static_cast<ssize_t>(sizeof group)) {
      break;
    }
    const pid_t wanted = group > 0 ? 0 : -group;
    const pid_t stored = group > 0 ? group : 0;
    for (pid_t& slot : groups) {
      if (slot == wanted) {
        slot = stored;
        break;
      }
    }
  }
  for (const pid_t group : groups) {
    if (group > 0) {
      ::kill(-group, SIGKILL);
    }
  }
  // And what left the groups: the runs' mark finds it.
  end_marked(owner);
  ::_exit(0);
}

// The sending end to the reaper, which is started on first use; -1 where none could be started,
// and runs go on without one.
int reaper_socket() {
  static const int socket = [] {
    // A socket rather than a pipe: a send to a reaper that is gone fails with an error, where a
    // write into a pipe would end a program that does not ignore SIGPIPE.
    std::array<int, 2> ends{-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()) != 0) {
      return -1;
    }
    const pid_t reaper = ::fork();
    if (reaper == 0) {
      run_reaper(ends[0]);
    }
    ::close(ends[0]);
    if (reaper < 0) {
      ::close(ends[1]);
      return -1;
    }
    return ends[1];
  }();
  return socket;
}

// Tells the reaper that the group `group` runs (positive) or has ended (negated).
// Async-signal-safe.
void tell_reaper(int socket, pid_t group) {
  if (socket >= 0) {
    (void)::send(socket, &group, sizeof group, MSG_NOSIGNAL);
  }
}

// Everything the child needs, prepared before the fork: after it, the child may only make
// async-signal-safe calls.
struct child_plan {
  const char* path;
  char* const* argv;
  char* const* envp;
  const char* working_dir;
  int stdin_fd;
  int stdout_fd;
  int stderr_fd;
  int report_fd; // close-on-exec: reads end of file once the program runs
  int reaper_fd; // close-on-exec: the reaper's sending end, or -1
  pid_t parent;
};

[[noreturn]] void report_and_exit(int report_fd, int code) {
  (void)!::write(report_fd, &code, sizeof code);
  ::_exit(127);
}

[[noreturn]] void become_program(const child_plan& plan) {
  // A group of its own, so that the run can end everything the solver starts; and the end of
  // this program ends the solver too. The parent may have ended before the request was made.
  if (::setpgid(0, 0) != 0 || ::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) {
    report_and_exit(plan.report_fd, errno);
  }
  // Sent from here, before the program runs, so that no moment passes in which this program could
  // end with the group unknown to the reaper.
  tell_reaper(plan.reaper_fd, ::getpid());
  if (::getppid() != plan.parent) {
    ::_exit(127);
  }
  // Ignored signals (SIGPIPE in this program) stay ignored across exec: give every signal its
  // default action and unblock them all, as a freshly started program expects.
  reset_signals();
  // dup2 clears close-on-exec on the copies; every other descriptor is made close-on-exec, so
  // that none a library opened without it reaches the solver.
  if (::dup2(plan.stdin_fd, STDIN_FILENO) < 0 || ::dup2(plan.stdout_fd, STDOUT_FILENO) < 0 ||
      ::dup2(plan.stderr_fd, STDERR_FILENO) < 0) {
    report_and_exit(plan.report_fd, errno);
  }
  if (::close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
    rlimit open_files{};
    ::getrlimit(RLIMIT_NOFILE, &open_files);
    const int last = static_cast<int>(std::min<rlim_t>(open_files.rlim_cur, 1 << 20));
    for (int fd = STDERR_FILENO + 1; fd < last; ++fd) {
      ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  if (::chdir(plan.working_dir) != 0) {
    report_and_exit(plan.report_fd, errno);
  }
  ::execve(plan.path, plan.argv, plan.envp);
  report_and_exit(plan.report_fd, errno);
}

// True once `child` has exited; it stays a zombie, so its process group number cannot be taken
// by another process until it is reaped.
bool has_exited(pid_t child) {
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == child;
}

tl::expected<std::optional<std::int32_t>, std::string> reap(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      return error_of(errno);
    }
  }
  if (WIFEXITED(status)) {
    return std::optional<std::int32_t>(WEXITSTATUS(status));
  }
  return std::optional<std::int32_t>();
}

// One output stream of the child: its pipe, the bytes kept and the count of those not kept.
struct stream {
  fd_guard pipe;
  std::string& kept;
  std::size_t& dropped;
};

tl::expected<void, std::string> read_some(stream& from, std::size_t cap) {
  std::array<char, 65536> buffer{};
  const ssize_t got = ::read(from.pipe.get(), buffer.data(), buffer.size());
  if (got < 0) {
    if (errno == EINTR || errno == EAGAIN) {
      return {};
    }
    return error_of(errno);
  }
  if (got == 0) {
    from.pipe.close();
    return {};
  }
  const auto size = static_cast<std::size_t>(got);
  const std::size_t keep = std::min(size, cap - std::min(cap, from.kept.size()));
  from.kept.append(buffer.data(), keep);
  from.dropped += size - keep;
  return {};
}

int milliseconds_until(clock_type::time_point when) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - clock_type::now());
  return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, INT_MAX));
}

// Reads both pipes while the child runs, until it has exited and both pipes are closed, its
// pipe grace is over, its time is up, or the run is cancelled.
tl::expected<void, std::string> supervise(pid_t child, std::array<stream, 2>& streams,
                                          const run_limits& limits, const cancel_watch& cancel,
                                          process_output& output) {
  // A descriptor that becomes readable when the child exits; without it, look every 10 ms.
  fd_guard exit_signal(static_cast<int>(::syscall(SYS_pidfd_open, child, 0)));
  const auto deadline = clock_type::now() + limits.time_limit;
  std::optional<clock_type::time_point> grace_end;
  for (;;) {
    if (!grace_end && has_exited(child)) {
      grace_end = clock_type::now() + limits.pipe_grace;
    }
    const bool pipes_closed = streams[0].pipe.get() < 0 && streams[1].pipe.get() < 0;
    if (grace_end && (pipes_closed || clock_type::now() >= *grace_end)) {
      return {};
    }
    if (!grace_end && clock_type::now() >= deadline) {
      output.timed_out = true;
      return {};
    }
    if (!grace_end && cancel.cancelled()) {
      output.cancelled = true;
      return {};
    }
    int timeout = milliseconds_until(grace_end ? *grace_end : deadline);
    if (!grace_end && (exit_signal.get() < 0 || cancel.native() < 0)) {
      timeout = std::min(timeout, 10);
    }
    std::array<pollfd, 4> polled{
        pollfd{streams[0].pipe.get(), POLLIN, 0},
        pollfd{streams[1].pipe.get(), POLLIN, 0},
        pollfd{grace_end ? -1 : exit_signal.get(), POLLIN, 0},
        pollfd{grace_end ? -1 : static_cast<int>(cancel.native()), POLLIN, 0},
    };
    if (::poll(polled.data(), polled.size(), timeout) < 0) {
      if (errno == EINTR) {
        continue;
      }
      return error_of(errno);
    }
    for (std::size_t i = 0; i < streams.size(); ++i) {
      if (streams[i].pipe.get() >= 0 && (polled[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        if (auto read = read_some(streams[i], limits.output_cap); !read) {
          return read;
        }
      }
    }
  }
}

} // namespace

tl::expected<process_output, std::string> run_process(const std::string& program,
                                                      const std::vector<std::string>& arguments,
                                                      const std::string& working_dir,
                                                      const run_limits& limits) {
  // Watched from before the start, so that a cancel while the program starts still ends it.
  const cancel_watch cancel;
  // The child changes folder before it runs the program, so a relative path is made absolute.
  const auto path = posix::absolute_path(program);
  if (!path) {
    return tl::unexpected(path.error());
  }
  auto out = make_pipe();
  if (!out) {
    return tl::unexpected(out.error());
  }
  auto err = make_pipe();
  if (!err) {
    return tl::unexpected(err.error());
  }
  auto report = make_pipe();
  if (!report) {
    return tl::unexpected(report.error());
  }
  const int null_fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (null_fd < 0) {
    return error_of(errno);
  }
  auto null_input = above_stdio(null_fd);
  if (!null_input) {
    return tl::unexpected(null_input.error());
  }

  std::vector<std::string> texts{program};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  for (const std::string& text : texts) {
    if (posix::holds_nul(text)) {
      return tl::unexpected(std::string(nul_in_path_text));
    }
  }
  std::vector<char*> argv;
  for (std::string& text : texts) {
    argv.push_back(text.data());
  }
  argv.push_back(nullptr);
  // This program's environment, with the mark of this run in place of any mark it carries.
  static std::atomic<unsigned long> runs{0};
  std::array<char, 48> owner_part{};
  const std::size_t owner_length = owner_mark(::getpid(), owner_part.data());
  std::string mark = std::string(owner_part.data(), owner_length) + std::to_string(++runs);
  std::vector<char*> envp;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    if (std::string_view(*entry).substr(0, run_mark_name.size()) != run_mark_name) {
      envp.push_back(*entry);
    }
  }
  envp.push_back(mark.data());
  envp.push_back(nullptr);
  const subreaper_hold subreaper;
  const int reaper = reaper_socket();
  const child_plan plan{path->c_str(),       argv.data(),         envp.data(),
                        working_dir.c_str(), null_input->get(),   out->write.get(),
                        err->write.get(),    report->write.get(), reaper,
                        ::getpid()};
  // vfork, not fork: copying this program's memory map (a window and its web view) took longer
  // than a solver's whole run. The child shares that memory until it runs the program, so no
  // signal handler of this program may run in it: all are blocked until it has set every signal
  // back to its default (become_program unblocks them there).
  sigset_t all_signals;
  sigset_t previous_mask;
  ::sigfillset(&all_signals);
  ::pthread_sigmask(SIG_SETMASK, &all_signals, &previous_mask);
  const pid_t child = ::vfork();
  if (child == 0) {
    become_program(plan);
  }
  const int fork_error = errno;
  ::pthread_sigmask(SIG_SETMASK, &previous_mask, nullptr);
  if (child < 0) {
    return error_of(fork_error);
  }
  const solvers_in_hand in_hand(child);
  // Both sides set the group, so that it exists whichever runs first.
  ::setpgid(child, child);
  out->write.close();
  err->write.close();
  report->write.close();
  null_input->close();

  int start_error = 0;
  ssize_t got = 0;
  do {
    got = ::read(report->read.get(), &start_error, sizeof start_error);
  } while (got < 0 && errno == EINTR);
  if (got == static_cast<ssize_t>(sizeof start_error)) {
    tell_reaper(reaper, -child);
    (void)reap(child);
    return error_of(start_error);
  }
  // The run's marked processes that hang on this program once the run is over are ended, however
  // the run ends.
  struct leftovers_ended {
    const std::string& mark;
    ~leftovers_ended() { end_leftovers(mark); }
  } const leftovers{mark};

  process_output output;
  std::array<stream, 2> streams{
      stream{std::move(out->read), output.stdout_bytes, output.stdout_dropped},
      stream{std::move(err->read), output.stderr_bytes, output.stderr_dropped},
  };
  const auto supervised = supervise(child, streams, limits, cancel, output);
  // Ends the solver if it is still running, and whatever it started that is still running, while
  // the unreaped solver keeps the group's number from being reused.
  ::kill(-child, SIGKILL);
  tell_reaper(reaper, -child);
  streams[0].pipe.close();
  streams[1].pipe.close();
  const auto status = reap(child);
  if (!supervised) {
    return tl::unexpected(supervised.error());
  }
  if (!status) {
    return tl::unexpected(status.error());
  }
  output.status_code = *status;
  return output;
}

void ignore_broken_pipes() {
  ::signal(SIGPIPE, SIG_IGN);
}

} // namespace quillix
