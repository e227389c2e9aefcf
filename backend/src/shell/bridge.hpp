#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>

namespace quillix::shell {

// Sends the one answer of a request: ok with the result as JSON text, or not ok with the error
// message as a JSON string.
using Responder = std::function<void(bool ok, std::string json)>;

// Serves one command request; returns false, without answering, for an unknown command name.
using RequestHandler = std::function<bool(std::string_view command, const nlohmann::json& args,
                                          const Responder& respond)>;

// What the page's promise settles with: ok with a JSON value text, or not ok with the error text.
struct BridgeAnswer {
  bool ok = false;
  std::string payload;

  friend bool operator==(const BridgeAnswer&, const BridgeAnswer&) = default;
};

// One request the page posted: the command's name and its arguments.
struct BridgeRequest {
  std::string command;
  nlohmann::json args;
};

// Reads one message {command, args} that the page posted, as JSON text; the refusal to answer
// with when it is malformed.
[[nodiscard]] tl::expected<BridgeRequest, BridgeAnswer>
parse_bridge_message(std::string_view message_json);

// Answers one request through `handler`, which must answer before it returns; any failure of it
// becomes the answer. Nothing when the handler does not know the command.
[[nodiscard]] std::optional<BridgeAnswer> answer_if_known(const BridgeRequest& request,
                                                          const RequestHandler& handler);

// Answers one request as answer_if_known does; a command the handler does not know is refused.
[[nodiscard]] BridgeAnswer answer_bridge_request(const BridgeRequest& request,
                                                 const RequestHandler& handler);

// Whether `uri` lies within `origin` (a scheme, host and port ending with "/").
[[nodiscard]] bool is_app_uri(std::string_view uri, std::string_view origin);

enum class NavigationVerdict { allow, open_externally, ignore };

// What to do with a navigation to `uri`; `user_clicked` marks a link the user clicked.
[[nodiscard]] NavigationVerdict judge_navigation(std::string_view uri, std::string_view origin,
                                                 bool user_clicked);

// The page script, run at document start, that defines window.quillix.invoke(command, args).
extern const std::string_view bridge_page_script;

// The name the page's script message handler is registered under.
inline constexpr std::string_view bridge_handler_name = "quillix";

} // namespace quillix::shell
