#pragma once

// Shared helpers of the command layer's tests: scratch folders, files, paths in this system's
// form, a stand-in application handle, environment overrides, child programs and the assertions
// that repeat across modules. Paths are UTF-8 texts, as the command layer takes them.

#include "app_handle.hpp"
#include "platform/platform_values.hpp"
#include "result.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillix::testing {

// `slashed` with each slash replaced by this system's separator.
std::string native(std::string_view slashed);

// The file name of the program `name` on this system (with ".exe" on Windows).
std::string program_file(std::string_view name);

// `base` and `relative` joined by this system's separator, the relative part's slashes replaced
// by it too: the form of a path that the command layer builds inside a folder.
std::string inside(std::string_view base, std::string_view relative);

// A UTF-8 path text as a std::filesystem path (whose narrow texts on Windows are not UTF-8).
std::filesystem::path fs_path(std::string_view utf8);

// A std::filesystem path as UTF-8 text.
std::string utf8_text(const std::filesystem::path& path);

// A fresh folder in this system's temporary folder, removed with everything in it at the end of
// the test.
class scratch_folder {
public:
  scratch_folder();
  scratch_folder(const scratch_folder&) = delete;
  scratch_folder& operator=(const scratch_folder&) = delete;
  ~scratch_folder();
  [[nodiscard]] const std::string& path() const { return path_; }
  // inside(path(), relative).
  [[nodiscard]] std::string operator/(std::string_view relative) const;

private:
  std::string path_;
};

// An application handle whose resource folder is fixed by the test.
class fake_app final : public AppHandle {
public:
  explicit fake_app(std::optional<std::filesystem::path> resources = std::nullopt)
      : resources_(std::move(resources)) {}
  explicit fake_app(const std::string& resources) : resources_(fs_path(resources)) {}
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

// The environment variable that names the temporary folder first: TMPDIR, or TMP on Windows.
extern const char* const temp_folder_variable;

// The work folder that runs use when the temporary folder is `temp` and no runtime folder is
// named: "quillix-tax-work-<uid>" in it on POSIX systems, "quillix-tax-work" on Windows.
std::string work_folder_in(std::string_view temp);

// Names `folder` as the temporary folder until the end of the scope, with no runtime folder
// ($XDG_RUNTIME_DIR) named, so that runs keep their files in work_folder_in(folder).
class scoped_temp_folder {
public:
  explicit scoped_temp_folder(const std::string& folder)
      : temp_(temp_folder_variable, folder), runtime_("XDG_RUNTIME_DIR", std::nullopt) {}

private:
  scoped_env temp_;
  scoped_env runtime_;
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

// Writes `bytes` to `path`, creating parent folders; on POSIX systems with the given permission
// bits.
void write_file(const std::string& path, std::string_view bytes, unsigned mode = 0644);

// Gives the file or folder at `path` the last-modified time `nanoseconds` (0 to 999,999,999) after
// `seconds` since the epoch; Windows keeps it to 100 nanoseconds. Fails the test when it cannot.
void set_modified_time(const std::string& path, std::int64_t seconds, std::int64_t nanoseconds);

// The bytes of `path`; fails the test when it cannot be read.
std::string read_file(const std::string& path);

// Names in `folder`, sorted.
std::vector<std::string> list_folder(const std::string& folder);

// Names in the work folder `folder`, sorted, without the lock file that runs keep there on
// Windows.
std::vector<std::string> work_files(const std::string& folder);

// The process id written as text into the file at `path` (0 when there is none).
int pid_from_file(const std::string& path);

// Waits until the file at `path` holds a process id, for up to `patience`; 0 when none came.
int wait_for_pid_file(const std::string& path, std::chrono::milliseconds patience);

// True when the process `pid` has ended (or is only a zombie) within `patience`.
bool ends_within(int pid, std::chrono::milliseconds patience);

// Makes a symbolic link at `link` that points to `target`; false where the system or this user
// cannot make one. Wine cannot, and Windows lets only administrators and users in Developer Mode.
bool make_symbolic_link(const std::string& target, const std::string& link);

// Why a test of symbolic links is skipped where make_symbolic_link cannot make one.
inline constexpr std::string_view no_symbolic_links =
    "this system or user cannot make symbolic links (Wine cannot; Windows needs Developer Mode "
    "or an administrator)";

// True where the folder view can show a folder inside the work folder: always on POSIX systems,
// which make symbolic links; on Windows where the temporary folder's file system makes junctions.
bool folders_can_be_shown();

// Why a test that shows a folder inside another is skipped where folders_can_be_shown is false.
inline constexpr std::string_view no_junctions =
    "this file system makes no junctions (Wine 8 answers FSCTL_SET_REPARSE_POINT with "
    "ERROR_NOT_SUPPORTED), so the work folder cannot show the OpenTaxSolver folder's folders";

// Why the tests of a private work folder are skipped on Windows.
inline constexpr std::string_view per_user_temp_folder =
    "the Windows temporary folder is per user: the work folder takes the permissions of the "
    "user's profile, which others cannot enter, and has no permission bits to tighten";

// Copies the helper program `name` (built beside the tests) to `destination` as a program.
void install_helper(std::string_view name, const std::string& destination);

// The system error codes that tests provoke, by what provokes them.
struct error_codes {
  int missing_file;           // a file that is not in its folder
  int missing_folder;         // a folder on the way to a file that does not exist
  int empty_path;             // the empty path
  int folder_read_as_file;    // a folder opened to be read as a file
  int folder_written_as_file; // a folder opened to be written as a file
  int folder_removed_as_file; // a folder removed as a file
  int file_as_folder;         // a file on the way to a folder, as a folder is created below it
  int file_listed_as_folder;  // a file opened to be listed as a folder
  int unstartable_program;    // a program file made unstartable by make_unstartable
};
extern const error_codes codes;

// Turns the program file at `path` into one that the system refuses to start: not executable on
// POSIX systems, not a program on Windows.
void make_unstartable(const std::string& path);

// The system error text of `code`, as messages end with it.
std::string os_error(int code);

// A program started by a test, with one argument or none, its standard input read from a file
// and its outputs written into files; ended when the object ends, if still running. On Windows it
// inherits every handle of the test that may be inherited.
class child_program {
public:
  child_program(const std::string& program, const std::string& input_file,
                const std::string& output_file, const std::string& error_file,
                const std::optional<std::string>& argument = std::nullopt);
  child_program(const child_program&) = delete;
  child_program& operator=(const child_program&) = delete;
  ~child_program();
  // Waits for the program to end and gives its exit code (-1 when it gave none).
  int wait();
  // Ends the program at once, as a crash or the task manager would.
  void kill();

private:
  struct state;
  std::unique_ptr<state> state_;
};

// What a program run to its end left.
struct program_run {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// Runs `program` with `input` on its standard input, in this process's environment, and waits
// for it.
program_run run_program(const std::string& program, std::string_view input);

// The line break that the C runtime writes to a standard stream: "\r\n" on Windows.
extern const std::string_view stream_line_break;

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
