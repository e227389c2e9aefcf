/*
 * Gives a scripted test program its POSIX side: arguments and paths keep their bytes, and the
 * verbs let a script kill its own process, report what it inherited or leave a process behind. The
 * holder and the escaped process outlive the call that made them and end by themselves after a
 * minute.
 */
#include "scripted_solver.hpp"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace scripted {

void prepare_streams() {}

std::vector<std::string> arguments(int argc, char** argv) {
  return {argv, argv + argc};
}

std::string current_folder() {
  std::vector<char> cwd(4096);
  return ::getcwd(cwd.data(), cwd.size()) != nullptr ? cwd.data() : "?";
}

std::string own_path() {
  return std::filesystem::read_symlink("/proc/self/exe").string();
}

long long process_id() {
  return ::getpid();
}

void hang() {
  for (;;) {
    ::pause();
  }
}

long long start_holder() {
  const pid_t holder = ::fork();
  if (holder == 0) {
    // The child shares the open standard output and error, so a reader of those pipes sees no end
    // of file until the minute is over. Ending with _exit then skips flushing output buffers
    // copied from the parent.
    std::this_thread::sleep_for(std::chrono::minutes(1));
    ::_exit(0);
  }
  return holder;
}

bool system_verb(const std::string& verb, const std::string& rest) {
  if (verb == "kill") {
    std::raise(SIGKILL);
  } else if (verb == "fd-open") {
    const int fd = std::stoi(rest);
    std::printf("fd %d %s\n", fd, ::fcntl(fd, F_GETFD) == -1 ? "closed" : "open");
  } else if (verb == "escape") {
    int ready[2];
    if (::pipe(ready) != 0) {
      return true;
    }
    const pid_t middle = ::fork();
    // The middle process exits at once, which orphans the inner one, and setsid takes that one out
    // of this session and process group, so a signal to the group no longer reaches it.
    if (middle == 0) {
      if (::fork() == 0) {
        ::setsid();
        ::close(STDIN_FILENO);
        ::close(STDOUT_FILENO);
        ::close(STDERR_FILENO);
        const std::string pid = std::to_string(::getpid()) + "\n";
        if (FILE* file = std::fopen(rest.c_str(), "w")) {
          std::fputs(pid.c_str(), file);
          std::fclose(file);
        }
        (void)!::write(ready[1], "r", 1);
        std::this_thread::sleep_for(std::chrono::minutes(1));
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    // On once the escaped process has written its id.
    char byte = 0;
    (void)!::read(ready[0], &byte, 1);
    ::close(ready[0]);
    ::waitpid(middle, nullptr, 0);
  } else if (verb == "sigpipe") {
    struct sigaction action {};
    ::sigaction(SIGPIPE, nullptr, &action);
    std::printf("sigpipe %s\n", action.sa_handler == SIG_IGN ? "ignored" : "default");
  } else {
    return false;
  }
  return true;
}

} // namespace scripted
