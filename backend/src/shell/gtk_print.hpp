#pragma once

#include <webkit2/webkit2.h>

namespace quillix::shell {

// Answers the page's window.print() in `view` with the system's print dialog over the view's
// window, on the chosen printer's own paper.
void handle_page_print(WebKitWebView* view);

} // namespace quillix::shell
