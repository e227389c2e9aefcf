// The shell on Linux: a GTK 3 window holding a WebKitGTK view.
#include "platform/error_text.hpp"
#include "platform/file_info.hpp"
#include "platform/files.hpp"
#include "platform/private_folder.hpp"
#include "platform/real_path.hpp"
#include "shell/command_queue.hpp"
#include "shell/gtk_print.hpp"
#include "shell/shell.hpp"

#include <cerrno>
#include <fstream>
#include <functional>
#include <gtk/gtk.h>
#include <memory>
#include <string>
#include <utility>
#include <webkit2/webkit2.h>

namespace quillix::shell {
namespace {

// The one running shell: GTK calls back into it through plain functions.
struct Shell {
  const ShellConfig* config = nullptr;
  std::string origin;
  std::string start_uri;
  WebKitWebContext* context = nullptr;
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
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

Shell running;

template <typename T> struct GFree {
  void operator()(T* pointer) const { g_free(pointer); }
};
using GString = std::unique_ptr<char, GFree<char>>;

void finish_with_error(WebKitURISchemeRequest* request, GQuark domain, int code,
                       const std::string& text) {
  GError* error = g_error_new_literal(domain, code, text.c_str());
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

// Answers `request` with `served` as `mime_type`; `fresh` asks the page never to keep a copy.
void finish_with_body(WebKitURISchemeRequest* request, std::string served,
                      const std::string& mime_type, bool fresh) {
  auto* body = new std::string(std::move(served));
  GBytes* bytes = g_bytes_new_with_free_func(
      body->data(), body->size(), [](gpointer data) { delete static_cast<std::string*>(data); },
      body);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  webkit_uri_scheme_response_set_content_type(response, mime_type.c_str());
  // Without the header, fetch() in the page sees no content type.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", mime_type.c_str());
  if (fresh) {
    soup_message_headers_append(headers, "Cache-Control", "no-store");
  }
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

// Serves the file on disk that `served` names now: one address serves whatever file the
// program named last, so the page must never keep an earlier copy.
void serve_file(WebKitURISchemeRequest* request, const ServedFile& served) {
  const auto path = served.path ? served.path() : std::nullopt;
  if (!path) {
    finish_with_error(request, G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Not found");
    return;
  }
  auto bytes = read_file_bytes(*path);
  if (!bytes) {
    finish_with_error(request, G_IO_ERROR, G_IO_ERROR_NOT_FOUND,
                      "Could not read file " + *path + ": " + bytes.error());
    return;
  }
  finish_with_body(request, std::move(*bytes), served.mime_type, true);
}

void serve_asset(WebKitURISchemeRequest* request, gpointer /*unused*/) {
  const std::string_view uri = webkit_uri_scheme_request_get_uri(request);
  if (!is_app_uri(uri, running.origin)) {
    finish_with_error(request, G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Not found");
    return;
  }
  const std::string_view path = webkit_uri_scheme_request_get_path(request);
  if (const ServedFile* served = find_served_file(running.config->served_files, path)) {
    serve_file(request, *served);
    return;
  }
  const auto* table = std::get_if<AssetTable>(&running.config->page);
  const Asset* asset = table != nullptr ? find_asset(*table, path) : nullptr;
  if (asset == nullptr) {
    finish_with_error(request, G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Not found");
    return;
  }
  auto served = decompress_asset(*asset);
  if (!served) {
    finish_with_error(request, G_IO_ERROR, G_IO_ERROR_INVALID_DATA, served.error());
    return;
  }
  finish_with_body(request, std::move(*served), std::string(asset->mime_type), false);
}

// Settles the page's promise for one request with `answer`.
void reply_with(WebKitScriptMessageReply* reply, JSCContext* context, BridgeAnswer answer) {
  if (!answer.ok) {
    webkit_script_message_reply_return_error_message(reply, answer.payload.c_str());
    return;
  }
  // From bytes: far quicker than from a C string for a long file's text.
  auto* payload = new std::string(std::move(answer.payload));
  GBytes* bytes = g_bytes_new_with_free_func(
      payload->data(), payload->size(),
      [](gpointer text) { delete static_cast<std::string*>(text); }, payload);
  JSCValue* value = jsc_value_new_string_from_bytes(context, bytes);
  g_bytes_unref(bytes);
  webkit_script_message_reply_return_value(reply, value);
  g_object_unref(value);
}

gboolean on_script_message(WebKitUserContentManager* /*manager*/, JSCValue* message,
                           WebKitScriptMessageReply* reply, gpointer view) {
  // The message carries no origin: only the app's own page may run commands.
  const char* uri = webkit_web_view_get_uri(WEBKIT_WEB_VIEW(view));
  if (uri == nullptr || !is_app_uri(uri, running.origin)) {
    webkit_script_message_reply_return_error_message(
        reply, "Commands are accepted only from the app's own page.");
    return TRUE;
  }
  // The page sends its request as JSON text; anything else is taken as the request itself.
  const GString json(jsc_value_is_string(message) ? jsc_value_to_string(message)
                                                  : jsc_value_to_json(message, 0));
  auto request = parse_bridge_message(json ? std::string_view(json.get()) : "");
  if (!request) {
    reply_with(reply, jsc_value_get_context(message), request.error());
    return TRUE;
  }
  webkit_script_message_reply_ref(reply);
  JSCContext* context = JSC_CONTEXT(g_object_ref(jsc_value_get_context(message)));
  running.commands->answer(std::move(*request), [reply, context](BridgeAnswer answer) {
    reply_with(reply, context, std::move(answer));
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
  });
  return TRUE;
}

void open_in_browser(const char* uri) {
  // Only the address is handed over, so the browser gets no referrer. A failure to open it has
  // nowhere to be shown and is dropped.
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(uri, nullptr, &error)) {
    g_clear_error(&error);
  }
}

gboolean on_decide_policy(WebKitWebView* /*view*/, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer /*unused*/) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;
  }
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const bool clicked =
      webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED &&
      webkit_navigation_action_is_user_gesture(action);
  switch (judge_navigation(uri != nullptr ? uri : "", running.origin, clicked)) {
  case NavigationVerdict::allow:
    // The window never opens a second one, even for the app's own pages.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
      webkit_policy_decision_use(decision);
    } else {
      webkit_policy_decision_ignore(decision);
    }
    return TRUE;
  case NavigationVerdict::open_externally:
    open_in_browser(uri);
    webkit_policy_decision_ignore(decision);
    return TRUE;
  case NavigationVerdict::ignore:
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  return FALSE;
}

GtkWidget* on_create(WebKitWebView* /*view*/, WebKitNavigationAction* /*action*/,
                     gpointer /*unused*/) {
  return nullptr;
}

void on_load_changed(WebKitWebView* /*view*/, WebKitLoadEvent event, gpointer /*unused*/) {
  if (event == WEBKIT_LOAD_FINISHED) {
    running.page_loaded = true;
  }
}

void load_start_page(WebKitWebView* view);

void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                               gpointer /*unused*/) {
  if (running.page_loaded) {
    // The window shows the page's last picture and nobody answers it: load the page again, which
    // says what happened and takes its unsaved changes back from the recovery draft. Until then
    // no page can be asked about closing, and the draft keeps the changes for the next start.
    running.unsaved = false;
    running.start.page_restarted = true;
    // A page that dies again before it has loaded ends the program, as at the first start,
    // rather than loading again and again; its draft stays for the next start.
    running.page_loaded = false;
    load_start_page(view);
    return;
  }
  running.failure = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT
                        ? "the web view's process ran out of memory while starting"
                        : "the web view's process ended while starting";
  gtk_main_quit();
}

WebKitWebView* create_view(bool automation) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  const std::string script_source(bridge_page_script);
  WebKitUserScript* script =
      webkit_user_script_new(script_source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);

  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", running.context,
                                            "user-content-manager", content,
                                            "is-controlled-by-automation", automation, nullptr));
  g_object_unref(content);

