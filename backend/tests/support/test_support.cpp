#include "test_support.hpp"

#include "dispatch.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

#ifndef QUILLIX_TEST_HELPERS_DIR
#error "QUILLIX_TEST_HELPERS_DIR must name the folder of the helper programs"
#endif

namespace fs = std::filesystem;

namespace quillix::testing {

scratch_folder::scratch_folder() {
  std::string pattern = "/tmp/quillix-test-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("mkdtemp failed");
  }
  path_ = pattern;
}

scratch_folder::~scratch_folder() {
  std::error_code error;
  // Give back write access that a test took away, so everything can be removed.
  for (auto it = fs::recursive_directory_iterator(path_, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_directory(error) && !it->is_symlink(error)) {
      ::chmod(it->path().c_str(), 0700);
    }
  }
  fs::remove_all(path_, error);
}

std::string scratch_folder::operator/(std::string_view relative) const {
  return path_ + "/" + std::string(relative);
}

scoped_env::scoped_env(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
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

scoped_cwd::scoped_cwd(const std::string& folder) : old_(fs::current_path()) {
  fs::current_path(folder);
}

scoped_cwd::~scoped_cwd() {
  std::error_code error;
  fs::current_path(old_, error);
}

void write_file(const std::string& path, std::string_view bytes, unsigned mode) {
  fs::create_directories(fs::path(path).parent_path());
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      throw std::runtime_error("could not write " + path);
    }
  }
  ::chmod(path.c_str(), static_cast<mode_t>(mode));
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> list_folder(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

harness_run run_harness(const std::string& program, const std::string& request) {
  const scratch_folder io;
  write_file(io / "request.json", request);
  const std::string command = "'" + program + "' < '" + (io / "request.json") + "' > '" +
                              (io / "out") + "' 2> '" + (io / "err") + "'";
  const int status = std::system(command.c_str());
  harness_run run;
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = read_file(io / "out");
  run.err = read_file(io / "err");
  return run;
}

int pid_from_file(const std::string& path) {
  std::ifstream in(path);
  int pid = 0;
  in >> pid;
  EXPECT_GT(pid, 0) << "no process id in " << path;
  return pid;
}

bool ends_within(int pid, std::chrono::milliseconds patience) {
  if (pid <= 0) {
    return false;
  }
  const auto give_up = std::chrono::steady_clock::now() + patience;
  for (;;) {
    // The state follows the parenthesised command name: Z for a zombie.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) {
      return true;
    }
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

void install_helper(std::string_view name, const std::string& destination) {
  fs::create_directories(fs::path(destination).parent_path());
  fs::copy_file(fs::path(QUILLIX_TEST_HELPERS_DIR) / std::string(name), destination,
                fs::copy_options::overwrite_existing);
  ::chmod(destination.c_str(), 0755);
}

dispatched dispatch(const AppHandle& app, std::string_view command, const nlohmann::json& args) {
  dispatched answer;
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
  const auto parsed = nlohmann::json::parse(answer.json, nullptr, false);
  EXPECT_TRUE(parsed.is_string()) << answer.json;
  return parsed.is_string() ? parsed.get<std::string>() : std::string();
}

} // namespace quillix::testing
