#include "platform/process.hpp"

#include "platform/error_text.hpp"

#include <array>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace quillix {
namespace {

tl::unexpected<std::string> error_of(int code) {
  return tl::unexpected(system_error_text(code));
}

// Owns a descriptor; closes it when it goes out of scope.
struct owned_fd {
  int fd = -1;
  owned_fd() = default;
  explicit owned_fd(int value) : fd(value) {}
  owned_fd(const owned_fd&) = delete;
  owned_fd& operator=(const owned_fd&) = delete;
  ~owned_fd() { reset(); }
  void reset() {
    if (fd >= 0) {
      ::close(fd);
      fd = -1;
    }
  }
};

// Owns the spawn attribute objects.
struct spawn_actions {
  posix_spawn_file_actions_t actions{};
  bool ready = false;
  spawn_actions() { ready = posix_spawn_file_actions_init(&actions) == 0; }
  spawn_actions(const spawn_actions&) = delete;
  spawn_actions& operator=(const spawn_actions&) = delete;
  ~spawn_actions() {
    if (ready) {
      posix_spawn_file_actions_destroy(&actions);
    }
  }
};

// The program path as the parent's current folder sees it: the child changes folder before it
// runs the program, so a relative path is made absolute here.
tl::expected<std::string, std::string> absolute_program(const std::string& program) {
  if (!program.empty() && program.front() == '/') {
    return program;
  }
  std::vector<char> buffer(PATH_MAX);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) {
      return error_of(errno);
    }
    buffer.resize(buffer.size() * 2);
  }
  std::string absolute(buffer.data());
  if (absolute.back() != '/') {
    absolute += '/';
  }
  return absolute + program;
}

// Reads both pipes until both reach end of file, whichever the child fills first.
tl::expected<void, std::string> drain(owned_fd& out, owned_fd& err, std::string& out_bytes,
                                      std::string& err_bytes) {
  std::array<char, 65536> buffer{};
  while (out.fd >= 0 || err.fd >= 0) {
    std::array<pollfd, 2> polled{pollfd{out.fd, POLLIN, 0}, pollfd{err.fd, POLLIN, 0}};
    if (::poll(polled.data(), polled.size(), -1) < 0) {
      if (errno == EINTR) {
        continue;
      }
      return error_of(errno);
    }
    for (std::size_t i = 0; i < polled.size(); ++i) {
      owned_fd& pipe = i == 0 ? out : err;
      std::string& sink = i == 0 ? out_bytes : err_bytes;
      if (pipe.fd < 0 || (polled[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
        continue;
      }
      const ssize_t got = ::read(pipe.fd, buffer.data(), buffer.size());
      if (got < 0) {
        if (errno == EINTR || errno == EAGAIN) {
          continue;
        }
        return error_of(errno);
      }
      if (got == 0) {
        pipe.reset();
      } else {
        sink.append(buffer.data(), static_cast<std::size_t>(got));
      }
    }
  }
  return {};
}

tl::expected<std::optional<std::int32_t>, std::string> wait_for(pid_t child) {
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

} // namespace

tl::expected<process_output, std::string> run_process(const std::string& program,
                                                      const std::string& argument,
                                                      const std::string& working_dir) {
  const auto path = absolute_program(program);
  if (!path) {
    return tl::unexpected(path.error());
  }
  std::array<int, 2> out_pipe{-1, -1};
  std::array<int, 2> err_pipe{-1, -1};
  if (::pipe2(out_pipe.data(), O_CLOEXEC) != 0) {
    return error_of(errno);
  }
  owned_fd out_read(out_pipe[0]);
  owned_fd out_write(out_pipe[1]);
  if (::pipe2(err_pipe.data(), O_CLOEXEC) != 0) {
    return error_of(errno);
  }
  owned_fd err_read(err_pipe[0]);
  owned_fd err_write(err_pipe[1]);

  spawn_actions spawn;
  if (!spawn.ready) {
    return error_of(ENOMEM);
  }
  posix_spawn_file_actions_t* actions = &spawn.actions;
  // dup2 clears close-on-exec on the copies; every other descriptor of ours is close-on-exec,
  // and closefrom also drops any a library opened without it.
  int code = posix_spawn_file_actions_addopen(actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (code == 0) {
    code = posix_spawn_file_actions_adddup2(actions, out_write.fd, STDOUT_FILENO);
  }
  if (code == 0) {
    code = posix_spawn_file_actions_adddup2(actions, err_write.fd, STDERR_FILENO);
  }
  if (code == 0) {
    code = posix_spawn_file_actions_addclosefrom_np(actions, STDERR_FILENO + 1);
  }
  if (code == 0) {
    code = posix_spawn_file_actions_addchdir_np(actions, working_dir.c_str());
  }
  if (code != 0) {
    return error_of(code);
  }

  std::string program_arg = program;
  std::string input_arg = argument;
  std::array<char*, 3> argv{program_arg.data(), input_arg.data(), nullptr};
  pid_t child = -1;
  // posix_spawn (not posix_spawnp): the exact path, no search along PATH, no shell; it reports
  // a failed chdir or exec in the child as its return value.
  code = ::posix_spawn(&child, path->c_str(), actions, nullptr, argv.data(), environ);
  if (code != 0) {
    return error_of(code);
  }
  out_write.reset();
  err_write.reset();

  process_output output;
  const auto drained = drain(out_read, err_read, output.stdout_bytes, output.stderr_bytes);
  // On a failed read, closing our ends lets a child blocked on a full pipe end.
  out_read.reset();
  err_read.reset();
  const auto status = wait_for(child);
  if (!drained) {
    return tl::unexpected(drained.error());
  }
  if (!status) {
    return tl::unexpected(status.error());
  }
  output.status_code = *status;
  return output;
}

} // namespace quillix
