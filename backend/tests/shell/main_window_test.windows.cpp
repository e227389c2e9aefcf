/*
 * Opens real windows through create_main_window and examines them with Win32 calls: content size,
 * size limits, title, icon, and the events told on resize and close. Sent messages are handled
 * before the call returns, while queued ones wait for drain_messages, so the size tests drain
 * before they measure. The configured sizes are logical pixels and are compared after scaling to
 * the window's DPI.
 */
#include "shell/main_window.windows.hpp"
#include "shell/webview2_protocol.hpp"

#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>

namespace quillix::shell {
namespace {

ShellConfig window_config() {
  ShellConfig config;
  config.label = "main";
  config.title = "Quillix";
  config.width = 1280;
  config.height = 860;
  config.min_width = 960;
  config.min_height = 680;
  // Red, green, blue, alpha from the top byte down: the icon test expects 0x146C63, which is this
  // value without its last byte.
  config.icon_rgba = 0x146C63FF;
  config.icon_size = 32;
  return config;
}

// The client area, without title bar and borders, which is what the configured sizes describe.
SIZE content_size(HWND window) {
  RECT rect{};
  ::GetClientRect(window, &rect);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

// Hands out queued messages until none is left; true when the loop was told to end.
bool drain_messages() {
  bool quit = false;
  MSG message;
  // PeekMessageW returns at once when the queue is empty, so a test never blocks here. Unlike
  // GetMessageW it does not signal WM_QUIT by its result, hence the check of each message.
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
    quit = quit || message.message == WM_QUIT;
    ::DispatchMessageW(&message);
  }
  return quit;
}

// Holds the one window a test opens, so that TearDown can destroy it even when an assertion ends
// the test early.
class MainWindow : public ::testing::Test {
protected:
  // As quillix.exe's manifest asks: sizes follow each monitor's DPI.
  static void SetUpTestSuite() {
    ::SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  }
  void SetUp() override {
    // Wine draws windows on an X display; scripts/test-windows.sh starts one.
    if (std::getenv("DISPLAY") == nullptr) {
      GTEST_SKIP() << "needs an X display for Wine to draw the window on";
    }
  }
  void TearDown() override {
    // The closing test has already destroyed its window by this point.
    if (window_ != nullptr && ::IsWindow(window_) != FALSE) {
      ::DestroyWindow(window_);
    }
    // The tests share one thread's queue: a WM_QUIT left behind would make the next test's drain
    // report an end that is not its own.
    drain_messages();
  }
  // Gives null after recording a failure, so callers assert on the result before using it.
  HWND open(MainWindowEvents events = {}) {
    auto window = create_main_window(window_config(), std::move(events));
    EXPECT_TRUE(window.has_value()) << window.error();
    window_ = window ? *window : nullptr;
    drain_messages();
    return window_;
  }

