#pragma once

// Shared helpers of the command layer's tests: scratch folders, files, a stand-in application
// handle, environment overrides and the assertions that repeat across modules.

#include "app_handle.hpp"
#include "result.hpp"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace quillix::testing {

// A fresh folder under /tmp, removed with everything in it at the end of the test.
class scratch_folder {
public:
  scratch_folder();
  scratch_folder(const scratch_folder&) = delete;
  scratch_folder& operator=(const scratch_folder&) = delete;
  ~scratch_folder();
  [[nodiscard]] const std::string& path() const { return path_; }
  // `path()` joined with `relative` by a slash.
  [[nodiscard]] std::string operator/(std::string_view relative) const;

private:
  std::string path_;
};

// An application handle whose resource folder is fixed by the test.
class fake_app final : public AppHandle {
public:
  explicit fake_app(std::optional<std::filesystem::path> resources = std::nullopt)
      : resources_(std::move(resources)) {}
  [[nodiscard]] std::optional<std::filesystem::path> resource_dir() const override {
    return resources_;
  }

private:
  std::optional<std::filesystem::path> resources_;
};

// Sets (or, with nullopt, unsets) an environment variable until the end of the scope.
class scoped_env {
public:
  scoped_env(std::string name, const std::optional<std::string>& value);
  scoped_env(const scoped_env&) = delete;
  scoped_env& operator=(const scoped_env&) = delete;
  ~scoped_env();

private:
  std::string name_;
  std::optional<std::string> old_;
};

// Changes the current folder until the end of the scope.
class scoped_cwd {
public:
  explicit scoped_cwd(const std::string& folder);
  scoped_cwd(const scoped_cwd&) = delete;
  scoped_cwd& operator=(const scoped_cwd&) = delete;
  ~scoped_cwd();

private:
  std::filesystem::path old_;
};

// Sets the process's umask until the end of the scope.
class scoped_umask {
public:
  explicit scoped_umask(mode_t mask) : old_(::umask(mask)) {}
  scoped_umask(const scoped_umask&) = delete;
  scoped_umask& operator=(const scoped_umask&) = delete;
  ~scoped_umask() { ::umask(old_); }

private:
  mode_t old_;
};

// Writes `bytes` to `path` (creating parent folders) with the given permission bits.
void write_file(const std::string& path, std::string_view bytes, unsigned mode = 0644);

// The bytes of `path`; fails the test when it cannot be read.
std::string read_file(const std::string& path);

// Names in `folder`, sorted.
std::vector<std::string> list_folder(const std::string& folder);

// The process id written as text into the file at `path` (0 when there is none).
int pid_from_file(const std::string& path);

// True when the process `pid` has ended (or is only a zombie) within `patience`.
bool ends_within(int pid, std::chrono::milliseconds patience);

// Copies the helper program `name` (built beside the tests) to `destination` as an executable.
void install_helper(std::string_view name, const std::string& destination);

// What one run of the request harness printed, and its exit code.
struct harness_run {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// Runs the harness at `program` with `request` on its standard input, in this process's
// environment.
harness_run run_harness(const std::string& program, const std::string& request);

// The dispatcher's answer to one request.
struct dispatched {
  bool handled = false;
  bool ok = false;
  std::string json;
  int answers = 0;
};
dispatched dispatch(const AppHandle& app, std::string_view command, const nlohmann::json& args);

// The message of a failed dispatch answer, decoded from its JSON string.
std::string error_message(const dispatched& answer);

template <class T>
::testing::AssertionResult fails_with(const char* expr, const char* /*message_expr*/,
                                      const result<T>& outcome, std::string_view message) {
  if (outcome) {
    return ::testing::AssertionFailure()
           << expr << " succeeded; expected the failure \"" << message << "\"";
  }
  if (outcome.error() != message) {
    return ::testing::AssertionFailure() << expr << " failed with\n  \"" << outcome.error()
                                         << "\"\nexpected\n  \"" << message << "\"";
  }
  return ::testing::AssertionSuccess();
}

template <class T>::testing::AssertionResult succeeds(const char* expr, const result<T>& outcome) {
  if (!outcome) {
    return ::testing::AssertionFailure() << expr << " failed with \"" << outcome.error() << "\"";
  }
  return ::testing::AssertionSuccess();
}

} // namespace quillix::testing

// Expects a result to be a failure with exactly this message.
#define EXPECT_FAILS_WITH(outcome, message)                                                        \
  EXPECT_PRED_FORMAT2(::quillix::testing::fails_with, outcome, message)
#define ASSERT_FAILS_WITH(outcome, message)                                                        \
  ASSERT_PRED_FORMAT2(::quillix::testing::fails_with, outcome, message)
// Expects a result to hold a value; shows the message otherwise.
#define EXPECT_SUCCEEDS(outcome) EXPECT_PRED_FORMAT1(::quillix::testing::succeeds, outcome)
#define ASSERT_SUCCEEDS(outcome) ASSERT_PRED_FORMAT1(::quillix::testing::succeeds, outcome)
