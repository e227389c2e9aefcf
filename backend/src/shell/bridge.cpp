/*
 * Turns a command request from the page, sent as JSON text, into one answer, and decides which
 * addresses the window may navigate to. A message is first parsed into a command name and an
 * arguments object, then handed to the handler, whose reply comes back through a callback.
 * Malformed messages, exceptions and unknown commands all end as failed answers holding plain
 * text, so none of them escapes as an exception from the handler call. The page's half is the
 * script at the end, which wraps the exchange in a promise.
 */
#include "shell/bridge.hpp"

#include <exception>
#include <optional>
#include <utility>

namespace quillix::shell {
namespace {

BridgeAnswer refuse(std::string text) {
  return {false, std::move(text)};
}

// The text of an error answer, which the handler sends as a JSON string.
std::string error_text(const std::string& json_string) {
  // With exceptions off, text that does not parse gives a discarded value, which is not a string,
  // so the raw text is returned. For example, "no file" with its quotes loses them, while {"a":1}
  // stays as it is.
  const auto parsed = nlohmann::json::parse(json_string, nullptr, false);
  return parsed.is_string() ? parsed.get<std::string>() : json_string;
}

} // namespace

tl::expected<BridgeRequest, BridgeAnswer> parse_bridge_message(std::string_view message_json) {
  // Unparsable text also fails the object check below, so it needs no case of its own.
  auto message = nlohmann::json::parse(message_json, nullptr, false);
  if (!message.is_object()) {
    return tl::unexpected(refuse("Malformed command request: the message is not an object."));
  }
  const auto command = message.find("command");
  if (command == message.end() || !command->is_string()) {
    return tl::unexpected(refuse("Malformed command request: the command name is not a string."));
  }
  std::string name = command->get<std::string>();
  const auto args = message.find("args");
  if (args == message.end() || !args->is_object()) {
    return tl::unexpected(refuse("Malformed command request: the arguments of command " + name +
                                 " are not an object."));
  }
  return BridgeRequest{std::move(name), std::move(*args)};
}

// None means only that the handler returned false, and an answer it gave before that is dropped. A
// handler that returns true must have answered by then.
std::optional<BridgeAnswer> answer_if_known(const BridgeRequest& request,
                                            const RequestHandler& handler) {
  const std::string& name = request.command;
  std::optional<BridgeAnswer> answer;
  // Refers to a local variable, so the handler must not keep the responder and call it after
  // returning.
  const Responder respond = [&answer](bool ok, std::string json) {
    if (answer) {
      return; // a request has exactly one answer: the first
    }
    answer = ok ? BridgeAnswer{true, std::move(json)} : BridgeAnswer{false, error_text(json)};
  };
  try {
    if (!handler(name, request.args, respond)) {
      return std::nullopt;
    }
  } catch (const std::exception& error) {
    // Replaces an answer the handler may have given before it threw.
    return refuse("command " + name + " failed: " + error.what());
  } catch (...) {
    return refuse("command " + name + " failed.");
  }
  if (!answer) {
    return refuse("command " + name + " gave no answer.");
  }
  return answer;
}

BridgeAnswer answer_bridge_request(const BridgeRequest& request, const RequestHandler& handler) {
  auto answer = answer_if_known(request, handler);
  if (!answer) {
    return refuse("command " + request.command + " not found");
  }
  return std::move(*answer);
}

bool is_app_uri(std::string_view uri, std::string_view origin) {
  return !origin.empty() && origin.back() == '/' && uri.starts_with(origin);
}

NavigationVerdict judge_navigation(std::string_view uri, std::string_view origin,
                                   bool user_clicked) {
  if (is_app_uri(uri, origin) || uri == "about:blank") {
    return NavigationVerdict::allow;
  }
  if (user_clicked && uri.starts_with("https://") && uri.size() > 8) {
    return NavigationVerdict::open_externally;
  }
  return NavigationVerdict::ignore;
}

// Requests and answers cross as JSON text: a long file's text then moves between the processes
// as one string, where an object would be rebuilt on each side. Plain strings for failures: the
// with-reply handler rejects with an Error, which we unwrap.
const std::string_view bridge_page_script = R"js((() => {
  "use strict";
  const handlers = window.webkit && window.webkit.messageHandlers;
  const handler = handlers ? handlers.quillix : undefined;
  const text = (error) => (error instanceof Error ? error.message : String(error));
  const invoke = (command, args) =>
    new Promise((resolve, reject) => {
      if (!handler) {
        reject("The command bridge is not available.");
        return;
      }
      try {
        handler.postMessage(JSON.stringify({ command, args })).then((answer) => {
          let value;
          try {
            value = JSON.parse(answer);
          } catch {
            reject("The command's answer is not JSON.");
            return;
          }
          resolve(value);
        }, (error) => reject(text(error)));
      } catch (error) {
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