  HWND window_ = nullptr;
};

// The DPI the run was set up with (scripts/test-windows.sh runs these tests at 96 and at 144).
unsigned expected_dpi() {
  const char* dpi = std::getenv("QUILLIX_EXPECTED_DPI");
  return dpi != nullptr ? static_cast<unsigned>(std::atoi(dpi)) : 96U;
}

TEST_F(MainWindow, opens_with_a_content_area_of_1280_by_860_logical_pixels) {
  HWND window = open();
  ASSERT_NE(window, nullptr);
  const unsigned dpi = window_dpi(window);
  EXPECT_EQ(dpi, expected_dpi());
  const SIZE size = content_size(window);
  // At 144 DPI, one and a half times 96, 1280 by 860 logical pixels come to 1920 by 1290 physical
  // ones.
  EXPECT_EQ(size.cx, scale_for_dpi(1280, dpi));
  EXPECT_EQ(size.cy, scale_for_dpi(860, dpi));
  EXPECT_NE(::IsWindowVisible(window), FALSE);
  wchar_t title[32] = {};
  ::GetWindowTextW(window, title, 32);
  EXPECT_STREQ(title, L"Quillix");
}

TEST_F(MainWindow, cannot_be_made_smaller_than_960_by_680_but_has_no_upper_limit) {
  HWND window = open();
  ASSERT_NE(window, nullptr);
  const unsigned dpi = window_dpi(window);
  ::SetWindowPos(window, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
  drain_messages();
  SIZE size = content_size(window);
  EXPECT_EQ(size.cx, scale_for_dpi(960, dpi));
  EXPECT_EQ(size.cy, scale_for_dpi(680, dpi));

  ::SetWindowPos(window, nullptr, 0, 0, 2400, 1600, SWP_NOMOVE | SWP_NOZORDER);
  drain_messages();
  size = content_size(window);
  // Only a lower bound, because the 2400 by 1600 asked for includes the frame. It still holds at
  // 144 DPI, where the opening size is 1920 by 1290.
  EXPECT_GT(size.cx, scale_for_dpi(1280, dpi));
  EXPECT_GT(size.cy, scale_for_dpi(860, dpi));

  MINMAXINFO limits{};
  ::SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  // The minimum in MINMAXINFO is for the whole window, so the content minimum is grown by the
  // frame at this DPI. That moves left and top below zero, which is why differences are compared.
  RECT least{0, 0, scale_for_dpi(960, dpi), scale_for_dpi(680, dpi)};
  ::AdjustWindowRectExForDpi(&least, WS_OVERLAPPEDWINDOW, FALSE, 0, dpi);
  EXPECT_EQ(limits.ptMinTrackSize.x, least.right - least.left);
  EXPECT_EQ(limits.ptMinTrackSize.y, least.bottom - least.top);
}

TEST_F(MainWindow, tells_of_each_resize) {
  int resizes = 0;
  HWND window = open({[&resizes](HWND) { ++resizes; }, nullptr});
  ASSERT_NE(window, nullptr);
  // Opening already reports at least one resize, so later ones are measured against this count.
  const int after_opening = resizes;
  EXPECT_GE(after_opening, 1);
  ::SetWindowPos(window, nullptr, 0, 0, 1500, 1000, SWP_NOMOVE | SWP_NOZORDER);
  drain_messages();
  EXPECT_GT(resizes, after_opening);
}

TEST_F(MainWindow, closes_only_when_allowed_and_then_ends_the_message_loop) {
  bool allow = false;
  int asked = 0;
  HWND window = open({nullptr, [&] {
                        ++asked;
                        return allow;
                      }});
  ASSERT_NE(window, nullptr);
  ::SendMessageW(window, WM_CLOSE, 0, 0);
  // SendMessageW returns only after the window has handled WM_CLOSE, so the count can be read
  // without draining.
  EXPECT_EQ(asked, 1);
  EXPECT_NE(::IsWindow(window), FALSE);
  EXPECT_FALSE(drain_messages());

  allow = true;
  ::SendMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(::IsWindow(window), FALSE);
  EXPECT_TRUE(drain_messages());
}

TEST_F(MainWindow, shows_a_square_icon_of_the_program_colour) {
  HWND window = open();
  ASSERT_NE(window, nullptr);
  auto* icon = reinterpret_cast<HICON>(::SendMessageW(window, WM_GETICON, ICON_SMALL, 0));
  ASSERT_NE(icon, nullptr);
  ICONINFO info{};
  // GetIconInfo creates two bitmaps that the caller owns; both are deleted below, before the row
  // count is asserted, so a failure there does not leak them.
  ASSERT_NE(::GetIconInfo(icon, &info), FALSE);
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof(format.bmiHeader);
  format.bmiHeader.biWidth = 32;
  // A negative height asks for rows from the top down.
  format.bmiHeader.biHeight = -32;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  std::uint32_t pixels[32 * 32] = {};
  HDC screen = ::GetDC(nullptr);
  const int rows = ::GetDIBits(screen, info.hbmColor, 0, 32, pixels, &format, DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, screen);
  ::DeleteObject(info.hbmColor);
  ::DeleteObject(info.hbmMask);
  ASSERT_EQ(rows, 32);
  for (const std::uint32_t pixel : pixels) {
    // The mask drops the top byte, which is not part of the colour. An assertion stops at the
    // first wrong pixel instead of reporting up to 1024.
    ASSERT_EQ(pixel & 0x00FFFFFFU, 0x146C63U); // red 20, green 108, blue 99
  }
}

} // namespace
} // namespace quillix::shell
