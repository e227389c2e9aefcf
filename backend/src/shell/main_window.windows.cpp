#include "shell/main_window.windows.hpp"

#include "platform/error_text.hpp"
#include "platform/handle.windows.hpp"
#include "shell/webview2_protocol.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace quillix::shell {
namespace {

constexpr const wchar_t* window_class_name = L"QuillixMainWindow";
constexpr DWORD window_style = WS_OVERLAPPEDWINDOW;
constexpr DWORD window_ex_style = 0;

struct WindowState {
  int min_width = 0;
  int min_height = 0;
  MainWindowEvents events;
  HICON icon = nullptr;
};

// The whole window's size for a content area of `width` by `height` logical pixels at `dpi`.
SIZE frame_size(int width, int height, unsigned dpi) {
  RECT rect{0, 0, scale_for_dpi(width, dpi), scale_for_dpi(height, dpi)};
  if (::AdjustWindowRectExForDpi(&rect, window_style, FALSE, window_ex_style, dpi) == FALSE) {
    ::AdjustWindowRectEx(&rect, window_style, FALSE, window_ex_style);
  }
  return {rect.right - rect.left, rect.bottom - rect.top};
}

// A square icon of one colour, 0xRRGGBBAA, from raw pixels.
HICON square_icon(std::uint32_t rgba, int size) {
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof(header);
  header.bV5Width = size;
  header.bV5Height = -size; // top-down rows
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_BITFIELDS;
  header.bV5RedMask = 0x00FF0000;
  header.bV5GreenMask = 0x0000FF00;
  header.bV5BlueMask = 0x000000FF;
  header.bV5AlphaMask = 0xFF000000;
  void* bits = nullptr;
  HDC screen = ::GetDC(nullptr);
  HBITMAP colour = ::CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header),
                                      DIB_RGB_COLORS, &bits, nullptr, 0);
  ::ReleaseDC(nullptr, screen);
  if (colour == nullptr) {
    return nullptr;
  }
  // The system's pixels are BGRA in memory, that is 0xAARRGGBB read as one number.
  const std::uint32_t pixel = (rgba & 0xFFU) << 24U | rgba >> 8U;
  auto* pixels = static_cast<std::uint32_t*>(bits);
  for (int i = 0; i < size * size; ++i) {
    pixels[i] = pixel;
  }
  const std::vector<std::uint8_t> mask_bits(static_cast<std::size_t>((size + 15) / 16 * 2 * size));
  HBITMAP mask = ::CreateBitmap(size, size, 1, 1, mask_bits.data());
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmColor = colour;
  info.hbmMask = mask;
  HICON icon = ::CreateIconIndirect(&info);
  ::DeleteObject(colour);
  ::DeleteObject(mask);
  return icon;
}

// The message a task posted from another thread arrives by; its LPARAM owns the task.
constexpr UINT posted_task = WM_APP + 1;

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* state = reinterpret_cast<WindowState*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    return ::DefWindowProcW(window, message, wparam, lparam);
  }
  if (state == nullptr) {
    return ::DefWindowProcW(window, message, wparam, lparam);
  }
  switch (message) {
  case posted_task: {
    const std::unique_ptr<std::function<void()>> task(
        reinterpret_cast<std::function<void()>*>(lparam));
    (*task)();
    return 0;
  }
  case WM_GETMINMAXINFO: {
    // The minimum holds for the content area, in logical pixels at the window's DPI.
    const SIZE least = frame_size(state->min_width, state->min_height, window_dpi(window));
    auto* limits = reinterpret_cast<MINMAXINFO*>(lparam);
    limits->ptMinTrackSize = {least.cx, least.cy};
    return 0;
  }
  case WM_DPICHANGED: {
    // The system suggests the place and size that keep the window's logical size.
    const auto* suggested = reinterpret_cast<const RECT*>(lparam);
    ::SetWindowPos(window, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
  }
  case WM_SIZE:
    if (state->events.resized) {
      state->events.resized(window);
    }
    return 0;
  case WM_CLOSE:
    if (!state->events.may_close || state->events.may_close()) {
      ::DestroyWindow(window);
    }
    return 0;
  case WM_NCDESTROY: {
    ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    if (state->icon != nullptr) {
      ::DestroyIcon(state->icon);
    }
    delete state;
    ::PostQuitMessage(0);
    return ::DefWindowProcW(window, message, wparam, lparam);
  }
  default:
    return ::DefWindowProcW(window, message, wparam, lparam);
  }
}

bool register_window_class(HINSTANCE instance) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = window_procedure;
  window_class.hInstance = instance;
  window_class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  window_class.lpszClassName = window_class_name;
  // The program file's icon, for the taskbar; the window's own follows once it exists.
  window_class.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(1));
  return ::RegisterClassExW(&window_class) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

} // namespace

unsigned window_dpi(HWND window) {
  const UINT dpi = ::GetDpiForWindow(window);
  return dpi != 0 ? dpi : 96;
}

tl::expected<HWND, std::string> create_main_window(const ShellConfig& config,
                                                   MainWindowEvents events) {
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  if (!register_window_class(instance)) {
    return tl::make_unexpected("cannot register the window class: " + last_error_text());
  }
  const auto title = windows::to_wide(config.title);
  if (!title) {
    return tl::make_unexpected("the window title is not UTF-8");
  }
  auto state = std::make_unique<WindowState>();
  state->min_width = config.min_width;
  state->min_height = config.min_height;
  state->events = std::move(events);
  state->icon = square_icon(config.icon_rgba, config.icon_size);
  HICON icon = state->icon;

  // The window is made at the system's DPI; a monitor with another one moves it to its own
  // through WM_DPICHANGED.
  const UINT system_dpi = ::GetDpiForSystem();
  const SIZE size = frame_size(config.width, config.height, system_dpi != 0 ? system_dpi : 96);
  // The window owns its state from WM_NCCREATE to WM_NCDESTROY; a window that fails half-way
  // may already have freed it.
  HWND window = ::CreateWindowExW(window_ex_style, window_class_name, title->c_str(), window_style,
                                  CW_USEDEFAULT, CW_USEDEFAULT, size.cx, size.cy, nullptr, nullptr,
                                  instance, state.release());
  if (window == nullptr) {
    return tl::make_unexpected("cannot create the window: " + last_error_text());
  }
  if (icon != nullptr) {
    ::SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    ::SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  }
  // The window was sized at the system's DPI; the monitor it landed on may have another.
  const unsigned dpi = window_dpi(window);
  if (system_dpi != 0 && dpi != system_dpi) {
    const SIZE scaled = frame_size(config.width, config.height, dpi);
    ::SetWindowPos(window, nullptr, 0, 0, scaled.cx, scaled.cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ::ShowWindow(window, SW_SHOWNORMAL);
  ::UpdateWindow(window);
  return window;
}

bool post_to_window(HWND window, std::function<void()> task) {
  auto* owned = new std::function<void()>(std::move(task));
  if (::PostMessageW(window, posted_task, 0, reinterpret_cast<LPARAM>(owned)) == 0) {
    delete owned;
    return false;
  }
  return true;
}

} // namespace quillix::shell
