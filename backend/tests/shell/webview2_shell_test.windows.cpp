/*
 * Checks the errors for a library that cannot be loaded or is not the loader, and the dialog shown
 * when the runtime is absent. For the dialog, a hook on the test's thread records the message box
 * and presses OK, which lets the blocking run_shell return. The recorded text is then compared
 * with the expected one.
 */
#include "platform/program_folder.hpp"
#include "shell/shell.hpp"
#include "shell/webview2_loader.windows.hpp"
#include "shell/webview2_protocol.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace quillix::shell {
namespace {

// What the message box that the shell showed said; the hook presses its OK button.
struct SeenBox {
  std::wstring title;
  std::wstring text;
  int shown = 0;
};
// A hook procedure gets no pointer of the caller's, so the record has to be global.
SeenBox seen;

LRESULT CALLBACK watch_boxes(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HCBT_ACTIVATE) {
    auto* box = reinterpret_cast<HWND>(wparam);
    wchar_t class_name[16] = {};
    ::GetClassNameW(box, class_name, 16);
    // This is the window class of standard dialogs; other windows activated on the thread are
    // passed over.
    if (std::wstring(class_name) == L"#32770") {
      wchar_t text[1024] = {};
      ::GetDlgItemTextW(box, 0xFFFF, text, 1024); // a message box's text has this id
      wchar_t title[64] = {};
      ::GetWindowTextW(box, title, 64);
      // The press is posted, not sent, so the box handles it in its own message loop once
      // activation is over.
      seen = {title, text, seen.shown + 1};
      ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
  }
  return ::CallNextHookEx(nullptr, code, wparam, lparam);
}

bool runtime_installed() {
  const auto loader = load_webview2(*program_folder() / L"WebView2Loader.dll");
  return loader && installed_runtime_version(*loader).has_value();
}

TEST(webview2_loader, names_the_library_it_cannot_load) {
  const auto loader = load_webview2(L"C:\\no such folder\\WebView2Loader.dll");
  ASSERT_FALSE(loader);
  // `rfind` with position 0 tests for a prefix; the system's reason after it may vary.
  EXPECT_EQ(loader.error().rfind("cannot load C:\\no such folder\\WebView2Loader.dll: ", 0), 0U)
      << loader.error();
}

TEST(webview2_loader, refuses_a_library_that_is_not_the_loader) {
  const auto loader = load_webview2(L"kernel32.dll");
  ASSERT_FALSE(loader);
  EXPECT_EQ(loader.error(), "kernel32.dll is not a WebView2 loader");
}

TEST(webview2_shell, without_the_runtime_says_so_in_a_dialog_and_fails) {
  if (std::getenv("DISPLAY") == nullptr) {
    GTEST_SKIP() << "needs an X display for Wine to show the dialog on";
  }
  if (runtime_installed()) {
    GTEST_SKIP() << "a WebView2 Runtime is installed here";
  }
  // The hook covers the current thread alone, so run_shell must show its box on the calling
  // thread.
  HHOOK hook = ::SetWindowsHookExW(WH_CBT, watch_boxes, nullptr, ::GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  ShellConfig config;
  config.title = "Quillix";
  config.width = 1280;
  config.height = 860;
  const auto ran = run_shell(config);
  ::UnhookWindowsHookEx(hook);

  ASSERT_FALSE(ran);
  EXPECT_EQ(ran.error(), "the Microsoft Edge WebView2 Runtime is not installed");
  EXPECT_EQ(seen.shown, 1);
  EXPECT_EQ(seen.title, L"Quillix");
  const std::string_view expected = missing_runtime_text;
  // Widening character by character is right only while the text is ASCII.
  EXPECT_EQ(seen.text, std::wstring(expected.begin(), expected.end()));
}

} // namespace
} // namespace quillix::shell
