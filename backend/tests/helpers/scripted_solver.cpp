// A stand-in solver for the tests: it reads its input file (named by its one argument, in its
// working folder) and follows the commands on its lines, one per line:
//   say-out TEXT / say-err TEXT   write TEXT and a line break to stdout / stderr
//   out-hex HEX                   write raw bytes to stdout
//   results TEXT / results-hex HEX  write the results file <stem>_out.txt
//   flood MB                      write MB megabytes to stdout and stderr, interleaved
//   read-stdin                    read stdin to its end and print "stdin bytes N"
//   report                        print "argc=N", "arg=ARG" and "cwd=FOLDER"
//   self                          print "self=PROGRAM", the path of its program file
//   sleep MS                      wait MS milliseconds
//   hang                          wait until ended from outside
//   pid-file NAME                 write its process id into the file NAME
//   leave-holder NAME             start a process that keeps stdout and stderr open for a minute
//                                 and write that process's id into the file NAME
//   cat NAME                      print the content of the file NAME, or "cannot open NAME"
//   exit N                        end with status N (on Windows up to 4294967295)
// On POSIX systems also:
//   kill                          end by SIGKILL
//   fd-open N                     print "fd N open" or "fd N closed"
//   sigpipe                       print "sigpipe default" or "sigpipe ignored"
//   escape NAME                   start a process that leaves the process group and session (a
//                                 daemon's double fork and setsid) and sleeps for a minute, with
//                                 its standard streams closed, and write its id into the file NAME
// On Windows also:
//   hard-link TARGET NAME         make NAME a hard link to TARGET and print "hard link made", or
//                                 "hard link failed"
//   semaphore N                   release the semaphore whose handle is N and print "semaphore N
//                                 released", or "semaphore N not open" when it cannot
// Other lines are ignored. Without "exit" it ends with status 0. Texts are UTF-8.

#include "scripted_solver.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

std::filesystem::path file_path(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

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
  std::ofstream(file_path(stem + "_out.txt"), std::ios::binary) << bytes;
}

void flood(long megabytes) {
  const std::string chunk(64 * 1024, 'x');
  for (long i = 0; i < megabytes * 16; ++i) {
    std::fwrite(chunk.data(), 1, chunk.size(), stdout);
    std::fwrite(chunk.data(), 1, chunk.size(), stderr);
  }
}

// Prints the content of the file `name`, or "cannot open NAME".
void print_file(const std::string& name) {
  std::ifstream named(file_path(name), std::ios::binary);
  if (!named) {
    std::printf("cannot open %s\n", name.c_str());
    return;
  }
  const std::string bytes{std::istreambuf_iterator<char>(named), std::istreambuf_iterator<char>()};
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

void write_pid(const std::string& name, long long pid) {
  std::ofstream(file_path(name)) << pid << '\n';
}

} // namespace

int main(int argc, char** argv) {
  scripted::prepare_streams();
  const auto args = scripted::arguments(argc, argv);
  if (args.size() == 2 && args[1] == scripted::holder_argument) {
    std::this_thread::sleep_for(std::chrono::minutes(1));
    return 0;
  }
  if (args.size() != 2) {
    std::fprintf(stderr, "expected one argument, got %d\n", static_cast<int>(args.size()) - 1);
    return 99;
  }
  const std::string input = args[1];
  std::ifstream in(file_path(input), std::ios::binary);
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
      std::printf("argc=%d\narg=%s\ncwd=%s\n", static_cast<int>(args.size()), input.c_str(),
                  scripted::current_folder().c_str());
    } else if (verb == "self") {
      std::printf("self=%s\n", scripted::own_path().c_str());
    } else if (verb == "sleep") {
      std::fflush(nullptr);
      std::this_thread::sleep_for(std::chrono::milliseconds(std::atol(rest.c_str())));
    } else if (verb == "hang") {
      std::fflush(nullptr);
      scripted::hang();
    } else if (verb == "pid-file") {
      write_pid(rest, scripted::process_id());
    } else if (verb == "leave-holder") {
      std::fflush(nullptr);
      write_pid(rest, scripted::start_holder());
    } else if (verb == "cat") {
      print_file(rest);
    } else if (verb == "exit") {
      std::fflush(nullptr);
      // Windows exit codes are 32 bits without sign; std::exit passes them on unchanged.
      std::exit(static_cast<int>(std::stoul(rest)));
    } else {
      std::fflush(nullptr);
      scripted::system_verb(verb, rest);
    }
  }
  return 0;
}
