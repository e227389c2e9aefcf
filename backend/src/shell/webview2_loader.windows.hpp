#pragma once

// WebView2Loader.dll, loaded at run time from beside the program (mingw-w64 links the SDK's
// static loader poorly): the two entry points the shell needs.

#include "shell/webview2_windows.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <tl/expected.hpp>

namespace quillix::shell {

struct WebView2Loader {
  using CreateEnvironment = HRESULT(STDAPICALLTYPE*)(
      PCWSTR browser_folder, PCWSTR user_data_folder, ICoreWebView2EnvironmentOptions* options,
      ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler);
  using BrowserVersion = HRESULT(STDAPICALLTYPE*)(PCWSTR browser_folder, LPWSTR* version);

  HMODULE module = nullptr;
  CreateEnvironment create_environment = nullptr;
  BrowserVersion browser_version = nullptr;
};

// Loads the loader library at `path`; the reason when it cannot, naming the file.
[[nodiscard]] tl::expected<WebView2Loader, std::string>
load_webview2(const std::filesystem::path& path);

// The version of the WebView2 Runtime installed on this computer, or nothing when there is none.
[[nodiscard]] std::optional<std::string> installed_runtime_version(const WebView2Loader& loader);

} // namespace quillix::shell
