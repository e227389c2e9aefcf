// A stand-in solver for the tests: it reads its input file (named by its one argument, in its
// working folder) and follows the commands on its lines, one per line:
//   say-out TEXT / say-err TEXT   write TEXT and a line break to stdout / stderr
//   out-hex HEX                   write raw bytes to stdout
//   results TEXT / results-hex HEX  write the results file <stem>_out.txt
//   flood MB                      write MB megabytes to stdout and stderr, interleaved
//   read-stdin                    read stdin to its end and print "stdin bytes N"
//   report                        print "argc=N", "arg=ARG" and "cwd=FOLDER"
//   fd-open N                     print "fd N open" or "fd N closed"
//   kill                          end by SIGKILL
//   sleep MS                      wait MS milliseconds
//   hang                          wait until ended by a signal
//   pid-file NAME                 write its process id into the file NAME
//   leave-holder NAME             start a process that keeps stdout and stderr open for a minute
//                                 and write that process's id into the file NAME
//   sigpipe                       print "sigpipe default" or "sigpipe ignored"
//   cat NAME                      print the content of the file NAME, or "cannot open NAME"
//   exit N                        end with status N
// Other lines are ignored. Without "exit" it ends with status 0.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::string from_hex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return bytes;
}

void write_results(const std::string& input, const std::string& bytes) {
  const auto dot = input.rfind('.');
  const std::string stem = dot == std::string::npos || dot == 0 ? input : input.substr(0, dot);
  std::ofstream(stem + "_out.txt", std::ios::binary) << bytes;
}

void flood(long megabytes) {
  const std::string chunk(64 * 1024, 'x');
  for (long i = 0; i < megabytes * 16; ++i) {
    std::fwrite(chunk.data(), 1, chunk.size(), stdout);
    std::fwrite(chunk.data(), 1, chunk.size(), stderr);
  }
}

void write_pid(const std::string& name, pid_t pid) {
  std::ofstream(name) << pid << '\n';
}

void leave_holder(const std::string& name) {
  std::fflush(nullptr);
  const pid_t holder = ::fork();
  if (holder == 0) {
    std::this_thread::sleep_for(std::chrono::minutes(1));
    ::_exit(0);
  }
  write_pid(name, holder);
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "expected one argument, got %d\n", argc - 1);
    return 99;
  }
  const std::string input = argv[1];
  std::ifstream in(input, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot open %s\n", input.c_str());
    return 98;
  }
  std::string line;
  while (std::getline(in, line)) {
    const auto blank = line.find(' ');
    const std::string verb = line.substr(0, blank);
    const std::string rest = blank == std::string::npos ? "" : line.substr(blank + 1);
    if (verb == "say-out") {
      std::printf("%s\n", rest.c_str());
    } else if (verb == "say-err") {
      std::fprintf(stderr, "%s\n", rest.c_str());
    } else if (verb == "out-hex") {
      const std::string bytes = from_hex(rest);
      std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    } else if (verb == "results") {
      write_results(input, rest);
    } else if (verb == "results-hex") {
      write_results(input, from_hex(rest));
    } else if (verb == "flood") {
      flood(std::atol(rest.c_str()));
    } else if (verb == "read-stdin") {
      std::size_t total = 0;
      char buffer[4096];
      for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;) {
        total += got;
      }
      std::printf("stdin bytes %zu\n", total);
    } else if (verb == "report") {
      std::vector<char> cwd(4096);
      std::printf("argc=%d\narg=%s\ncwd=%s\n", argc, argv[1],
                  ::getcwd(cwd.data(), cwd.size()) ? cwd.data() : "?");
    } else if (verb == "fd-open") {
      const int fd = std::atoi(rest.c_str());
      std::printf("fd %d %s\n", fd, ::fcntl(fd, F_GETFD) == -1 ? "closed" : "open");
    } else if (verb == "kill") {
      std::fflush(stdout);
      std::raise(SIGKILL);
    } else if (verb == "sleep") {
      std::fflush(nullptr);
      std::this_thread::sleep_for(std::chrono::milliseconds(std::atol(rest.c_str())));
    } else if (verb == "hang") {
      std::fflush(nullptr);
      for (;;) {
        ::pause();
      }
    } else if (verb == "pid-file") {
      write_pid(rest, ::getpid());
    } else if (verb == "leave-holder") {
      leave_holder(rest);
    } else if (verb == "sigpipe") {
      struct sigaction action {};
      ::sigaction(SIGPIPE, nullptr, &action);
      std::printf("sigpipe %s\n", action.sa_handler == SIG_IGN ? "ignored" : "default");
    } else if (verb == "cat") {
      std::ifstream named(rest, std::ios::binary);
      if (named) {
        std::cout << named.rdbuf() << std::flush;
      } else {
        std::printf("cannot open %s\n", rest.c_str());
      }
    } else if (verb == "exit") {
      std::fflush(nullptr);
      std::exit(std::atoi(rest.c_str()));
    }
  }
  return 0;
}
