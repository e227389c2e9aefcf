#include "platform/temp_dir.hpp"

#include "platform/handle.windows.hpp"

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

} // namespace quillix
