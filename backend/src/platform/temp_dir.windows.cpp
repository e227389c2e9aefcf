#include "platform/temp_dir.hpp"

#include "platform/handle.windows.hpp"

#include <random>
#include <vector>

namespace quillix {
namespace {

using temp_path_function = DWORD(WINAPI*)(DWORD, LPWSTR);

// GetTempPath2W where the system has it (Windows 11 and recent Windows 10), else GetTempPathW.
// The first gives processes running as SYSTEM a folder of their own; for a user both read TMP,
// then TEMP, then the user's profile folder.
temp_path_function temp_path_reader() {
  if (const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll")) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): GetProcAddress's contract.
    if (const auto found = reinterpret_cast<temp_path_function>(
            reinterpret_cast<void*>(::GetProcAddress(kernel, "GetTempPath2W")))) {
      return found;
    }
  }
  return &::GetTempPathW;
}

} // namespace

std::string temp_dir() {
  const auto read = temp_path_reader();
  std::vector<wchar_t> buffer(MAX_PATH + 1);
  for (;;) {
    const DWORD length = read(static_cast<DWORD>(buffer.size()), buffer.data());
    if (length == 0) {
      // Only a broken environment gets here; the current folder still serves.
      return ".";
    }
    if (length < buffer.size()) {
      return windows::to_utf8(std::wstring_view(buffer.data(), length));
    }
    buffer.resize(length + 1);
  }
}

own_folder_place own_folder_in_temp(const std::string& name) {
  // The temporary folder lies in the user's profile, which others cannot enter.
  return {temp_dir(), name};
}

tl::expected<std::string, std::string> fresh_folder_in_temp(const std::string& name) {
  static constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
  const std::string base = temp_dir();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string path = base + (base.back() == '\\' ? "" : "\\") + name + "-";
    for (int i = 0; i < 6; ++i) {
      path += letters[pick(random)];
    }
    const auto wide = windows::wide_path(path);
    if (!wide) {
      return tl::unexpected(wide.error());
    }
    // The folder takes the permissions of the user's own temporary folder.
    if (::CreateDirectoryW(wide->c_str(), nullptr) != 0) {
      return path;
    }
    if (::GetLastError() != ERROR_ALREADY_EXISTS) {
      return windows::last_error();
    }
  }
  return windows::error_of(ERROR_ALREADY_EXISTS);
}

tl::expected<void, std::string> remove_empty_folder(const std::string& path) {
  const auto wide = windows::wide_path(path);
  if (!wide) {
    return tl::unexpected(wide.error());
  }
  if (::RemoveDirectoryW(wide->c_str()) == 0) {
    return windows::last_error();
  }
  return {};
}

} // namespace quillix
