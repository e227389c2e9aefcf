/*
 * Gives the Windows code its owned handles, text conversion, path splitting and checked file
 * access. Fallible steps return either a value or an error text, so a caller tests the result and
 * passes the text on. Paths go through wide_path before they reach a wide system call, and names
 * that come back go through to_utf8. Readers pass an open handle through regular_file_info before
 * any byte is read, and folders through judge_folder, so the checks apply to the opened object and
 * not to a path that may have changed meanwhile.
 */
#include "platform/handle.windows.hpp"

#include "platform/error_text.hpp"
#include "platform/files.hpp"
#include "platform/work_folder.hpp"

#include <algorithm>
#include <array>
#include <climits>

namespace quillix::windows {

handle_guard& handle_guard::operator=(handle_guard&& other) noexcept {
  // Without this test, assigning a guard to itself would close its handle and then keep null.
  if (this != &other) {
    close();
    handle_ = other.release();
  }
  return *this;
}

handle_guard::~handle_guard() {
  close();
}

// The caller must close the returned handle; the guard is left empty and its destructor does
// nothing.
HANDLE handle_guard::release() {
  HANDLE handle = handle_;
  handle_ = nullptr;
  return handle;
}

bool handle_guard::close() {
  if (!valid()) {
    // Turns INVALID_HANDLE_VALUE into null too, so an empty guard has one form after a close.
    // Having nothing to close counts as success.
    handle_ = nullptr;
    return true;
  }
  const bool closed = ::CloseHandle(handle_) != 0;
  // Cleared even when the close failed, so the destructor cannot close the same value again, which
  // the system may have given to another object by then.
  handle_ = nullptr;
  return closed;
}

tl::unexpected<std::string> error_of(DWORD code) {
  return tl::unexpected(system_error_text(static_cast<int>(code)));
}

// Call it straight after the failing call, since a later system call may replace the thread's
// error code.
tl::unexpected<std::string> last_error() {
  return error_of(::GetLastError());
}

tl::unexpected<std::string> failure(std::string_view text) {
  return tl::unexpected(std::string(text));
}

tl::expected<std::wstring, std::string> to_wide(std::string_view text) {
  // MultiByteToWideChar reports a length of 0 as an error, so empty text is answered here.
  if (text.empty()) {
    return std::wstring();
  }
  if (text.size() > INT_MAX) {
    return error_of(ERROR_INVALID_PARAMETER);
  }
  const int length = static_cast<int>(text.size());
  // The first call only measures and checks the bytes; the second fills a buffer of exactly that
  // size. With an explicit length no closing NUL is counted: the two bytes of "é" give a
  // wide_length of 1.
  const int wide_length =
      ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
  if (wide_length == 0) {
    return last_error();
  }
  std::wstring wide(static_cast<std::size_t>(wide_length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, wide.data(),
                        wide_length);
  return wide;
}

std::string to_utf8(std::wstring_view text) {
  // The system call takes its length as an int, so text longer than that gives the empty string,
  // as a failed measurement does.
  if (text.empty() || text.size() > INT_MAX) {
    return std::string();
  }
  const int length = static_cast<int>(text.size());
  const int narrow_length =
      ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(std::max(narrow_length, 0)), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, narrow.data(), narrow_length, nullptr,
                        nullptr);
  return narrow;
}

tl::expected<std::wstring, std::string> wide_path(std::string_view path) {
  if (path.find('\0') != std::string_view::npos) {
    return failure(nul_in_path_text);
  }
  return to_wide(path);
}

namespace {

bool is_separator(wchar_t c) {
  return c == L'\\' || c == L'/';
}

bool has_drive(std::wstring_view path) {
  return path.size() >= 2 && path[1] == L':' &&
         ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
}

} // namespace

std::wstring folder_of(std::wstring_view path) {
  // The two characters of a drive are never cut off: "C:x" has no separator and gives "C:".
  const std::size_t start = has_drive(path) ? 2 : 0;
  const auto last = path.find_last_of(L"\\/");
  if (last == std::wstring_view::npos || last < start) {
    return std::wstring(path.substr(0, start));
  }
  // Separators that only repeat the one before them, and a separator that is the root, stay.
  std::size_t end = last;
  // Steps back over a run of separators, so "C:\a\\b" goes from end 5 to 4 and gives "C:\a". For
  // "C:\x" end equals start at 2, and one more character is kept to give "C:\".
  while (end > start && is_separator(path[end - 1])) {
    --end;
  }
  return std::wstring(path.substr(0, end == start ? start + 1 : end));
}

std::wstring join_name(std::wstring_view folder, std::wstring_view name) {
  std::wstring joined(folder);
  // Nothing is added after a bare drive, because "C:" and "x" must give the drive-relative "C:x";
  // "C:\x" would name the root instead.
  if (!joined.empty() && !is_separator(joined.back()) && joined.back() != L':') {
    joined += L'\\';
  }
  joined += name;
  return joined;
}

tl::expected<void, std::string> write_all(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    // WriteFile takes a 32-bit count, so longer content goes out in pieces of at most 1 GiB.
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1U << 30));
    DWORD written = 0;
    if (::WriteFile(file, bytes.data(), chunk, &written, nullptr) == 0) {
      return last_error();
    }
    // A call that succeeds without taking a byte would otherwise repeat this loop forever.
    if (written == 0) {
      return failure(short_write_text);
    }
    bytes.remove_prefix(written);
  }
  return {};
}