  const std::string handler_name(bridge_handler_name);
  const std::string signal = "script-message-with-reply-received::" + handler_name;
  g_signal_connect(content, signal.c_str(), G_CALLBACK(on_script_message), view);
  webkit_user_content_manager_register_script_message_handler_with_reply(
      content, handler_name.c_str(), nullptr);

  // A form editor needs no composited layers. Without them each keystroke reached the screen
  // about four times sooner on a machine that renders GL in software, and the web process used
  // some 120 MiB less with WebKit's DMABUF renderer.
  webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view),
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(view, "create", G_CALLBACK(on_create), nullptr);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), nullptr);
  handle_page_print(view);
  return view;
}

// Returns are text files, but any file may be one.
void add_text_filters(GtkFileChooser* chooser) {
  GtkFileFilter* text_files = gtk_file_filter_new();
  gtk_file_filter_set_name(text_files, "Text files");
  gtk_file_filter_add_mime_type(text_files, "text/plain");
  gtk_file_filter_add_pattern(text_files, "*.txt");
  gtk_file_chooser_add_filter(chooser, text_files);
  GtkFileFilter* all_files = gtk_file_filter_new();
  gtk_file_filter_set_name(all_files, "All files");
  gtk_file_filter_add_pattern(all_files, "*");
  gtk_file_chooser_add_filter(chooser, all_files);
}

