/*
 * Sets up system state for the tests on Windows and undoes it: scratch folders, environment
 * variables, file times, links and child programs. Text comes in as UTF-8 and is widened just
 * before a system call; paths and values that the system hands back are narrowed again.
 * `scoped_env` and `child_program` tie their effect to their lifetime, so leaving the scope
 * restores the variable or ends the program.
 */
#include "test_support.hpp"

#include "platform/junction.windows.hpp"
#include "platform/process_command_line.hpp"
#include "system_support.hpp"

#include <random>
#include <stdexcept>
#include <vector>
#include <windows.h>

namespace fs = std::filesystem;

namespace quillix::testing {

const char* const temp_folder_variable = "TMP";

std::string work_folder_in(std::string_view temp) {
  return inside(temp, "quillix-tax-work");
}

const std::string_view stream_line_break = "\r\n";

// Windows tells a missing last name (ERROR_FILE_NOT_FOUND) from a missing folder on the way to it
// (ERROR_PATH_NOT_FOUND). Designated initializers must keep the order in which the struct declares
// its fields.
const error_codes codes{
    .missing_file = ERROR_FILE_NOT_FOUND,
    .missing_folder = ERROR_PATH_NOT_FOUND,
    .empty_path = ERROR_PATH_NOT_FOUND,
    .folder_read_as_file = ERROR_ACCESS_DENIED,
    .folder_written_as_file = ERROR_ACCESS_DENIED,
    .folder_removed_as_file = ERROR_ACCESS_DENIED,
    .file_as_folder = ERROR_PATH_NOT_FOUND,
    .file_listed_as_folder = ERROR_DIRECTORY,
    .unstartable_program = ERROR_BAD_EXE_FORMAT,
};

namespace {

std::wstring wide(std::string_view utf8) {
  return fs_path(utf8).wstring();
}

std::string narrow(std::wstring_view wide_text) {
  return utf8_text(fs::path(wide_text));
}

} // namespace

namespace system {

std::string make_scratch_folder() {
  std::vector<wchar_t> temp(MAX_PATH + 1);
  const DWORD length = ::GetTempPathW(static_cast<DWORD>(temp.size()), temp.data());
  if (length == 0 || length >= temp.size()) {
    throw std::runtime_error("GetTempPathW failed");
  }
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::wstring path = std::wstring(temp.data(), length) + L"quillix-test-" +
                              std::to_wstring(::GetCurrentProcessId()) + L"-" +
                              std::to_wstring(random() % 1000000);
    // Creation itself is the test for a free name: it fails on an existing folder, so two test
    // processes cannot end up sharing one. Only that failure is worth another random number.
    if (::CreateDirectoryW(path.c_str(), nullptr) != 0) {
      return narrow(path);
    }
    if (::GetLastError() != ERROR_ALREADY_EXISTS) {
      break;
    }
  }
  throw std::runtime_error("could not make a scratch folder");
}

namespace {

// Makes every file below `folder` writable, since read-only files cannot be removed, and removes
// every junction and link there first: std::filesystem on Windows would go through them and remove
// what they point to.
void clear_below(const std::wstring& folder) {
  WIN32_FIND_DATAW entry{};
  const HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) {
    return;
  }
  do {
    const std::wstring_view name = entry.cFileName;
    // Following "." would recurse into the same folder without end, and ".." would climb out of
    // it.
    if (name == L"." || name == L"..") {
      continue;
    }
    const std::wstring path = folder + L"\\" + entry.cFileName;
    // These attributes describe the entry itself, not a link's target. The read-only bit is
    // cleared first because DeleteFileW refuses a file that has it.
    const DWORD attributes = entry.dwFileAttributes;
    ::SetFileAttributesW(path.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
    const bool folder_entry = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // A junction carries both the directory and the reparse bit, so links must be sorted out
    // before the plain folder case. RemoveDirectoryW then takes away the link and leaves its
    // target alone.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && folder_entry) {
      ::RemoveDirectoryW(path.c_str());
    } else if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      ::DeleteFileW(path.c_str());
    } else if (folder_entry) {
      clear_below(path);
    }
  } while (::FindNextFileW(search, &entry) != 0);
  ::FindClose(search);
}

} // namespace

void allow_removal(const std::string& folder) {
  clear_below(wide(folder));
}

void set_mode(const std::string& /*path*/, unsigned /*mode*/) {}

} // namespace system

