#include "platform/files.hpp"

#include "platform/handle.windows.hpp"

#include <aclapi.h>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace quillix {
namespace {

using windows::handle_guard;
using windows::last_error;
using windows::share_all;

// What a replacement takes over from the file it replaces. Read-only is not among them: such a
// file is refused before it is replaced.
constexpr DWORD carried_attributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                     FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// True when the link `path` itself (not what it leads to) is owned by this user, or by the owner
// that this user's new files get (an elevated administrator's are the Administrators group's).
bool link_is_own(const std::wstring& path) {
  const handle_guard link(
      ::CreateFileW(path.c_str(), READ_CONTROL, share_all, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!link.valid() ||
      ::GetSecurityInfo(link.get(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                        nullptr, nullptr, &descriptor) != ERROR_SUCCESS) {
    return false;
  }
  HANDLE raw_token = nullptr;
  bool own = false;
  if (::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &raw_token) != 0) {
    const handle_guard token(raw_token);
    for (const TOKEN_INFORMATION_CLASS kind : {TokenUser, TokenOwner}) {
      DWORD size = 0;
      (void)::GetTokenInformation(token.get(), kind, nullptr, 0, &size);
      std::vector<unsigned char> buffer(size);
      if (size == 0 || ::GetTokenInformation(token.get(), kind, buffer.data(), size, &size) == 0) {
        continue;
      }
      // NOLINTBEGIN(cppcoreguidelines-pro-type-reinterpret-cast): GetTokenInformation's contract.
      PSID sid = kind == TokenUser ? reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid
                                   : reinterpret_cast<TOKEN_OWNER*>(buffer.data())->Owner;
      // NOLINTEND(cppcoreguidelines-pro-type-reinterpret-cast)
      own = own || ::EqualSid(sid, owner) != 0;
    }
  }
  ::LocalFree(descriptor);
  return own;
}

// The file that the symbolic link or junction `path` finally leads to, so that the link keeps
// pointing where it did.
tl::expected<std::wstring, std::string> final_target(const std::wstring& path) {
  const handle_guard file(::CreateFileW(path.c_str(), 0, share_all, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.valid()) {
    return last_error();
  }
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length =
        ::GetFinalPathNameByHandleW(file.get(), buffer.data(), static_cast<DWORD>(buffer.size()),
                                    FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) {
      return last_error();
    }
    if (length < buffer.size()) {
      return std::wstring(buffer.data(), length);
    }
    buffer.resize(length + 1);
  }
}

constexpr std::wstring_view temp_prefix = L".quillix-";
constexpr std::wstring_view temp_letters = L"abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t temp_letter_count = 8;

// How old a temporary file of a save must be before a later save takes it for one left behind: a
// save holds its own unshared while it writes, but closes it just before it moves it into place.
constexpr ULONGLONG stale_temp_intervals = 60ULL * 10'000'000ULL;

// Removes from `folder` the temporary files of earlier saves that were ended before they moved
// them into place: files with a name that create_temp_file gives, not links, that have stood for
// a while. One that a save still has open cannot be removed.
void remove_stale_temps(const std::wstring& folder) {
  WIN32_FIND_DATAW found{};
  const std::wstring pattern = windows::join_name(folder, std::wstring(temp_prefix) + L"*");
  const HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    return;
  }
  FILETIME now_time{};
  ::GetSystemTimeAsFileTime(&now_time);
  const auto ticks = [](const FILETIME& time) {
    return (ULONGLONG{time.dwHighDateTime} << 32) | time.dwLowDateTime;
  };
  const ULONGLONG now = ticks(now_time);
  do {
    const std::wstring_view name(found.cFileName);
    const bool ours =
        name.size() == temp_prefix.size() + temp_letter_count &&
        name.find_first_not_of(temp_letters, temp_prefix.size()) == std::wstring_view::npos;
    const bool plain =
        (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
    if (ours && plain && ticks(found.ftLastWriteTime) + stale_temp_intervals < now) {
      (void)::DeleteFileW(windows::join_name(folder, name).c_str());
    }
  } while (::FindNextFileW(search, &found) != 0);
  ::FindClose(search);
}

// A new file with a short unused name in `folder`, open for writing and shared with no one. The
// name stays short for targets near the system's path length limit. Temporary files that earlier
// saves left behind there are removed first.
struct temp_file {
  handle_guard file;
  std::wstring path;
};
tl::expected<temp_file, std::string> create_temp_file(const std::wstring& folder,
                                                      DWORD attributes) {
  remove_stale_temps(folder);
  static constexpr std::wstring_view letters = temp_letters;
  std::random_device random;
  std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
  constexpr int attempts = 100;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    std::wstring name(temp_prefix);
    for (std::size_t i = 0; i < temp_letter_count; ++i) {
      name += letters[pick(random)];
    }
    std::wstring path = windows::join_name(folder, name);
    handle_guard file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.valid()) {
      return temp_file{std::move(file), std::move(path)};
    }
    if (::GetLastError() != ERROR_FILE_EXISTS) {
      return last_error();
    }
  }
  return windows::error_of(ERROR_FILE_EXISTS);
}