tl::expected<BY_HANDLE_FILE_INFORMATION, std::string> regular_file_info(HANDLE file) {
  // A device (NUL, CON, a serial port) or a pipe could wait for input or never end. A device
  // name such as NUL names the device in every folder.
  const DWORD type = ::GetFileType(file);
  if (type != FILE_TYPE_DISK) {
    // FILE_TYPE_UNKNOWN is the answer both for a failed call and for a type the system cannot
    // tell; only the error code separates them.
    if (type == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR) {
      return last_error();
    }
    return failure(not_regular_file_text);
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileInformationByHandle(file, &info) == 0) {
    return last_error();
  }
  // Tested before the folder attribute, since a junction carries both and should be reported as a
  // link.
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    return failure(symbolic_link_text);
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return failure(not_regular_file_text);
  }
  return info;
}

tl::expected<std::string, std::string> read_regular_file(HANDLE file, const read_limit& limit) {
  const auto info = regular_file_info(file);
  if (!info) {
    return tl::unexpected(info.error());
  }
  // The size comes in two 32-bit halves: a high part of 1 and a low part of 0 mean 4294967296
  // bytes. Testing it first refuses a large file before any memory is reserved for it.
  const unsigned long long size =
      (static_cast<unsigned long long>(info->nFileSizeHigh) << 32) | info->nFileSizeLow;
  if (size > limit.bytes) {
    return failure(limit.too_large_text);
  }
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(size));
  std::array<char, 65536> buffer{};
  // The file may grow while it is read: the limit holds for what is read, not what was stated.
  for (;;) {
    DWORD got = 0;
    if (::ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) == 0) {
      return last_error();
    }
    if (got == 0) {
      return bytes;
    }
    // Tested before the append, so the result never exceeds the limit; a file of exactly
    // limit.bytes is accepted.
    if (bytes.size() + got > limit.bytes) {
      return failure(limit.too_large_text);
    }
    bytes.append(buffer.data(), got);
  }
}

tl::expected<void, std::string> judge_folder(HANDLE folder, bool follow_links) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileInformationByHandle(folder, &info) == 0) {
    return last_error();
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
      (!follow_links && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)) {
    return error_of(ERROR_DIRECTORY);
  }
  return {};
}

tl::expected<handle_guard, std::string> open_folder_to_list(const std::wstring& path) {
  // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS. The same call also succeeds
  // on an ordinary file, which is why judge_folder follows.
  handle_guard handle(::CreateFileW(path.c_str(), FILE_LIST_DIRECTORY, share_all, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!handle.valid()) {
    return last_error();
  }
  if (auto judged = judge_folder(handle.get(), true); !judged) {
    return tl::unexpected(judged.error());
  }
  return handle;
}

} // namespace quillix::windows