scoped_env::scoped_env(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
  const std::wstring key = wide(name_);
  std::vector<wchar_t> buffer(32768);
  const DWORD length =
      ::GetEnvironmentVariableW(key.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
  // Zero means unset or empty; either way `old_` stays without a value and the destructor removes
  // the variable.
  if (length > 0 && length < buffer.size()) {
    old_ = narrow(std::wstring_view(buffer.data(), length));
  }
  ::SetEnvironmentVariableW(key.c_str(), value ? wide(*value).c_str() : nullptr);
}

// Nested changes of one variable must be undone in reverse order, since each object restores the
// value it found.
scoped_env::~scoped_env() {
  ::SetEnvironmentVariableW(wide(name_).c_str(), old_ ? wide(*old_).c_str() : nullptr);
}

bool ends_within(int pid, std::chrono::milliseconds patience) {
  if (pid <= 0) {
    return false;
  }
  const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
  if (process == nullptr) {
    // No process has that id any more.
    return ::GetLastError() == ERROR_INVALID_PARAMETER;
  }
  const DWORD waited = ::WaitForSingleObject(process, static_cast<DWORD>(patience.count()));
  ::CloseHandle(process);
  return waited == WAIT_OBJECT_0;
}

void set_modified_time(const std::string& path, std::int64_t seconds, std::int64_t nanoseconds) {
  // 100-nanosecond steps since 1601.
  const auto ticks =
      static_cast<ULONGLONG>(seconds * 10000000 + nanoseconds / 100 + 116444736000000000);
  // For 1 second and 500 nanoseconds the sum is 10000000 + 5 + 116444736000000000 =
  // 116444736010000005; FILETIME takes it as two 32-bit halves, the low one first.
  const FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32U)};
  const HANDLE file = ::CreateFileW(wide(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
  // The result is kept so that the handle is closed before a failed assertion returns.
  const bool set = ::SetFileTime(file, nullptr, nullptr, &time) != 0;
  ::CloseHandle(file);
  ASSERT_TRUE(set) << path;
}

// Text without an executable header makes CreateProcessW fail with ERROR_BAD_EXE_FORMAT, the code
// in `codes.unstartable_program`.
void make_unstartable(const std::string& path) {
  write_file(path, "not a program");
}

bool make_symbolic_link(const std::string& target, const std::string& link) {
  const DWORD target_attributes = ::GetFileAttributesW(wide(target).c_str());
  // The link's kind is fixed when it is made, so a folder target must exist by then; a missing one
  // gets a file link. INVALID_FILE_ATTRIBUTES has every bit set and would pass for a folder
  // without the first test.
  const DWORD kind = target_attributes != INVALID_FILE_ATTRIBUTES &&
                             (target_attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                         ? SYMBOLIC_LINK_FLAG_DIRECTORY
                         : 0;
  // Wine reports success and makes nothing, so the link itself is looked at.
  return ::CreateSymbolicLinkW(wide(link).c_str(), wide(target).c_str(),
                               kind | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) != 0 &&
         (::GetFileAttributesW(wide(link).c_str()) & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
         ::GetFileAttributesW(wide(link).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Probed with a real junction and then remembered. An unexpected error throws, which leaves the
// static uninitialised, so the next call probes again.
bool folders_can_be_shown() {
  static const bool can = [] {
    const scratch_folder probe;
    fs::create_directory(fs_path(probe / "target"));
    const DWORD made = windows::make_junction(wide(probe / "link"), wide(probe / "target"));
    if (made != NO_ERROR && !windows::unsupported_by_file_system(made)) {
      throw std::runtime_error("could not make a junction: " + os_error(static_cast<int>(made)));
    }
    return made == NO_ERROR;
  }();
  return can;
}

struct child_program::state {
  HANDLE process = nullptr;
  bool waited = false;
  int exit_code = -1;
};

child_program::child_program(const std::string& program, const std::string& input_file,
                             const std::string& output_file, const std::string& error_file,
                             const std::optional<std::string>& argument)
    : state_(std::make_unique<state>()) {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  constexpr DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  const HANDLE in = ::CreateFileW(wide(input_file).c_str(), GENERIC_READ, share, &inheritable,
                                  OPEN_EXISTING, 0, nullptr);
  const HANDLE out = ::CreateFileW(wide(output_file).c_str(), GENERIC_WRITE, share, &inheritable,
                                   CREATE_ALWAYS, 0, nullptr);
  const HANDLE err = ::CreateFileW(wide(error_file).c_str(), GENERIC_WRITE, share, &inheritable,
                                   CREATE_ALWAYS, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  // CreateProcessW may write into the command line, so it needs a modifiable buffer. The quotes
  // keep a program path with spaces in one piece.
  std::wstring command_line =
      wide(argument ? windows_command_line(program, *argument) : "\"" + program + "\"");
  PROCESS_INFORMATION started{};
  const BOOL created = ::CreateProcessW(wide(program).c_str(), command_line.data(), nullptr,
                                        nullptr, TRUE, 0, nullptr, nullptr, &startup, &started);
  // A started child has its own copies by now. Closing ours before the check covers a failed start
  // as well.
  for (const HANDLE handle : {in, out, err}) {
    if (handle != INVALID_HANDLE_VALUE) {
      ::CloseHandle(handle);
    }
  }
  if (created == 0) {
    throw std::runtime_error("could not start " + program);
  }
  ::CloseHandle(started.hThread);
  state_->process = started.hProcess;
}

// Waiting after the kill matters because TerminateProcess returns before the process is gone, and
// until then it may keep its output files open.
child_program::~child_program() {
  if (!state_->waited) {
    kill();
    wait();
  }
  ::CloseHandle(state_->process);
}

int child_program::wait() {
  if (!state_->waited) {
    ::WaitForSingleObject(state_->process, INFINITE);
    // Codes above the int range turn negative: 0xC0000005 becomes -1073741819.
    DWORD code = 0;
    state_->exit_code =
        ::GetExitCodeProcess(state_->process, &code) != 0 ? static_cast<int>(code) : -1;
    state_->waited = true;
  }
  return state_->exit_code;
}

// A program ended here reports 1 from `wait`, unless it had already ended by itself.
void child_program::kill() {
  if (!state_->waited) {
    ::TerminateProcess(state_->process, 1);
  }
}

} // namespace quillix::testing
