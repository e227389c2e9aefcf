#include "shell/webview2_loader.windows.hpp"

#include "platform/error_text.hpp"
#include "platform/handle.windows.hpp"

namespace quillix::shell {

tl::expected<WebView2Loader, std::string> load_webview2(const std::filesystem::path& path) {
  const std::string name = windows::to_utf8(path.native());
  WebView2Loader loader;
  // Only the named file: never a library of that name from anywhere else on the search path.
  loader.module = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (loader.module == nullptr) {
    return tl::make_unexpected("cannot load " + name + ": " + last_error_text());
  }
  loader.create_environment =
      reinterpret_cast<WebView2Loader::CreateEnvironment>(reinterpret_cast<void*>(
          ::GetProcAddress(loader.module, "CreateCoreWebView2EnvironmentWithOptions")));
  loader.browser_version = reinterpret_cast<WebView2Loader::BrowserVersion>(reinterpret_cast<void*>(
      ::GetProcAddress(loader.module, "GetAvailableCoreWebView2BrowserVersionString")));
  if (loader.create_environment == nullptr || loader.browser_version == nullptr) {
    ::FreeLibrary(loader.module);
    return tl::make_unexpected(name + " is not a WebView2 loader");
  }
  return loader;
}

std::optional<std::string> installed_runtime_version(const WebView2Loader& loader) {
  LPWSTR version = nullptr;
  // Older loaders answer S_OK with no version when no runtime is installed.
  const HRESULT result = loader.browser_version(nullptr, &version);
  std::optional<std::string> found;
  if (SUCCEEDED(result) && version != nullptr && *version != L'\0') {
    found = windows::to_utf8(version);
  }
  ::CoTaskMemFree(version);
  return found;
}

} // namespace quillix::shell
