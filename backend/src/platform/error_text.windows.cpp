#include "platform/error_text.hpp"

#include "platform/handle.windows.hpp"

#include <cwctype>

namespace quillix {
namespace {

// The system's message for `code` in the user's language; its texts end in a line break.
std::wstring system_message(DWORD code) {
  wchar_t* message = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  if (length == 0 || message == nullptr) {
    return L"Unknown error";
  }
  std::wstring text(message, length);
  ::LocalFree(message);
  while (!text.empty() && std::iswspace(static_cast<wint_t>(text.back())) != 0) {
    text.pop_back();
  }
  return text;
}

} // namespace

std::string system_error_text(int code) {
  // Windows error codes are unsigned; the text shows the number the system uses.
  const auto system_code = static_cast<DWORD>(code);
  return windows::to_utf8(system_message(system_code)) + " (os error " +
         std::to_string(system_code) + ")";
}

std::string last_error_text() {
  return system_error_text(static_cast<int>(::GetLastError()));
}

} // namespace quillix
