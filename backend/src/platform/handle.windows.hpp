#pragma once

// Handle and text helpers shared by the Windows implementations of the platform interface; not
// part of the platform interface.

#include "platform/files.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>
#include <windows.h>

namespace quillix::windows {

// Closes a handle when it goes out of scope.
class handle_guard {
public:
  handle_guard() = default;
  explicit handle_guard(HANDLE handle) : handle_(handle) {}
  handle_guard(const handle_guard&) = delete;
  handle_guard& operator=(const handle_guard&) = delete;
  handle_guard(handle_guard&& other) noexcept : handle_(other.release()) {}
  handle_guard& operator=(handle_guard&& other) noexcept;
  ~handle_guard();
  [[nodiscard]] HANDLE get() const { return handle_; }
  // False for the two values that the system uses for "no handle".
  [[nodiscard]] bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  [[nodiscard]] HANDLE release();
  // Closes now and reports the outcome, with the error in GetLastError.
  bool close();

private:
  HANDLE handle_ = nullptr;
};

// The system error text of `code` as a failed result.
tl::unexpected<std::string> error_of(DWORD code);

// The system error text of GetLastError as a failed result.
tl::unexpected<std::string> last_error();

// A fixed failure text as a failed result.
tl::unexpected<std::string> failure(std::string_view text);

// UTF-8 text as the UTF-16 text that the system's wide functions take; fails with the system error
// text for bytes that are not UTF-8.
tl::expected<std::wstring, std::string> to_wide(std::string_view text);

// UTF-16 text from the system as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string to_utf8(std::wstring_view text);

// A path for the system's wide functions: refused when it holds a NUL, which would cut the name
// the system sees.
tl::expected<std::wstring, std::string> wide_path(std::string_view path);

// The folder part of `path`, read with the Windows path grammar: the root stays ("C:\", "\"), a
// drive-relative name gives its drive ("C:"), and a bare name gives the empty text.
std::wstring folder_of(std::wstring_view path);

// `name` placed in `folder`, with a backslash between them where one is needed.
std::wstring join_name(std::wstring_view folder, std::wstring_view name);

// Writes all of `bytes` into the file `file` from its current position.
tl::expected<void, std::string> write_all(HANDLE file, std::string_view bytes);

// Other programs may read, write, rename and delete a file while a command has it open.
inline constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// What the system knows of the open file `file`; refused when it is not a file on a disk (a
// device, a pipe or a console), when it is a folder, and when it is a link (which only a file
// opened without following links can be).
tl::expected<BY_HANDLE_FILE_INFORMATION, std::string> regular_file_info(HANDLE file);

// Reads the whole content of the open file `file` from its current position: a file on a disk
// only (no device, pipe or console), and none larger than `limit.bytes`.
tl::expected<std::string, std::string> read_regular_file(HANDLE file,
                                                         const read_limit& limit = text_read_limit);

// Refuses, with the system's text for ERROR_DIRECTORY, the open entry `folder` unless it is a
// folder; a junction or link to one only when `follow_links`.
tl::expected<void, std::string> judge_folder(HANDLE folder, bool follow_links);

// The folder at `path` opened for listing its entries, a junction or link to one followed; refused
// with the system's text when it cannot be opened or is no folder.
tl::expected<handle_guard, std::string> open_folder_to_list(const std::wstring& path);

// Walks the entries of the open folder `folder` from its start, passing each name but "." and ".."
// with what the folder holds of it to `visit`; stops at the first failure that `visit` reports.
template <class Visit> tl::expected<void, std::string> each_entry(HANDLE folder, Visit&& visit) {
  // Room for some hundreds of entries a call, aligned as the entries are.
  std::vector<std::uint64_t> buffer(8192);
  const auto size = static_cast<DWORD>(buffer.size() * sizeof(std::uint64_t));
  FILE_INFO_BY_HANDLE_CLASS kind = FileFullDirectoryRestartInfo;
  for (;;) {
    if (::GetFileInformationByHandleEx(folder, kind, buffer.data(), size) == 0) {
      if (::GetLastError() == ERROR_NO_MORE_FILES) {
        return {};
      }
      return last_error();
    }
    kind = FileFullDirectoryInfo;
    const auto* bytes = reinterpret_cast<const unsigned char*>(buffer.data());
    for (std::size_t offset = 0;;) {
      const auto* entry = reinterpret_cast<const FILE_FULL_DIR_INFO*>(bytes + offset);
      const std::wstring_view name(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
      if (name != L"." && name != L"..") {
        if (auto outcome = visit(name, *entry); !outcome) {
          return outcome;
        }
      }
      if (entry->NextEntryOffset == 0) {
        break;
      }
      offset += entry->NextEntryOffset;
    }
  }
}

} // namespace quillix::windows
