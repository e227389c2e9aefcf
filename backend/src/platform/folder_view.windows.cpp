#include "platform/folder_view.hpp"

#include "platform/handle.windows.hpp"
#include "platform/junction.windows.hpp"

#include <string_view>
#include <vector>

// A folder is shown through a junction and a file through a hard link: neither takes a privilege,
// where a symbolic link takes Developer Mode or an administrator. A hard link is the file itself
// under a second name, so a solver reads (and could write) the OpenTaxSolver folder's file through
// it as through a symbolic link; removing that name never removes the content, which keeps its
// first name.
//
// An entry that cannot be shown so is left out, and the run goes on without it as runs did before
// views: a folder where the file system makes no junctions (Wine makes none, FAT neither) or that
// lies on a network path, which a junction cannot show; a file on another volume than the work
// folder, on a file system without hard links, or whose attributes this user may not change (the
// system asks that of a hard link); and a read-only file, whose second name could not be removed
// without changing the attributes that all its names share.
//
// Nothing else makes links or folders in the private work folder, so what the view of a killed run
// left is known by its kind: a junction (or other link), a file with more than one name, and an
// empty folder, a junction whose making was cut short.

namespace quillix {
namespace {

using windows::error_of;
using windows::handle_guard;
using windows::last_error;

// The entry at `path` itself, never what a junction or link there points to.
handle_guard open_entry(const std::wstring& path, DWORD access) {
  return handle_guard(
      ::CreateFileW(path.c_str(), access, windows::share_all, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

// Removes the open entry `entry` once its last handle closes: a folder only when it is empty, a
// junction without what it shows, a hard link without the file's other names.
bool remove_open(HANDLE entry) {
  FILE_DISPOSITION_INFO remove{TRUE};
  return ::SetFileInformationByHandle(entry, FileDispositionInfo, &remove, sizeof remove) != 0;
}

// `path` made absolute against the current folder.
tl::expected<std::wstring, std::string> full_path(const std::wstring& path) {
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) {
      return last_error();
    }
    if (length < full.size()) {
      full.resize(length);
      return full;
    }
    full.resize(length);
  }
}

// Removes from the open folder `folder` at `path` what the view of a killed run left there.
tl::expected<void, std::string> remove_left_entries(HANDLE folder, const std::wstring& path) {
  return windows::each_entry(
      folder,
      [&](std::wstring_view name,
          const FILE_FULL_DIR_INFO& found) -> tl::expected<void, std::string> {
        const DWORD attributes = found.FileAttributes;
        const std::wstring entry_path = windows::join_name(path, name);
        const bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        const bool plain_folder = !link && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (!link && !plain_folder) {
          // Asking for attributes alone passes the sharing of any holder, the lock file's too.
          const handle_guard file = open_entry(entry_path, FILE_READ_ATTRIBUTES);
          BY_HANDLE_FILE_INFORMATION info{};
          if (!file.valid() || ::GetFileInformationByHandle(file.get(), &info) == 0) {
            return ::GetLastError() == ERROR_FILE_NOT_FOUND ? tl::expected<void, std::string>()
                                                            : last_error();
          }
          if (info.nNumberOfLinks < 2) {
            return {};
          }
        }
        const handle_guard entry = open_entry(entry_path, DELETE);
        if (!entry.valid()) {
          return ::GetLastError() == ERROR_FILE_NOT_FOUND ? tl::expected<void, std::string>()
                                                          : last_error();
        }
        if (!remove_open(entry.get()) &&
            !(plain_folder && ::GetLastError() == ERROR_DIR_NOT_EMPTY)) {
          return last_error();
        }
        return {};
      });
}

// The codes by which a hard link to a file cannot be made while the file stays where it is.
bool cannot_hard_link(DWORD code) {
  return windows::unsupported_by_file_system(code) || code == ERROR_NOT_SAME_DEVICE ||
         code == ERROR_ACCESS_DENIED || code == ERROR_TOO_MANY_LINKS;
}

} // namespace

tl::expected<std::vector<std::string>, std::string> folder_entries(const std::string& folder) {
  const auto path = windows::wide_path(folder);
  if (!path) {
    return tl::unexpected(path.error());
  }
  const auto handle = windows::open_folder_to_list(*path);
  if (!handle) {
    return tl::unexpected(handle.error());
  }
  std::vector<std::string> names;
  const auto walked = windows::each_entry(
      handle->get(),
      [&](std::wstring_view name, const FILE_FULL_DIR_INFO&) -> tl::expected<void, std::string> {
        names.push_back(windows::to_utf8(name));
        return {};
      });
  if (!walked) {
    return tl::unexpected(walked.error());
  }
  return names;
}

bool same_entry_name(std::string_view a, std::string_view b) {
  const auto wide_a = windows::to_wide(a);
  const auto wide_b = windows::to_wide(b);
  if (!wide_a || !wide_b) {
    return a == b;
  }
  // Ordinal with the system's own upper-case table, as NTFS compares names.
  return ::CompareStringOrdinal(wide_a->data(), static_cast<int>(wide_a->size()), wide_b->data(),
                                static_cast<int>(wide_b->size()), TRUE) == CSTR_EQUAL;
}

struct folder_view::state {
  struct shown_entry {
    std::wstring path;
    bool junction = false;
    // The file's identity, for a hard link.
    DWORD volume = 0;
    ULONGLONG index = 0;
  };

