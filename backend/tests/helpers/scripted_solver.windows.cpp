/*
 * Gives the scripted solver its Windows answers through wide-character calls, and turns paths and
 * arguments into UTF-8 before they go back to main. The program's own path and the start of the
 * holder both rest on module_path. The holder is a second run of this same program, which main
 * knows by its single argument and lets sleep for a minute.
 */
#include "scripted_solver.hpp"

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <io.h>
#include <windows.h>
// Needs windows.h before it.
#include <shellapi.h>

namespace scripted {
namespace {

std::string utf8(const std::wstring& wide) {
  const std::u8string text = std::filesystem::path(wide).u8string();
  return {text.begin(), text.end()};
}

std::wstring module_path() {
  std::wstring path(32768, L'\0');
  // The call returns the length without the closing null, and the resize cuts the buffer to it; a
  // failed call returns 0 and leaves an empty path.
  path.resize(::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return path;
}

} // namespace

void prepare_streams() {
  // Text mode would write each line break as CR LF.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

// The C runtime's narrow arguments are in the ANSI code page; the command line itself is UTF-16.
std::vector<std::string> arguments(int /*argc*/, char** /*argv*/) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) {
    texts.push_back(utf8(wide[i]));
  }
  ::LocalFree(wide);
  return texts;
}

std::string current_folder() {
  std::wstring folder(32768, L'\0');
  folder.resize(::GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
  return utf8(folder);
}

std::string own_path() {
  return utf8(module_path());
}

long long process_id() {
  return ::GetCurrentProcessId();
}

void hang() {
  for (;;) {
    ::Sleep(INFINITE);
  }
}

long long start_holder() {
  const std::wstring program = module_path();
  // The quotes keep a path with blanks in one piece, so the holder counts exactly two arguments.
  // The second must match holder_argument. CreateProcessW may write into this text, hence the
  // mutable string.
  std::wstring command_line = L"\"" + program + L"\" --hold";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION started{};
  // TRUE lets the holder inherit the handles set above. Closing the two returned handles does not
  // end it.
  if (::CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                       nullptr, &startup, &started) == 0) {
    return 0;
  }
  ::CloseHandle(started.hThread);
  ::CloseHandle(started.hProcess);
  return started.dwProcessId;
}

bool system_verb(const std::string& verb, const std::string& rest) {
  if (verb == "hard-link") {
    // The first blank ends TARGET, so only NAME may hold blanks: "a b c" makes "b c" a link to
    // "a".
    const auto blank = rest.find(' ');
    const auto path = [](const std::string& text) {
      return std::filesystem::path(std::u8string(text.begin(), text.end()));
    };
    std::error_code error;
    std::filesystem::create_hard_link(path(rest.substr(0, blank)), path(rest.substr(blank + 1)),
                                      error);
    std::printf("hard link %s\n", error ? "failed" : "made");
    return true;
  }
  if (verb != "semaphore") {
    return false;
  }
  // NOLINTNEXTLINE(performance-no-int-to-ptr): a handle value handed over as a number.
  const auto handle = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(std::stoull(rest)));
  std::printf("semaphore %s %s\n", rest.c_str(),
              ::ReleaseSemaphore(handle, 1, nullptr) != 0 ? "released" : "not open");
  return true;
}

} // namespace scripted