std::optional<std::string> show_chooser(ChooserMode mode, const std::string& suggested) {
#ifdef QUILLIX_AUTOMATION
  // Test builds answer from a script file, since a driver cannot reach the desktop's dialog.
  if (const char* script = g_getenv("QUILLIX_CHOOSER_SCRIPT"); script != nullptr && *script != 0) {
    return scripted_choice(script, mode, suggested);
  }
#endif
  const bool open = mode == ChooserMode::open;
  const bool pick_folder = mode == ChooserMode::folder;
  // The native chooser goes through the desktop portal where one runs.
  GtkFileChooserNative* native = gtk_file_chooser_native_new(
      pick_folder ? "Choose the OpenTaxSolver folder"
                  : (open ? "Open a return" : "Save the return"),
      GTK_WINDOW(running.window),
      pick_folder ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                  : (open ? GTK_FILE_CHOOSER_ACTION_OPEN : GTK_FILE_CHOOSER_ACTION_SAVE),
      pick_folder ? "_Choose" : (open ? "_Open" : "_Save"), "_Cancel");
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(native);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);
  // The page asks before it replaces a file, for chosen and typed paths alike.
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, FALSE);
  if (!pick_folder) {
    add_text_filters(chooser);
  }
  if (suggested.empty()) {
    // Where a return is most likely kept, rather than the chooser's list of recent files.
    gtk_file_chooser_set_current_folder(chooser, g_get_home_dir());
  } else if (g_file_test(suggested.c_str(), G_FILE_TEST_EXISTS)) {
    gtk_file_chooser_set_filename(chooser, suggested.c_str());
  } else {
    const GString folder(g_path_get_dirname(suggested.c_str()));
    const GString name(g_path_get_basename(suggested.c_str()));
    gtk_file_chooser_set_current_folder(chooser, folder.get());
    if (mode == ChooserMode::save) {
      gtk_file_chooser_set_current_name(chooser, name.get());
    }
  }
  std::optional<std::string> chosen;
  if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(native)) == GTK_RESPONSE_ACCEPT) {
    const GString path(gtk_file_chooser_get_filename(chooser));
    if (path) {
      chosen = std::string(path.get());
    }
  }
  g_object_unref(native);
  return chosen;
}

// Opens a file the window serves in the desktop's program for its type, through the portal where
// one runs. Test builds write the path to QUILLIX_OPENED_LOG instead: no viewer runs under a
// driver.
std::optional<std::string> open_served(const std::string& address) {
  const auto path = served_file_path(running.config->served_files, address);
  if (!path) {
    return path.error();
  }
#ifdef QUILLIX_AUTOMATION
  if (const char* log = g_getenv("QUILLIX_OPENED_LOG"); log != nullptr && *log != 0) {
    std::ofstream(log, std::ios::app) << *path << '\n';
    return std::nullopt;
  }
#endif
  GError* error = nullptr;
  const GString uri(g_filename_to_uri(path->c_str(), nullptr, &error));
  if (uri && gtk_show_uri_on_window(GTK_WINDOW(running.window), uri.get(), GDK_CURRENT_TIME,
                                    &error) != FALSE) {
    return std::nullopt;
  }
  std::string message = "Could not open " + *path + ": " +
                        (error != nullptr ? error->message : "no program opens it");
  g_clear_error(&error);
  return message;
}

