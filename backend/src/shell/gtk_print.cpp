// The page's window.print() on Linux: WebKitGTK's print operation and GTK's print dialog.
#include "shell/gtk_print.hpp"

#include <gtk/gtk.h>
#include <memory>
#include <string>

namespace quillix::shell {
namespace {

#ifdef QUILLIX_AUTOMATION
template <typename T> struct GFree {
  void operator()(T* pointer) const { g_free(pointer); }
};

// Where test builds print to, through GTK's "Print to File" printer; null when unset.
const char* print_to_file_path() {
  const char* path = g_getenv("QUILLIX_PRINT_TO_FILE");
  return path != nullptr && *path != '\0' ? path : nullptr;
}

// Test builds preselect GTK's "Print to File" printer writing a PDF to QUILLIX_PRINT_TO_FILE, so
// that a real-window test has only the dialog's Print button to press.
void preselect_print_to_file(WebKitPrintOperation* operation) {
  const char* path = print_to_file_path();
  if (path == nullptr) {
    return;
  }
  GError* error = nullptr;
  const std::unique_ptr<char, GFree<char>> uri(g_filename_to_uri(path, nullptr, &error));
  if (!uri) {
    g_warning("cannot print to %s: %s", path, error->message);
    g_error_free(error);
    return;
  }
  GtkPrintSettings* settings = gtk_print_settings_new();
  gtk_print_settings_set_printer(settings, "Print to File");
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri.get());
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  webkit_print_operation_set_print_settings(operation, settings);
  g_object_unref(settings);
}
#endif

void on_print_failed(WebKitPrintOperation* /*operation*/, GError* error, gpointer /*unused*/) {
  // The page has no way to hear of it; the printing system shows its own errors.
  g_warning("printing failed: %s", error->message);
}

GtkWindow* window_of(WebKitWebView* view) {
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
  return gtk_widget_is_toplevel(toplevel) != FALSE ? GTK_WINDOW(toplevel) : nullptr;
}

// Runs once printing has ended, or the dialog was cancelled.
using PrintEnded = void (*)(WebKitPrintOperation* operation, gpointer data);

// Shows the dialog for `operation` over the view's window and prints on its answer.
void run_print_dialog(WebKitWebView* view, WebKitPrintOperation* operation, PrintEnded ended,
                      gpointer data) {
#ifdef QUILLIX_AUTOMATION
  preselect_print_to_file(operation);
#endif
  g_signal_connect(operation, "failed", G_CALLBACK(on_print_failed), nullptr);
  // No page setup is given: the dialog takes the chosen printer's default paper and margins.
  // The operation outlives this call while it prints, and lets itself go when it is done.
  g_object_ref(operation);
  if (webkit_print_operation_run_dialog(operation, window_of(view)) ==
      WEBKIT_PRINT_OPERATION_RESPONSE_PRINT) {
    if (ended != nullptr) {
      g_signal_connect(operation, "finished", G_CALLBACK(ended), data);
    }
    g_signal_connect(operation, "finished", G_CALLBACK(g_object_unref), nullptr);
    return;
  }
  if (ended != nullptr) {
    ended(operation, data);
  }
  g_object_unref(operation);
}

gboolean on_print(WebKitWebView* view, WebKitPrintOperation* operation, gpointer /*unused*/) {
  run_print_dialog(view, operation, nullptr, nullptr);
  return TRUE;
}

#ifdef QUILLIX_AUTOMATION
// WebKit ignores window.print() in a view that a driver controls. Test builds that print to a file
// give such a view a window.print() that asks the shell, which runs the same dialog and answers
// once printing has ended: a promise of the end, where the real one returns at the end.
constexpr const char* automation_print_handler = "quillixPrint";
constexpr const char* automation_print_script =
    "window.print = () => window.webkit.messageHandlers.quillixPrint.postMessage(null);";

void answer_automation_print(WebKitPrintOperation* /*operation*/, gpointer data) {
  auto* reply = static_cast<WebKitScriptMessageReply*>(data);
  JSCContext* context = jsc_context_new();
  JSCValue* done = jsc_value_new_null(context);
  webkit_script_message_reply_return_value(reply, done);
  g_object_unref(done);
  g_object_unref(context);
  webkit_script_message_reply_unref(reply);
}

gboolean on_automation_print(WebKitUserContentManager* /*content*/, JSCValue* /*message*/,
                             WebKitScriptMessageReply* reply, gpointer view) {
  auto* web_view = static_cast<WebKitWebView*>(view);
  WebKitPrintOperation* operation = webkit_print_operation_new(web_view);
  run_print_dialog(web_view, operation, answer_automation_print,
                   webkit_script_message_reply_ref(reply));
  g_object_unref(operation);
  return TRUE;
}

void let_driven_view_print(WebKitWebView* view) {
  if (!webkit_web_view_is_controlled_by_automation(view) || print_to_file_path() == nullptr) {
    return;
  }
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
  WebKitUserScript* script =
      webkit_user_script_new(automation_print_script, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
  const std::string signal =
      std::string("script-message-with-reply-received::") + automation_print_handler;
  g_signal_connect(content, signal.c_str(), G_CALLBACK(on_automation_print), view);
  webkit_user_content_manager_register_script_message_handler_with_reply(
      content, automation_print_handler, nullptr);
}
#endif

} // namespace

void handle_page_print(WebKitWebView* view) {
  g_signal_connect(view, "print", G_CALLBACK(on_print), nullptr);
#ifdef QUILLIX_AUTOMATION
  let_driven_view_print(view);
#endif
}

} // namespace quillix::shell
