// The shell on Windows: a Win32 window holding a WebView2 view. Everything that needs no Windows
// call (messages, resource answers, window requests) lives in portable files; this file only
// carries it between WebView2 and the page.
#include "platform/error_text.hpp"
#include "platform/file_info.hpp"
#include "platform/files.hpp"
#include "platform/handle.windows.hpp"
#include "platform/program_folder.hpp"
#include "platform/real_path.hpp"
#include "shell/com_handler.windows.hpp"
#include "shell/command_queue.hpp"
#include "shell/main_window.windows.hpp"
#include "shell/shell.hpp"
#include "shell/webview2_loader.windows.hpp"
#include "shell/webview2_protocol.hpp"
#include "shell/window_actions.windows.hpp"

#include <cstdio>
#include <functional>
#include <memory>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <string>

namespace quillix::shell {
namespace {

// The one running shell: WebView2 and the window call back into it.
struct Shell {
  const ShellConfig* config = nullptr;
  std::string origin;
  std::string start_uri;
  HWND window = nullptr;
  ComPtr<ICoreWebView2Environment> environment;
  ComPtr<ICoreWebView2Controller> controller;
  ComPtr<ICoreWebView2> view;
  bool page_loaded = false;
  // The page's document has changes that are not saved: closing asks the page first.
  bool unsaved = false;
  // The page has settled the question; the next close goes through.
  bool closing = false;
  StartInfo start;
  WindowActions actions;
  std::string failure;
  // Carries out the page's commands off the window's thread, so that a long run leaves the
  // window live.
  std::unique_ptr<CommandQueue> commands;
};

// WebView2 calls its handlers on the thread that created the view, which is the one running the
// message loop, so these fields are used without a lock.
Shell running;

// Ends the program's start with `text` as the reason.
void fail_start(std::string text) {
  // The first reason is kept, since later failures may only follow from it.
  if (running.failure.empty()) {
    running.failure = std::move(text);
  }
  // Destroying the window posts the quit message from WM_NCDESTROY; without a window it has to be
  // posted here. The exit code is not read: run_shell looks at the failure text.
  if (running.window != nullptr) {
    ::DestroyWindow(running.window);
  } else {
    ::PostQuitMessage(1);
  }
}

// A Win32 error wrapped in an HRESULT carries its code in the low 16 bits: 0x80070005 has facility
// 7 (Win32) and code 5, so the system's text for 5 is used. Other facilities are shown as a
// hexadecimal number.
std::string hresult_text(HRESULT result) {
  if (HRESULT_FACILITY(result) == FACILITY_WIN32) {
    return system_error_text(HRESULT_CODE(result));
  }
  char code[32];
  std::snprintf(code, sizeof code, "error 0x%08lX", static_cast<unsigned long>(result));
  return code;
}

// Text that cannot be converted becomes an empty string, so callers have no failure to handle.
std::wstring wide(std::string_view text) {
  auto converted = windows::to_wide(text);
  return converted ? std::move(*converted) : std::wstring();
}

// Takes a text the view handed out with CoTaskMemAlloc.
std::string take_text(LPWSTR text) {
  // Null gives an empty string, so an out parameter that a failed getter left null may be passed
  // in. The pointer is freed here and must not be used afterwards.
  std::string converted = text != nullptr ? windows::to_utf8(text) : std::string();
  ::CoTaskMemFree(text);
  return converted;
}

// Maps an address to a 200, 404 or 500 answer: an unknown address or a file not named yet is 404,
// and one that cannot be decompressed or read is 500.
ResourceAnswer answer_resource(const std::string& uri) {
  const auto* table = std::get_if<AssetTable>(&running.config->page);
  if (table == nullptr) {
    return resource_not_found();
  }
  const ResourceTarget target =
      find_resource(uri, running.origin, *table, running.config->served_files);
  // The variant itself holds a pointer, so get_if returns a pointer to that pointer, hence the
  // double dereference.
  if (const auto* const* asset = std::get_if<const Asset*>(&target)) {
    auto served = decompress_asset(**asset);
    return served ? resource_found(std::move(*served), (*asset)->mime_type, false)
                  : resource_failed(served.error());
  }
  if (const auto* const* file = std::get_if<const ServedFile*>(&target)) {
    // One address serves whatever file the program named last: never kept by the view.
    const auto path = (*file)->path ? (*file)->path() : std::nullopt;
    // Covers both an entry without a path function and one whose function names no file at the
    // moment.
    if (!path) {
      return resource_not_found();
    }
    auto bytes = read_file_bytes(*path);
    return bytes ? resource_found(std::move(*bytes), (*file)->mime_type, true)
                 : resource_failed("Could not read file " + *path + ": " + bytes.error());
  }
  return resource_not_found();
}

HRESULT on_resource_requested(ICoreWebView2* /*view*/,
                              ICoreWebView2WebResourceRequestedEventArgs* args) {
  ComPtr<ICoreWebView2WebResourceRequest> request;
  LPWSTR uri = nullptr;
  // Without a response set, the view carries on with the request as if it had not been caught.
  if (FAILED(args->get_Request(request.put())) || FAILED(request->get_Uri(&uri))) {
    return S_OK;
  }
  const ResourceAnswer answer = answer_resource(take_text(uri));
  // SHCreateMemStream copies the body and returns a stream that already has one reference, which
  // adopt takes over; the answer may therefore go away when this function returns.
  ComPtr<IStream> stream = ComPtr<IStream>::adopt(::SHCreateMemStream(
      reinterpret_cast<const BYTE*>(answer.body.data()), static_cast<UINT>(answer.body.size())));
  ComPtr<ICoreWebView2WebResourceResponse> response;
  if (stream && SUCCEEDED(running.environment->CreateWebResourceResponse(
                    stream.get(), answer.status, wide(answer.reason).c_str(),
                    wide(answer.headers).c_str(), response.put()))) {
    args->put_Response(response.get());
  }
  return S_OK;
}

// Sends one answer to the page, while the view is there to take it.
void post_reply(const std::string& reply) {
  if (running.view) {
    running.view->PostWebMessageAsString(wide(reply).c_str());
  }
}

HRESULT on_message(ICoreWebView2* /*view*/, ICoreWebView2WebMessageReceivedEventArgs* args) {
  LPWSTR source = nullptr;
  LPWSTR message = nullptr;
  args->get_Source(&source);
  const std::string from = take_text(source);
  // Only text messages are requests; anything else has no id to answer.
  if (FAILED(args->TryGetWebMessageAsString(&message))) {
    return S_OK;
  }
  auto read = read_webview_message(take_text(message), from, running.origin);
  if (auto* refusal = std::get_if<std::string>(&read)) {
    post_reply(*refusal);
    return S_OK;
  }
  auto* request = std::get_if<WebviewRequest>(&read);
  if (request == nullptr) {
    return S_OK;
  }
  running.commands->answer(std::move(request->request), [id = request->id](BridgeAnswer answer) {
    post_reply(webview_reply(id, answer));
  });
  return S_OK;
}

// Lets the view navigate only on the allow verdict; the other two fall through to the cancel at
// the end, so the current page stays.
HRESULT on_navigation_starting(ICoreWebView2* /*view*/,
                               ICoreWebView2NavigationStartingEventArgs* args) {
  LPWSTR uri = nullptr;
  BOOL user_initiated = FALSE;
  args->get_Uri(&uri);
  args->get_IsUserInitiated(&user_initiated);
  const std::string target = take_text(uri);
  switch (judge_navigation(target, running.origin, user_initiated != FALSE)) {
  case NavigationVerdict::allow:
    return S_OK;
  case NavigationVerdict::open_externally:
    // Only the address is handed over, so the browser gets no referrer; a failure to open it has
    // nowhere to be shown and is dropped.
    ::ShellExecuteW(running.window, L"open", wide(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    break;
  case NavigationVerdict::ignore:
    break;
  }
  args->put_Cancel(TRUE);
  return S_OK;
}

HRESULT on_new_window(ICoreWebView2* /*view*/, ICoreWebView2NewWindowRequestedEventArgs* args) {
  // The window never opens a second one: a link the user clicked goes to the browser.
  LPWSTR uri = nullptr;
  BOOL user_initiated = FALSE;
  args->get_Uri(&uri);
  args->get_IsUserInitiated(&user_initiated);
  const std::string target = take_text(uri);
  // Even an address within the app's origin opens nothing here: only the external verdict leads
  // anywhere.
  if (judge_navigation(target, running.origin, user_initiated != FALSE) ==
      NavigationVerdict::open_externally) {
    ::ShellExecuteW(running.window, L"open", wide(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  }
  // Marked as handled with no window supplied, which keeps WebView2 from opening a popup of its
  // own.
  args->put_Handled(TRUE);
  return S_OK;
}

// A navigation cancelled by on_navigation_starting also completes without success, so a failure
// counts only while no page has loaded yet.
HRESULT on_navigation_completed(ICoreWebView2* /*view*/,
                                ICoreWebView2NavigationCompletedEventArgs* args) {
  BOOL success = FALSE;
  args->get_IsSuccess(&success);
  if (success != FALSE) {
    running.page_loaded = true;
  } else if (!running.page_loaded) {
    COREWEBVIEW2_WEB_ERROR_STATUS status = COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN;
    args->get_WebErrorStatus(&status);
    fail_start("the page could not be loaded (web error " + std::to_string(status) + ")");
  }
  return S_OK;
}

HRESULT on_process_failed(ICoreWebView2* /*view*/, ICoreWebView2ProcessFailedEventArgs* args) {
  COREWEBVIEW2_PROCESS_FAILED_KIND kind = COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED;
  args->get_ProcessFailedKind(&kind);
  if (kind == COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED || !running.page_loaded) {
    fail_start("the web view's process ended");
    return S_OK;
  }
  if (kind == COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED ||
      kind == COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE) {
    // The window shows the page's last picture and nobody answers it: load the page again, which
    // says what happened and takes its unsaved changes back from the recovery draft. Until then
    // no page can be asked about closing, and the draft keeps the changes for the next start.
    running.unsaved = false;
    running.start.page_restarted = true;
    // A page that fails again before it has loaded ends the program, as at the first start,
    // rather than loading again and again; its draft stays for the next start.
    running.page_loaded = false;
    if (running.view) {
      running.view->Navigate(wide(running.start_uri).c_str());
    }
  }
  return S_OK;
}

// Runs on every WM_SIZE, including those sent before the controller exists, when there is nothing
// to fit. It takes the window as an argument because running.window is not set during creation.
void fit_view(HWND window) {
  if (running.controller) {
    RECT bounds{};
    ::GetClientRect(window, &bounds);
    running.controller->put_Bounds(bounds);
  }
}

// Callers spell out the interface, its IID and the callback's argument types, while Fn is deduced.
// The temporary reference ends with the calling statement; WebView2 holds its own for as long as
// it needs the handler.
template <typename Interface, const IID& interface_id, typename... Args, typename Fn>
ComPtr<Interface> handler(Fn fn) {
  return ComPtr<Interface>::adopt(make_handler<Interface, interface_id, Args...>(std::move(fn)));
}

// Last step of the asynchronous start. Settings, page script and event handlers are all in place
// before Navigate, so that the first page's messages, resource requests and navigation events are
// not missed.
HRESULT on_controller(HRESULT result, ICoreWebView2Controller* controller) {
  if (FAILED(result) || controller == nullptr) {
    fail_start("cannot create the web view: " + hresult_text(result));
    return S_OK;
  }
  // The callback's pointer is only lent, so share takes a reference of its own; without it the
  // controller could go away after this call.
  running.controller = ComPtr<ICoreWebView2Controller>::share(controller);
  if (FAILED(controller->get_CoreWebView2(running.view.put())) || !running.view) {
    fail_start("cannot reach the web view");
    return S_OK;
  }
  ICoreWebView2* view = running.view.get();
  ComPtr<ICoreWebView2Settings> settings;
  if (SUCCEEDED(view->get_Settings(settings.put()))) {
    settings->put_IsWebMessageEnabled(TRUE);
    settings->put_IsStatusBarEnabled(FALSE);
    // window.print() and the view's print dialog stay as WebView2 has them, enabled: the page
    // prints the filled forms through them.
    // The inspector only where the page comes from a development server.
    settings->put_AreDevToolsEnabled(
        std::holds_alternative<std::string>(running.config->page) ? TRUE : FALSE);
  }
  // Added before the first navigation, so the page finds its bridge from its first script on.
  view->AddScriptToExecuteOnDocumentCreated(
      wide(webview2_page_script).c_str(),
      handler<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler,
              IID_ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler, HRESULT,
              LPCWSTR>([](HRESULT, LPCWSTR) {
        return S_OK;
      }).get());

  // Each registration overwrites the same token, as no handler is ever removed singly; they stay
  // until the view goes.
  EventRegistrationToken token{};
  // Only the embedded page is answered from memory; a development server's requests go out over
  // the network as usual.
  if (std::holds_alternative<AssetTable>(running.config->page)) {
    // The event below fires only for addresses that match a filter, so both calls are needed.
    view->AddWebResourceRequestedFilter(wide(webview2_resource_filter).c_str(),
                                        COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
    view->add_WebResourceRequested(
        handler<ICoreWebView2WebResourceRequestedEventHandler,
                IID_ICoreWebView2WebResourceRequestedEventHandler, ICoreWebView2*,
                ICoreWebView2WebResourceRequestedEventArgs*>(on_resource_requested)
            .get(),
        &token);
  }
  view->add_WebMessageReceived(
      handler<ICoreWebView2WebMessageReceivedEventHandler,
              IID_ICoreWebView2WebMessageReceivedEventHandler, ICoreWebView2*,
              ICoreWebView2WebMessageReceivedEventArgs*>(on_message)
          .get(),
      &token);
  view->add_NavigationStarting(
      handler<ICoreWebView2NavigationStartingEventHandler,
              IID_ICoreWebView2NavigationStartingEventHandler, ICoreWebView2*,
              ICoreWebView2NavigationStartingEventArgs*>(on_navigation_starting)
          .get(),
      &token);
  view->add_NewWindowRequested(
      handler<ICoreWebView2NewWindowRequestedEventHandler,
              IID_ICoreWebView2NewWindowRequestedEventHandler, ICoreWebView2*,
              ICoreWebView2NewWindowRequestedEventArgs*>(on_new_window)
          .get(),
      &token);
  view->add_NavigationCompleted(
      handler<ICoreWebView2NavigationCompletedEventHandler,
              IID_ICoreWebView2NavigationCompletedEventHandler, ICoreWebView2*,
              ICoreWebView2NavigationCompletedEventArgs*>(on_navigation_completed)
          .get(),
      &token);
  view->add_ProcessFailed(
      handler<ICoreWebView2ProcessFailedEventHandler, IID_ICoreWebView2ProcessFailedEventHandler,
              ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs*>(on_process_failed)
          .get(),
      &token);
  // The window was sized before the controller existed, so the view has not been given its bounds
  // yet.
  fit_view(running.window);
  const HRESULT navigated = view->Navigate(wide(running.start_uri).c_str());
  if (FAILED(navigated)) {
    fail_start("cannot load the page: " + hresult_text(navigated));
    return S_OK;
  }
  // Puts the keyboard focus in the page, so typing works without a click first.
  controller->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
  return S_OK;
}

// Second step of the start, called from the message loop once the environment is ready; it asks
// for the controller, which arrives in on_controller.
HRESULT on_environment(HRESULT result, ICoreWebView2Environment* environment) {
  if (FAILED(result) || environment == nullptr) {
    fail_start("cannot start WebView2: " + hresult_text(result));
    return S_OK;
  }
  running.environment = ComPtr<ICoreWebView2Environment>::share(environment);
  const HRESULT created = environment->CreateCoreWebView2Controller(
      running.window, handler<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
                              IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
                              HRESULT, ICoreWebView2Controller*>(on_controller)
                          .get());
  // Catches a request refused at once; a later failure reaches on_controller as its result.
  if (FAILED(created)) {
    fail_start("cannot create the web view: " + hresult_text(created));
  }
  return S_OK;
}

// Sets the flag first, so that may_close lets the posted WM_CLOSE through even with unsaved
// changes.
void close_now() {
  running.closing = true;
  // Later, from the message loop: the request that asked still has to be answered.
  ::PostMessageW(running.window, WM_CLOSE, 0, 0);
}

// Called on WM_CLOSE. The window may go when nothing is unsaved, when the page has already settled
// the question, or when there is no view yet to ask.
bool may_close() {
  if (!running.unsaved || running.closing || !running.view) {
    return true;
  }
  // The page asks whether to save, discard or stay, and closes through "close_window".
  running.view->ExecuteScript(
      wide(close_request_script).c_str(),
      handler<ICoreWebView2ExecuteScriptCompletedHandler,
              IID_ICoreWebView2ExecuteScriptCompletedHandler, HRESULT, LPCWSTR>([](HRESULT,
                                                                                   LPCWSTR) {
        // The script's result is of no use: the page's decision comes later as a message of its
        // own.
        return S_OK;
      }).get());
  // The window stays open for now; if the page decides to close, close_now sends a new WM_CLOSE.
  return false;
}

void set_window_actions() {
  running.actions.choose_file = [](ChooserMode mode, const std::string& suggested) {
    return choose_with_dialog(running.window, mode, suggested);
  };
  running.actions.show_document = [](const std::string& title, bool unsaved) {
    running.unsaved = unsaved;
    if (running.window != nullptr) {
      ::SetWindowTextW(running.window, wide(title).c_str());
    }
  };
  running.actions.close_window = close_now;
  running.actions.cancel_runs = running.config->cancel_runs;
  running.actions.status = quillix::file_info_of;
  running.actions.is_link = quillix::is_symbolic_link;
  running.actions.create_folder = make_folder;
  running.actions.real_path = quillix::real_path;
  running.actions.open_served = [](const std::string& address) -> std::optional<std::string> {
    const auto path = served_file_path(running.config->served_files, address);
    return path ? open_with_system(running.window, *path) : path.error();
  };
  running.start.home = user_folder();
  running.start.start_file = running.config->start_file;
  running.start.shipped_folder = running.config->shipped_folder;
}

// The view keeps its storage (the page's settings and answers) under %LOCALAPPDATA%\Quillix.
tl::expected<std::wstring, std::string> user_data_folder() {
  PWSTR local = nullptr;
  const HRESULT found = ::SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &local);
  // An empty string marks a failed lookup; the HRESULT is kept for the message below.
  std::wstring folder = SUCCEEDED(found) ? std::wstring(local) + L"\\Quillix" : std::wstring();
  ::CoTaskMemFree(local);
  if (folder.empty()) {
    return tl::make_unexpected("cannot find the local application data folder: " +
                               hresult_text(found));
  }
  // Creates missing parent folders too. A folder left by an earlier run is reported as already
  // existing, which is no failure.
  const int made = ::SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
  if (made != ERROR_SUCCESS && made != ERROR_ALREADY_EXISTS) {
    return tl::make_unexpected("cannot create " + windows::to_utf8(folder) + ": " +
                               system_error_text(made));
  }
  return folder;
}

} // namespace

tl::expected<void, std::string> run_shell(const ShellConfig& config) {
  if (FAILED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
    return tl::make_unexpected("cannot start COM on the main thread");
  }
  const auto folder = program_folder();
  if (!folder) {
    return tl::make_unexpected("cannot find the program's folder");
  }
  const auto loader = load_webview2(*folder / L"WebView2Loader.dll");
  if (!loader) {
    return tl::make_unexpected(loader.error());
  }
  if (!installed_runtime_version(*loader)) {
    ::MessageBoxW(nullptr, wide(missing_runtime_text).c_str(), L"Quillix",
                  MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    return tl::make_unexpected("the Microsoft Edge WebView2 Runtime is not installed");
  }
  const auto data_folder = user_data_folder();
  if (!data_folder) {
    return tl::make_unexpected(data_folder.error());
  }

  running.config = &config;
  if (const auto* server = std::get_if<std::string>(&config.page)) {
    running.origin = *server;
    running.start_uri = *server;
  } else {
    running.origin = webview2_origin;
    running.start_uri = std::string(webview2_origin) + "index.html";
  }
  set_window_actions();
  auto window = create_main_window(config, {fit_view, may_close});
  if (!window) {
    return tl::make_unexpected(window.error());
  }
  running.window = *window;
  // The window's own requests are answered here and now; commands wait their turn off the
  // window's thread, and are answered when they end.
  const RequestHandler window_requests = [](std::string_view command,
                                            const nlohmann::json& request_args,
                                            const Responder& respond) {
    return answer_window_request(command, request_args, running.start, running.actions, respond);
  };
  running.commands = std::make_unique<CommandQueue>(
      window_requests, config.handler,
      [](std::function<void()> task) { post_to_window(running.window, std::move(task)); });

  const HRESULT started = loader->create_environment(
      nullptr, data_folder->c_str(), nullptr,
      handler<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
              IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, HRESULT,
              ICoreWebView2Environment*>(on_environment)
          .get());
  if (FAILED(started)) {
    fail_start("cannot start WebView2: " + hresult_text(started));
  }

  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  // A run still under way ends with the window: the queue waits for the request in hand.
  if (config.cancel_runs) {
    config.cancel_runs();
  }
  running.commands.reset();
  running.view.reset();
  if (running.controller) {
    running.controller->Close();
  }
  running.controller.reset();
  running.environment.reset();
  running.window = nullptr;
  if (!running.failure.empty()) {
    return tl::make_unexpected(running.failure);
  }
  return {};
}

} // namespace quillix::shell