// Writes `bytes` to a temporary file beside `target` with the given attributes, flushes it and
// moves it over `target` in one step that answers once the move is on the disk. The file at
// `target` is the old one or the new one at every moment; a failure removes the temporary file.
file_result write_through_temp(const std::wstring& target, std::string_view bytes,
                               DWORD attributes) {
  auto temp = create_temp_file(windows::folder_of(target), attributes);
  if (!temp) {
    return tl::unexpected(temp.error());
  }
  const auto discard = [&](tl::unexpected<std::string> error) {
    temp->file.close();
    ::DeleteFileW(temp->path.c_str());
    return error;
  };
  if (auto written = windows::write_all(temp->file.get(), bytes); !written) {
    return discard(tl::unexpected(written.error()));
  }
  // The content must be on the disk before the name points at it, or a power cut right after
  // the move can leave an empty file.
  if (::FlushFileBuffers(temp->file.get()) == 0) {
    return discard(last_error());
  }
  if (!temp->file.close()) {
    return discard(last_error());
  }
  if (::MoveFileExW(temp->path.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    return discard(last_error());
  }
  return {};
}

} // namespace

bool path_exists(const std::string& path) {
  const auto wide = windows::wide_path(path);
  if (!wide) {
    return false;
  }
  // Opening for no access follows links and needs no permission to read the file.
  const handle_guard file(::CreateFileW(wide->c_str(), 0, share_all, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (file.valid()) {
    return true;
  }
  // A file that another program holds without sharing it still exists.
  return ::GetLastError() == ERROR_SHARING_VIOLATION &&
         ::GetFileAttributesW(wide->c_str()) != INVALID_FILE_ATTRIBUTES;
}

tl::expected<std::string, std::string> read_file_bytes(const std::string& path,
                                                       const read_limit& limit) {
  const auto wide = windows::wide_path(path);
  if (!wide) {
    return tl::unexpected(wide.error());
  }
  const handle_guard file(::CreateFileW(wide->c_str(), GENERIC_READ, share_all, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) {
    return last_error();
  }
  return windows::read_regular_file(file.get(), limit);
}

bool is_symbolic_link(const std::string& path) {
  const auto wide = windows::wide_path(path);
  if (!wide) {
    return false;
  }
  const DWORD attributes = ::GetFileAttributesW(wide->c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool same_file(const std::string& a, const std::string& b) {
  const auto identity = [](const std::string& path) -> std::optional<std::pair<DWORD, ULONGLONG>> {
    const auto wide = windows::wide_path(path);
    if (!wide) {
      return std::nullopt;
    }
    const handle_guard file(::CreateFileW(wide->c_str(), 0, share_all, nullptr, OPEN_EXISTING,
                                          FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file.valid() || ::GetFileInformationByHandle(file.get(), &info) == 0) {
      return std::nullopt;
    }
    return std::pair(info.dwVolumeSerialNumber,
                     (ULONGLONG{info.nFileIndexHigh} << 32) | info.nFileIndexLow);
  };
  const auto first = identity(a);
  return first && first == identity(b);
}

tl::expected<unsigned, std::string> permission_bits(const std::string& path) {
  const auto wide = windows::wide_path(path);
  if (!wide) {
    return tl::unexpected(wide.error());
  }
  const handle_guard file(::CreateFileW(wide->c_str(), 0, share_all, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.valid()) {
    return last_error();
  }
  return 0U;
}

file_result write_new_file(const std::string& path, std::string_view bytes,
                           const std::string& /*model*/) {
  const auto wide = windows::wide_path(path);
  if (!wide) {
    return tl::unexpected(wide.error());
  }
  if (is_symbolic_link(path)) {
    return windows::failure(symbolic_link_text);
  }
  // A move replaces a link put there meanwhile; it never writes through one.
  return write_through_temp(*wide, bytes, 0);
}

file_result write_private_file(const std::string& path, std::string_view bytes) {
  // The user's own folder passes on permissions that are the user's alone.
  return write_new_file(path, bytes, path);
}

file_result replace_file_bytes(const std::string& path, std::string_view bytes) {
  const auto wide = windows::wide_path(path);
  if (!wide) {
    return tl::unexpected(wide.error());
  }
  std::wstring target = *wide;
  const DWORD seen = ::GetFileAttributesW(target.c_str());
  if (seen != INVALID_FILE_ATTRIBUTES && (seen & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    // Another user's link in a folder that others may write would make this user's save replace
    // whatever file it names.
    if (!link_is_own(target)) {
      return windows::failure(path + " " + std::string(foreign_link_text));
    }
    auto final = final_target(target);
    if (!final) {
      return tl::unexpected(final.error());
    }
    target = std::move(*final);
  }
  // Refuse, as opening it would, a file that this user may not write (read-only, a folder), and
  // anything that is not a file on a disk.
  handle_guard existing(::CreateFileW(target.c_str(), GENERIC_WRITE, share_all, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD attributes = 0;
  if (!existing.valid()) {
    if (::GetLastError() != ERROR_FILE_NOT_FOUND) {
      return last_error();
    }
  } else {
    const auto info = windows::regular_file_info(existing.get());
    if (!info) {
      return tl::unexpected(info.error());
    }
    // Windows refuses to open a read-only file for writing; the attribute is looked at here as
    // well, for file systems that do not enforce it.
    if ((info->dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
      return windows::error_of(ERROR_ACCESS_DENIED);
    }
    attributes = info->dwFileAttributes & carried_attributes;
    existing.close();
  }
  return write_through_temp(target, bytes, attributes);
}

tl::expected<std::string, std::string> absolute_path(const std::string& path) {
  const auto wide = windows::wide_path(path);
  if (!wide) {
    return tl::unexpected(wide.error());
  }
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetFullPathNameW(wide->c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) {
      return last_error();
    }
    if (length < full.size()) {
      full.resize(length);
      return windows::to_utf8(full);
    }
    full.resize(length);
  }
}

} // namespace quillix