void close_now() {
  running.closing = true;
  // Later, from the main loop: the request that asked still has to be answered.
  g_idle_add(
      [](gpointer /*unused*/) -> gboolean {
        if (running.window != nullptr) {
          gtk_window_close(GTK_WINDOW(running.window));
        }
        return G_SOURCE_REMOVE;
      },
      nullptr);
}

gboolean on_delete_event(GtkWidget* /*window*/, GdkEvent* /*event*/, gpointer /*unused*/) {
  if (!running.unsaved || running.closing || running.view == nullptr) {
    return FALSE;
  }
  // The page asks whether to save, discard or stay, and closes through "close_window".
  webkit_web_view_evaluate_javascript(running.view,
                                      "window.dispatchEvent(new Event('quillix:close-request'))",
                                      -1, nullptr, nullptr, nullptr, nullptr, nullptr);
  return TRUE;
}

void set_window_actions() {
  running.actions.choose_file = show_chooser;
  running.actions.show_document = [](const std::string& title, bool unsaved) {
    running.unsaved = unsaved;
    if (running.window != nullptr) {
      gtk_window_set_title(GTK_WINDOW(running.window), title.c_str());
    }
  };
  running.actions.close_window = close_now;
  running.actions.cancel_runs = running.config->cancel_runs;
  running.actions.status = quillix::file_info_of;
  running.actions.is_link = quillix::is_symbolic_link;
  running.actions.open_served = open_served;
  running.actions.real_path = quillix::real_path;
  running.actions.create_folder = [](const std::string& path) -> std::optional<std::string> {
    if (path.find('\0') != std::string::npos) {
      return "the path contains a NUL character";
    }
    if (g_mkdir_with_parents(path.c_str(), 0777) != 0) {
      return quillix::system_error_text(errno);
    }
    return std::nullopt;
  };
  const char* home = g_get_home_dir();
  running.start.home = home != nullptr ? home : "";
  running.start.start_file = running.config->start_file;
  running.start.shipped_folder = running.config->shipped_folder;
}

// The embedded page goes to the view with the load itself, at its own address: the view starts on
// it without asking back for it first, a round trip between the two processes before its first
// script. Its script and style sheet are still served from the page's origin.
void load_start_page(WebKitWebView* view) {
  const auto* table = std::get_if<AssetTable>(&running.config->page);
  const Asset* page = table != nullptr ? find_asset(*table, "/index.html") : nullptr;
  if (page != nullptr) {
    if (const auto html = decompress_asset(*page)) {
      webkit_web_view_load_html(view, html->c_str(), running.start_uri.c_str());
      return;
    }
  }
  // A development server's page, or none that decodes (the request then says why).
  webkit_web_view_load_uri(view, running.start_uri.c_str());
}

void open_window(WebKitWebView* view) {
  const ShellConfig& config = *running.config;
  running.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* window = GTK_WINDOW(running.window);
  gtk_window_set_title(window, config.title.c_str());
  gtk_window_set_role(window, config.label.c_str());
  gtk_window_set_default_size(window, config.width, config.height);
  GdkGeometry hints{};
  hints.min_width = config.min_width;
  hints.min_height = config.min_height;
  gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);

  GdkPixbuf* icon = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, config.icon_size, config.icon_size);
  gdk_pixbuf_fill(icon, config.icon_rgba);
  gtk_window_set_icon(window, icon);
  g_object_unref(icon);

  running.view = view;
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  g_signal_connect(window, "delete-event", G_CALLBACK(on_delete_event), nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  // The page (or an automation session) closing the view closes the window.
  g_signal_connect_swapped(view, "close", G_CALLBACK(gtk_widget_destroy), window);
  gtk_widget_show_all(running.window);
  gtk_widget_grab_focus(GTK_WIDGET(view));
  load_start_page(view);
}

