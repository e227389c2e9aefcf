#include "platform/work_folder.hpp"

#include "platform/handle.windows.hpp"

#include <thread>
#include <vector>

// The temporary folder on Windows lies in the user's profile, which only that user (and the
// system's administrators) may enter, so the folder needs no owner or permission checks of its
// own: it takes the permissions of the profile. Links are still refused, and the files in it are
// never reached through one, nor through a hard link: the folder view makes those here, and a
// write through one would change a file of the OpenTaxSolver folder.

namespace quillix {
namespace {

using windows::failure;
using windows::handle_guard;
using windows::last_error;

// The lock file that runs take turns on. Input names cannot start with a dot, so no input or
// results file can take its name.
constexpr std::wstring_view lock_name = L".quillix-lock";

file_result create_folder(const std::wstring& path) {
  if (::CreateDirectoryW(path.c_str(), nullptr) != 0 || ::GetLastError() == ERROR_ALREADY_EXISTS) {
    return {};
  }
  if (::GetLastError() != ERROR_PATH_NOT_FOUND) {
    return last_error();
  }
  const std::wstring parent = windows::folder_of(path);
  if (parent.empty() || parent == path) {
    return windows::error_of(ERROR_PATH_NOT_FOUND);
  }
  if (auto created = create_folder(parent); !created) {
    return created;
  }
  if (::CreateDirectoryW(path.c_str(), nullptr) == 0 && ::GetLastError() != ERROR_ALREADY_EXISTS) {
    return last_error();
  }
  return {};
}

// Why the open entry `entry`, opened without following a link, cannot be a file of the folder.
file_result judge_file(HANDLE entry) {
  const auto info = windows::regular_file_info(entry);
  if (!info) {
    return tl::unexpected(info.error());
  }
  if (info->nNumberOfLinks > 1) {
    return failure(hard_link_text);
  }
  return {};
}

// The entry at `path` itself, for `access`, never what a junction or link there points to.
handle_guard open_entry(const std::wstring& path, DWORD access) {
  return handle_guard(
      ::CreateFileW(path.c_str(), access, windows::share_all, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

// Removes every entry of the folder at `path` but `spared`, and the folders among them with all
// they hold; a junction or link is removed without what it points to.
file_result empty_folder(const std::wstring& path, std::wstring_view spared) {
  WIN32_FIND_DATAW found{};
  const std::wstring pattern = windows::join_name(path, L"*");
  HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    return ::GetLastError() == ERROR_FILE_NOT_FOUND ? file_result() : last_error();
  }
  std::vector<std::pair<std::wstring, DWORD>> entries;
  do {
    const std::wstring_view name(found.cFileName);
    if (name != L"." && name != L".." && name != spared) {
      entries.emplace_back(name, found.dwFileAttributes);
    }
  } while (::FindNextFileW(search, &found) != 0);
  const DWORD ended = ::GetLastError();
  ::FindClose(search);
  if (ended != ERROR_NO_MORE_FILES) {
    return windows::error_of(ended);
  }
  for (const auto& [name, attributes] : entries) {
    const std::wstring entry_path = windows::join_name(path, name);
    const bool plain_folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
                              (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
    if (plain_folder) {
      if (auto emptied = empty_folder(entry_path, L""); !emptied) {
        return emptied;
      }
    }
    const handle_guard entry = open_entry(entry_path, DELETE);
    if (!entry.valid()) {
      if (::GetLastError() == ERROR_FILE_NOT_FOUND) {
        continue;
      }
      return last_error();
    }
    FILE_DISPOSITION_INFO remove{TRUE};
    if (::SetFileInformationByHandle(entry.get(), FileDispositionInfo, &remove, sizeof remove) ==
        0) {
      return last_error();
    }
  }
  return {};
}

} // namespace

struct work_folder::state {
  std::wstring path;
  // Held open without delete sharing, so that the folder cannot be renamed or removed meanwhile.
  handle_guard folder;
  handle_guard lock;

  // The path of the file `name` in the folder.
  [[nodiscard]] tl::expected<std::wstring, std::string> file(std::string_view name) const {
    auto wide = windows::wide_path(name);
    if (!wide) {
      return wide;
    }
    return windows::join_name(path, *wide);
  }
};

work_folder::work_folder(std::unique_ptr<state> held) : state_(std::move(held)) {}
work_folder::work_folder(work_folder&&) noexcept = default;
work_folder& work_folder::operator=(work_folder&&) noexcept = default;
// Closing the lock file also lets go of the hold.
work_folder::~work_folder() = default;

tl::expected<work_folder, std::string> work_folder::open(const std::string& path) {
  auto wide = windows::wide_path(path);
  if (!wide) {
    return tl::unexpected(wide.error());
  }
  if (auto created = create_folder(*wide); !created) {
    return tl::unexpected(created.error());
  }
  handle_guard folder(::CreateFileW(
      wide->c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!folder.valid()) {
    return last_error();
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileInformationByHandle(folder.get(), &info) == 0) {
    return last_error();
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    return failure(symbolic_link_text);
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return failure("is not a directory");
  }
  auto held = std::make_unique<state>();
  held->path = std::move(*wide);
  held->folder = std::move(folder);
  return work_folder(std::move(held));
}

file_result work_folder::hold(std::chrono::milliseconds patience) {
  using clock = std::chrono::steady_clock;
  const auto give_up = clock::now() + patience;
  const std::wstring path = windows::join_name(state_->path, lock_name);
  // Without delete sharing, the lock file cannot be removed and made anew while it is held.
  const auto open_lock = [&] {
    return handle_guard(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                      FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  };
  handle_guard lock = open_lock();
  while (!lock.valid() && ::GetLastError() == ERROR_SHARING_VIOLATION) {
    if (clock::now() >= give_up) {
      return failure(folder_busy_text);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    lock = open_lock();
  }
  if (!lock.valid()) {
    return last_error();
  }
  if (auto judged = judge_file(lock.get()); !judged) {
    return judged;
  }
  // Every run of this program locks the file's first byte; the system lets go of the lock when
  // the process ends, however it ends.
  for (;;) {
    OVERLAPPED first_byte{};
    if (::LockFileEx(lock.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                     &first_byte) != 0) {
      break;
    }
    if (::GetLastError() != ERROR_LOCK_VIOLATION) {
      return last_error();
    }
    if (clock::now() >= give_up) {
      return failure(folder_busy_text);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  state_->lock = std::move(lock);
  return {};
}

file_result work_folder::clear() {
  return empty_folder(state_->path, lock_name);
}

std::optional<work_folder::file_id> work_folder::identify(std::string_view name) const {
  const auto path = state_->file(name);
  if (!path) {
    return std::nullopt;
  }
  const handle_guard file = open_entry(*path, FILE_READ_ATTRIBUTES);
  if (!file.valid()) {
    return std::nullopt;
  }
  const auto info = windows::regular_file_info(file.get());
  if (!info) {
    return std::nullopt;
  }
  return file_id{info->dwVolumeSerialNumber,
                 (std::uint64_t{info->nFileIndexHigh} << 32) | info->nFileIndexLow};
}

void work_folder::remove_if_same(std::string_view name, const file_id& id) {
  const auto path = state_->file(name);
  if (!path) {
    return;
  }
  // Judged and removed through one handle, so that nothing put there meanwhile goes instead.
  const handle_guard file = open_entry(*path, DELETE | FILE_READ_ATTRIBUTES);
  if (!file.valid()) {
    return;
  }
  const auto info = windows::regular_file_info(file.get());
  if (!info || file_id{info->dwVolumeSerialNumber,
                       (std::uint64_t{info->nFileIndexHigh} << 32) | info->nFileIndexLow} != id) {
    return;
  }
  FILE_DISPOSITION_INFO remove{TRUE};
  (void)::SetFileInformationByHandle(file.get(), FileDispositionInfo, &remove, sizeof remove);
}

file_result work_folder::write_file(std::string_view name, std::string_view bytes) {
  const auto path = state_->file(name);
  if (!path) {
    return tl::unexpected(path.error());
  }
  // Opened without following a link and without cutting it, so that a link or device found there
  // is left as it was.
  const handle_guard file(::CreateFileW(path->c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                        OPEN_ALWAYS, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file.valid()) {
    return last_error();
  }
  if (auto judged = judge_file(file.get()); !judged) {
    return judged;
  }
  if (auto written = windows::write_all(file.get(), bytes); !written) {
    return written;
  }
  if (::SetEndOfFile(file.get()) == 0) {
    return last_error();
  }
  return {};
}

file_result work_folder::remove_file(std::string_view name) {
  const auto path = state_->file(name);
  if (!path) {
    return tl::unexpected(path.error());
  }
  if (::DeleteFileW(path->c_str()) == 0 && ::GetLastError() != ERROR_FILE_NOT_FOUND) {
    return last_error();
  }
  return {};
}

tl::expected<std::optional<std::string>, std::string>
work_folder::read_file(std::string_view name) const {
  const auto path = state_->file(name);
  if (!path) {
    return tl::unexpected(path.error());
  }
  const handle_guard file(::CreateFileW(path->c_str(), GENERIC_READ, windows::share_all, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file.valid()) {
    if (::GetLastError() == ERROR_FILE_NOT_FOUND) {
      return std::optional<std::string>();
    }
    return last_error();
  }
  if (auto judged = judge_file(file.get()); !judged) {
    return tl::unexpected(judged.error());
  }
  auto bytes = windows::read_regular_file(file.get());
  if (!bytes) {
    return tl::unexpected(bytes.error());
  }
  return std::optional<std::string>(std::move(*bytes));
}

} // namespace quillix
