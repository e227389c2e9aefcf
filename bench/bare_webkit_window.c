/* The comparison program for bench/startup.sh: a bare GTK 3 window with a WebKitGTK view that
 * shows a static page, with toolkit defaults. With "--automation" a WebDriver session can drive
 * it, as it does the real program, so both are measured the same way. */
#include <gtk/gtk.h>
#include <string.h>
#include <webkit2/webkit2.h>

/* The script stores the time at which it first runs, in milliseconds since the page's time origin,
   on the window object, where later scripts can read it. */
static const char page[] =
    "<!doctype html><html lang=\"en\"><head><meta charset=\"UTF-8\"><title>Bare</title>"
    "<script>window.firstScript = performance.now();</script></head>"
    "<body><h1>A static page</h1><p>Nothing else.</p></body></html>";

/* Set in main before any view is created, since create_view passes it on. */
static WebKitWebContext* context;
/* Stays NULL until open_window runs; on_create_web_view uses that to tell whether the one window
   exists. */
static GtkWidget* window;

static void open_window(WebKitWebView* view) {
  window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Bare WebKit");
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 860);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  /* The swapped form passes the window, not the view, to gtk_widget_destroy. A page that closes
     itself thus destroys the window, whose "destroy" signal then ends gtk_main. */
  g_signal_connect_swapped(view, "close", G_CALLBACK(gtk_widget_destroy), window);
  gtk_widget_show_all(window);
  webkit_web_view_load_html(view, page, "bare://localhost/");
}

/* Both properties can be set only at construction, hence g_object_new with a property list. */
static WebKitWebView* create_view(gboolean automation) {
  return WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                      "is-controlled-by-automation", automation, NULL));
}

static WebKitWebView* on_create_web_view(WebKitAutomationSession* session, gpointer data) {
  (void)session;
  (void)data;
  /* One window is the limit: a further request in the session gets no view. */
  if (window != NULL)
    return NULL;
  WebKitWebView* view = create_view(TRUE);
  open_window(view);
  return view;
}

static void on_automation_started(WebKitWebContext* ctx, WebKitAutomationSession* session,
                                  gpointer data) {
  (void)ctx;
  (void)data;
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, "Bare");
  webkit_automation_session_set_application_info(session, info);
  /* The session holds its own reference, so the local one is given up. */
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), NULL);
}

/* Without the flag the window opens at once. With it nothing opens here: the program waits in
   gtk_main until a session starts and asks for a view, so the handler must be connected before the
   loop runs. */
int main(int argc, char** argv) {
  gboolean automation = argc == 2 && strcmp(argv[1], "--automation") == 0;
  gtk_init(NULL, NULL);
  context = webkit_web_context_get_default();
  if (automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), NULL);
  } else {
    open_window(create_view(FALSE));
  }
  gtk_main();
  return 0;
}
