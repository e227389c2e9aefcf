#pragma once

// What the WebView2 window does that needs no Windows call: the page's id-tagged messages, the
// answers to the view's resource requests, and the window's sizes. The Windows shell only carries
// these between WebView2 and the page.

#include "shell/assets.hpp"
#include "shell/bridge.hpp"

#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace quillix::shell {

// WebView2 serves no scheme of our own making, so the page comes from an https host name that no
// network can answer for: ".localhost" names never leave the machine.
inline constexpr std::string_view webview2_origin = "https://quillix.localhost/";

// The filter the view's resource requests are caught with.
inline constexpr std::string_view webview2_resource_filter = "https://quillix.localhost/*";

// A request the page posted, with the id its answer goes back under.
struct WebviewRequest {
  nlohmann::json id;
  BridgeRequest request;
};

// What one message the page posted, {id, command, args} as JSON text, from the page at `source`,
// asks: nothing (no numeric id, so no request waits for an answer), the answer to send at once
// (a refusal), or a request to answer.
using WebviewMessage = std::variant<std::monostate, std::string, WebviewRequest>;
[[nodiscard]] WebviewMessage read_webview_message(std::string_view message_json,
                                                  std::string_view source, std::string_view origin);

// The message that answers the request `id`: {id, ok: true, answer: <the command's JSON result as
// text>} or {id, ok: false, error: <text>}.
[[nodiscard]] std::string webview_reply(const nlohmann::json& id, const BridgeAnswer& answer);

// What a resource request for `uri` names.
struct NotServed {
  friend bool operator==(const NotServed&, const NotServed&) = default;
};
using ResourceTarget = std::variant<NotServed, const Asset*, const ServedFile*>;

// The file of the page, or the file from disk, that `uri` names within `origin`; the path ends
// before any query or fragment. Every other origin is served nothing.
[[nodiscard]] ResourceTarget find_resource(std::string_view uri, std::string_view origin,
                                           AssetTable table, std::span<const ServedFile> files);

// One answer to a resource request, as WebView2 builds its response.
struct ResourceAnswer {
  int status = 404;
  std::string reason = "Not Found";
  std::string headers; // "Name: value" lines joined by CR LF
  std::string body;

  friend bool operator==(const ResourceAnswer&, const ResourceAnswer&) = default;
};

// A page file's bytes as `mime_type`; `fresh` asks the view never to keep a copy (a file from
// disk that one address serves whatever the program named last).
[[nodiscard]] ResourceAnswer resource_found(std::string body, std::string_view mime_type,
                                            bool fresh);
[[nodiscard]] ResourceAnswer resource_not_found();
// A file that cannot be read or decoded: the text says why.
[[nodiscard]] ResourceAnswer resource_failed(std::string text);

// A size in logical pixels on a screen of `dpi` dots per inch (96 is 100 %).
[[nodiscard]] int scale_for_dpi(int logical, unsigned dpi);

// The page script, run at document start, that defines window.quillix.invoke(command, args) on
// top of window.chrome.webview, whose postMessage answers nothing.
extern const std::string_view webview2_page_script;

// The script that asks the page whether the window may close.
inline constexpr std::string_view close_request_script =
    "window.dispatchEvent(new Event('quillix:close-request'))";

// The message shown and written when the system has no WebView2 runtime.
inline constexpr std::string_view missing_runtime_text =
    "Quillix needs the Microsoft Edge WebView2 Runtime, which is not installed on this computer. "
    "Install the WebView2 Runtime from Microsoft and start Quillix again.";

} // namespace quillix::shell
