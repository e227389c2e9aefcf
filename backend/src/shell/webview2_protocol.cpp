/*
 * Carries commands between the page and the program as JSON text, and turns resource addresses
 * into files and HTTP-style answers. The script at the end numbers each request and keeps its
 * promise in a map; read_webview_message checks the posted text, and webview_reply wraps the
 * outcome under the same id, which lets the script settle that promise. Resource requests take a
 * separate path: find_resource picks the target, and the resource_* functions build status,
 * headers and body. The C++ functions keep no state between calls.
 */
#include "shell/webview2_protocol.hpp"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <utility>

namespace quillix::shell {
namespace {} // namespace

std::string webview_reply(const nlohmann::json& id, const BridgeAnswer& answer) {
  nlohmann::json reply = {{"id", id}, {"ok", answer.ok}};
  // The payload stays a string inside the reply: the page script parses "answer" a second time,
  // but passes "error" on as plain text.
  reply[answer.ok ? "answer" : "error"] = answer.payload;
  return reply.dump();
}

WebviewMessage read_webview_message(std::string_view message_json, std::string_view source,
                                    std::string_view origin) {
  // With exceptions turned off, malformed text gives a discarded value, which the object check
  // below also rejects.
  auto message = nlohmann::json::parse(message_json, nullptr, false);
  if (!message.is_object()) {
    return std::monostate{};
  }
  const auto id = message.find("id");
  // 1.0 and "1" are refused too, and silently, as there is no usable id to answer under.
  if (id == message.end() || !id->is_number_integer()) {
    return std::monostate{};
  }
  // Copied because the erase below invalidates the iterator, while the id is still needed for the
  // reply.
  nlohmann::json request_id = *id;
  // Another page loaded into the view, or a frame of one, must not run commands.
  if (!is_app_uri(source, origin)) {
    return webview_reply(request_id,
                         {false, "Commands are accepted only from the app's own page."});
  }
  message.erase("id");
  auto request = parse_bridge_message(message.dump());
  if (!request) {
    return webview_reply(request_id, request.error());
  }
  return WebviewRequest{std::move(request_id), std::move(*request)};
}

ResourceTarget find_resource(std::string_view uri, std::string_view origin, AssetTable table,
                             std::span<const ServedFile> files) {
  if (!is_app_uri(uri, origin)) {
    return NotServed{};
  }
  std::string_view rest = uri.substr(origin.size());
  rest = rest.substr(0, rest.find_first_of("?#"));
  std::string path(1, '/');
  path.append(rest);
  // Looked up first, so a served file wins over an embedded asset at the same path.
  if (const ServedFile* served = find_served_file(files, path)) {
    return served;
  }
  if (const Asset* asset = find_asset(table, path)) {
    return asset;
  }
  return NotServed{};
}

ResourceAnswer resource_found(std::string body, std::string_view mime_type, bool fresh) {
  std::string headers = "Content-Type: " + std::string(mime_type);
  if (fresh) {
    headers += "\r\nCache-Control: no-store";
  }
  return {200, "OK", std::move(headers), std::move(body)};
}

ResourceAnswer resource_not_found() {
  return {404, "Not Found", "Content-Type: text/plain", "Not found"};
}

ResourceAnswer resource_failed(std::string text) {
  return {500, "Internal Server Error", "Content-Type: text/plain", std::move(text)};
}

int scale_for_dpi(int logical, unsigned dpi) {
  // Rounded to the nearest pixel, as Windows' MulDiv does.
  const std::int64_t scaled = std::int64_t{logical} * dpi;
  // Division truncates towards zero, so half of 96 is added away from zero first: 10 at 120 dpi
  // gives (1200 + 48) / 96 = 13, and -10 gives -13.
  return static_cast<int>((scaled + (scaled >= 0 ? 48 : -48)) / 96);
}

// The view's postMessage returns nothing, so each request carries an id and its promise waits for
// the answer with that id. Answers and failures cross as in the other shell: the result as JSON
// text, failures as plain text.
const std::string_view webview2_page_script = R"js((() => {
  "use strict";
  const view = window.chrome && window.chrome.webview;
  const pending = new Map();
  let last = 0;
  const text = (error) => (error instanceof Error ? error.message : String(error));
  if (view) {
    view.addEventListener("message", (event) => {
      let reply;
      try {
        reply = typeof event.data === "string" ? JSON.parse(event.data) : event.data;
      } catch {
        return;
      }
      const waiting = reply && typeof reply === "object" ? pending.get(reply.id) : undefined;
      if (!waiting) {
        return;
      }
      pending.delete(reply.id);
      if (reply.ok !== true) {
        waiting.reject(typeof reply.error === "string" ? reply.error : "The command failed.");
        return;
      }
      let value;
      try {
        value = JSON.parse(reply.answer);
      } catch {
        waiting.reject("The command's answer is not JSON.");
        return;
      }
      waiting.resolve(value);
    });
  }
  const invoke = (command, args) =>
    new Promise((resolve, reject) => {
      if (!view) {
        reject("The command bridge is not available.");
        return;
      }
      last += 1;
      const id = last;
      pending.set(id, { resolve, reject });
      try {
        view.postMessage(JSON.stringify({ id, command, args }));
      } catch (error) {
        pending.delete(id);
        reject(text(error));
      }
    });
  Object.defineProperty(window, "quillix", {
    value: Object.freeze({ invoke }),
    writable: false,
    configurable: false,
  });
})();
)js";

} // namespace quillix::shell