  // Held without delete sharing, so that the folder cannot be renamed or removed meanwhile.
  handle_guard folder;
  std::vector<shown_entry> shown;
  std::vector<std::string> linked;

  // True while the open entry `entry` is still what the view made at `shown`: a solver may have
  // put something else in its place.
  static bool still_shown(const shown_entry& shown, HANDLE entry) {
    if (shown.junction) {
      FILE_ATTRIBUTE_TAG_INFO tag{};
      return ::GetFileInformationByHandleEx(entry, FileAttributeTagInfo, &tag, sizeof tag) != 0 &&
             (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
             tag.ReparseTag == IO_REPARSE_TAG_MOUNT_POINT;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    return ::GetFileInformationByHandle(entry, &info) != 0 &&
           info.dwVolumeSerialNumber == shown.volume &&
           ((ULONGLONG{info.nFileIndexHigh} << 32) | info.nFileIndexLow) == shown.index;
  }
};

folder_view::folder_view(std::unique_ptr<state> held) : state_(std::move(held)) {}
folder_view::folder_view(folder_view&&) noexcept = default;
folder_view& folder_view::operator=(folder_view&&) noexcept = default;

folder_view::~folder_view() {
  if (!state_) {
    return;
  }
  // What cannot be removed now goes with the next view.
  for (const state::shown_entry& shown : state_->shown) {
    const handle_guard entry = open_entry(shown.path, DELETE | FILE_READ_ATTRIBUTES);
    if (entry.valid() && state::still_shown(shown, entry.get())) {
      (void)remove_open(entry.get());
    }
  }
}

const std::vector<std::string>& folder_view::linked() const {
  return state_->linked;
}

tl::expected<folder_view, std::string> folder_view::show(const std::string& folder,
                                                         const std::string& source,
                                                         const std::vector<std::string>& names) {
  const auto folder_path = windows::wide_path(folder);
  if (!folder_path) {
    return tl::unexpected(folder_path.error());
  }
  const auto source_path = windows::wide_path(source);
  if (!source_path) {
    return tl::unexpected(source_path.error());
  }
  // A junction is resolved wherever the solver runs: its target must not depend on our folder.
  const auto target_folder = full_path(*source_path);
  if (!target_folder) {
    return tl::unexpected(target_folder.error());
  }
  auto held = std::make_unique<state>();
  held->folder = handle_guard(::CreateFileW(
      folder_path->c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!held->folder.valid()) {
    return last_error();
  }
  if (auto judged = windows::judge_folder(held->folder.get(), false); !judged) {
    return tl::unexpected(judged.error());
  }
  if (auto cleared = remove_left_entries(held->folder.get(), *folder_path); !cleared) {
    return tl::unexpected(cleared.error());
  }
  folder_view view(std::move(held));
  for (const std::string& name : names) {
    // A colon would name a stream of a file rather than an entry.
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string_view("/\\:\0", 4)) != std::string::npos) {
      continue;
    }
    const auto wide_name = windows::to_wide(name);
    if (!wide_name) {
      return tl::unexpected(wide_name.error());
    }
    const std::wstring link = windows::join_name(*folder_path, *wide_name);
    if (::GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES) {
      continue;
    }
    if (::GetLastError() != ERROR_FILE_NOT_FOUND) {
      return last_error();
    }
    const std::wstring target = windows::join_name(*target_folder, *wide_name);
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      // Gone since the folder was listed.
      if (::GetLastError() == ERROR_FILE_NOT_FOUND || ::GetLastError() == ERROR_PATH_NOT_FOUND) {
        continue;
      }
      return last_error();
    }
    state::shown_entry shown{.path = link};
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      const DWORD made = windows::make_junction(link, target);
      if (made != NO_ERROR) {
        if (windows::unsupported_by_file_system(made)) {
          continue;
        }
        return error_of(made);
      }
      shown.junction = true;
    } else {
      if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        continue;
      }
      if (::CreateHardLinkW(link.c_str(), target.c_str(), nullptr) == 0) {
        if (cannot_hard_link(::GetLastError())) {
          continue;
        }
        return last_error();
      }
      // The link is known by its file's identity when the view removes it.
      const handle_guard made = open_entry(link, FILE_READ_ATTRIBUTES);
      BY_HANDLE_FILE_INFORMATION info{};
      if (!made.valid() || ::GetFileInformationByHandle(made.get(), &info) == 0) {
        auto failed = last_error();
        ::DeleteFileW(link.c_str());
        return failed;
      }
      shown.volume = info.dwVolumeSerialNumber;
      shown.index = (ULONGLONG{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    }
    view.state_->shown.push_back(std::move(shown));
    view.state_->linked.push_back(name);
  }
  return view;
}

} // namespace quillix
