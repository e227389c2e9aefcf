/*
 * Answers the scripted solver's questions about its own process, and carries out the verbs kill,
 * fd-open and sigpipe, with POSIX calls. The holder is a plain fork, so it does not pass through
 * main again.
 */
#include "scripted_solver.hpp"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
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
    // The fork shares the parent's stdout and stderr, so a reader of those pipes meets no end
    // before this sleep is over. _exit then leaves the copied stdio buffers unflushed.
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
