/*
 * Gives tests path conversion, scratch files, child program runs and decoded dispatcher answers.
 * Path texts go through fs_path before std::filesystem sees them and come back through utf8_text,
 * while scratch_folder and scoped_cwd undo their changes in their destructors. run_program ties
 * these together: it writes the input into a scratch folder, runs the child on files there and
 * reads its outputs back.
 */
#include "test_support.hpp"

#include "dispatch.hpp"
#include "platform/error_text.hpp"
#include "system_support.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

#ifndef QUILLIX_TEST_HELPERS_DIR
#error "QUILLIX_TEST_HELPERS_DIR must name the folder of the helper programs"
#endif

namespace fs = std::filesystem;

namespace quillix::testing {

std::string native(std::string_view slashed) {
  std::string path(slashed);
  std::replace(path.begin(), path.end(), '/', current_platform.separator);
  return path;
}

std::string program_file(std::string_view name) {
  return std::string(name) + std::string(current_platform.program_suffix);
}

// Only `relative` is converted, so `base` must have this system's form already; an empty
// `relative` leaves a separator at the end.
std::string inside(std::string_view base, std::string_view relative) {
  return std::string(base) + current_platform.separator + native(relative);
}

fs::path fs_path(std::string_view utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8_text(const fs::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

scratch_folder::scratch_folder() : path_(system::make_scratch_folder()) {}

// Access comes back before the removal, which could otherwise stop at folders a test closed. The
// error code overload keeps a failed removal from throwing out of the destructor.
scratch_folder::~scratch_folder() {
  system::allow_removal(path_);
  std::error_code error;
  fs::remove_all(fs_path(path_), error);
}

std::string scratch_folder::operator/(std::string_view relative) const {
  return inside(path_, relative);
}

// Declare this after the scratch folder it enters, so that the old folder is back before the
// removal: Windows cannot remove a current folder.
scoped_cwd::scoped_cwd(const std::string& folder) : old_(fs::current_path()) {
  fs::current_path(fs_path(folder));
}

scoped_cwd::~scoped_cwd() {
  std::error_code error;
  fs::current_path(old_, error);
}

void write_file(const std::string& path, std::string_view bytes, unsigned mode) {
  const fs::path file = fs_path(path);
  fs::create_directories(file.parent_path());
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      throw std::runtime_error("could not write " + path);
    }
  }
  // Set last, once the stream is closed, so that a mode without write access does not get in the
  // way of the writing.
  system::set_mode(path, mode);
}

std::string read_file(const std::string& path) {
  std::ifstream in(fs_path(path), std::ios::binary);
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> list_folder(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs_path(folder))) {
    names.push_back(utf8_text(entry.path().filename()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> work_files(const std::string& folder) {
  std::vector<std::string> names = list_folder(folder);
  std::erase(names, ".quillix-lock");
  return names;
}

int pid_from_file(const std::string& path) {
  std::ifstream in(fs_path(path));
  int pid = 0;
  in >> pid;
  EXPECT_GT(pid, 0) << "no process id in " << path;
  return pid;
}

// Opens the file anew each round, since it may appear late. A line that stops at the end of the
// file counts as half written: "12" of a coming "1234\n" is read again 10 ms later. Even with no
// patience the file is looked at once.
int wait_for_pid_file(const std::string& path, std::chrono::milliseconds patience) {
  const auto give_up = std::chrono::steady_clock::now() + patience;
  for (;;) {
    std::ifstream in(fs_path(path));
    int pid = 0;
    // The number is complete once its line break is there.
    std::string line;
    if (std::getline(in, line) && !in.eof() && (std::istringstream(line) >> pid) && pid > 0) {
      return pid;
    }
    if (std::chrono::steady_clock::now() >= give_up) {
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void install_helper(std::string_view name, const std::string& destination) {
  const fs::path target = fs_path(destination);
  fs::create_directories(target.parent_path());
  fs::copy_file(fs::path(QUILLIX_TEST_HELPERS_DIR) / program_file(name), target,
                fs::copy_options::overwrite_existing);
  system::set_mode(destination, 0755);
}

std::string os_error(int code) {
  return system_error_text(code);
}

program_run run_program(const std::string& program, std::string_view input) {
  const scratch_folder io;
  write_file(io / "input", input);
  program_run run;
  {
    // The child ends with this block, before its outputs are read and before `io` removes its
    // folder.
    child_program child(program, io / "input", io / "out", io / "err");
    run.exit_code = child.wait();
  }
  run.out = read_file(io / "out");
  run.err = read_file(io / "err");
  return run;
}

dispatched dispatch(const AppHandle& app, std::string_view command, const nlohmann::json& args) {
  dispatched answer;
  // The callback writes to the local `answer`, so answers must come before dispatch_command
  // returns. The count lets a test notice a missing or repeated one.
  answer.handled = dispatch_command(app, command, args, [&](bool ok, const std::string& json) {
    answer.ok = ok;
    answer.json = json;
    ++answer.answers;
  });
  return answer;
}

std::string error_message(const dispatched& answer) {
  EXPECT_TRUE(answer.handled);
  EXPECT_FALSE(answer.ok) << answer.json;
  // With exceptions off, text that is not JSON gives a discarded value, which is no string: the
  // test fails and gets an empty message.
  const auto parsed = nlohmann::json::parse(answer.json, nullptr, false);
  EXPECT_TRUE(parsed.is_string()) << answer.json;
  return parsed.is_string() ? parsed.get<std::string>() : std::string();
}

} // namespace quillix::testing