#ifdef QUILLIX_AUTOMATION
WebKitWebView* on_create_automation_view(WebKitAutomationSession* /*session*/,
                                         gpointer /*unused*/) {
  if (running.window != nullptr) {
    return nullptr; // one window only
  }
  WebKitWebView* view = create_view(true);
  open_window(view);
  return view;
}

void on_automation_started(WebKitWebContext* /*context*/, WebKitAutomationSession* session,
                           gpointer /*unused*/) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, "Quillix");
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_automation_view), nullptr);
}
#endif

WebKitWebContext* create_context() {
  const GString data_dir(g_build_filename(g_get_user_data_dir(), "quillix", nullptr));
  const GString cache_dir(g_build_filename(g_get_user_cache_dir(), "quillix", nullptr));
  // The view keeps the page's settings there (folders, returns' paths, the checklist's answers):
  // this user's alone. The view makes what is missing, readable by everyone, if this fails.
  for (const char* folder : {data_dir.get(), cache_dir.get()}) {
    if (const auto made = quillix::make_private_folder(folder); !made) {
      g_warning("cannot make %s private: %s", folder, made.error().c_str());
    }
  }
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
      "base-data-directory", data_dir.get(), "base-cache-directory", cache_dir.get(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  webkit_web_context_set_sandbox_enabled(context, TRUE);
  if (std::holds_alternative<AssetTable>(running.config->page)) {
    webkit_web_context_register_uri_scheme(context, "quillix", serve_asset, nullptr, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, "quillix");
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "quillix");
  }
  return context;
}

} // namespace

tl::expected<void, std::string> run_shell(const ShellConfig& config) {
  // WebKit opens an inspector port for anyone who sets this; only test builds may keep it.
  if (!config.automation) {
    g_unsetenv("WEBKIT_INSPECTOR_SERVER");
  }
  if (!gtk_init_check(nullptr, nullptr)) {
    const char* display = gdk_get_display_arg_name();
    if (display == nullptr || *display == '\0') {
      display = g_getenv("DISPLAY");
    }
    return tl::make_unexpected(display != nullptr && *display != '\0'
                                   ? "cannot open display " + std::string(display)
                                   : std::string("cannot open a display: none is set"));
  }
  running.config = &config;
  if (const auto* server = std::get_if<std::string>(&config.page)) {
    running.origin = *server;
    running.start_uri = *server;
  } else {
    running.origin = embedded_origin;
    running.start_uri = std::string(embedded_origin) + "index.html";
  }
  running.context = create_context();
  set_window_actions();

#ifdef QUILLIX_AUTOMATION
  if (config.automation) {
    // The driver asks for the window once its session is set up.
    webkit_web_context_set_automation_allowed(running.context, TRUE);
    g_signal_connect(running.context, "automation-started", G_CALLBACK(on_automation_started),
                     nullptr);
  } else {
    open_window(create_view(false));
  }
#else
  open_window(create_view(false));
#endif

  // The window's own requests are answered here and now; commands wait their turn off the
  // window's thread, and are answered when they end.
  const RequestHandler window_requests = [](std::string_view command, const nlohmann::json& args,
                                            const Responder& respond) {
    return answer_window_request(command, args, running.start, running.actions, respond);
  };
  running.commands = std::make_unique<CommandQueue>(
      window_requests, config.handler, [](std::function<void()> task) {
        g_idle_add_full(
            G_PRIORITY_DEFAULT,
            [](gpointer data) -> gboolean {
              std::unique_ptr<std::function<void()>> posted(
                  static_cast<std::function<void()>*>(data));
              (*posted)();
              return G_SOURCE_REMOVE;
            },
            new std::function<void()>(std::move(task)), nullptr);
      });
  gtk_main();
  // A run still under way ends with the window: the queue waits for the request in hand.
  if (config.cancel_runs) {
    config.cancel_runs();
  }
  running.commands.reset();
  if (!running.failure.empty()) {
    return tl::make_unexpected(running.failure);
  }
  return {};
}

#ifdef QUILLIX_AUTOMATION
namespace {
bool automation = false;
} // namespace

void request_automation() {
  automation = true;
}

bool automation_requested() {
  return automation;
}
#endif

} // namespace quillix::shell
