/*
 * Checks how a message from the page becomes an answer, and which addresses the window lets a page
 * go to. A message is first parsed; only a well-formed one reaches a handler, which returns
 * whether it knows the command and reports its result through the Responder as JSON text. The
 * tests play handlers that answer, decline, throw, stay silent or answer twice, and compare the
 * whole BridgeAnswer. The remaining tests call the address checks directly and search the page
 * script's text.
 */
#include "shell/bridge.hpp"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using quillix::shell::answer_bridge_request;
using quillix::shell::BridgeAnswer;
using quillix::shell::is_app_uri;
using quillix::shell::judge_navigation;
using quillix::shell::NavigationVerdict;
using quillix::shell::parse_bridge_message;
using quillix::shell::Responder;

// Knows one command, "echo", which answers {"got": args}; "fail" answers an error.
struct FakeHandler {
  // Tells a refusal made before the handler was asked (0) from one made after it declined (1).
  int calls = 0;
  std::string last_command;

  bool operator()(std::string_view command, const nlohmann::json& args, const Responder& respond) {
    ++calls;
    // Copied into a string because the view points into a request that lives only as long as
    // answer_message.
    last_command = command;
    if (command == "echo") {
      respond(true, nlohmann::json{{"got", args}}.dump());
      return true;
    }
    if (command == "fail") {
      // An error travels as a JSON string, quotes included; the failure test expects the answer
      // without them.
      respond(false, nlohmann::json("Could not read file /x: No such file (os error 2)").dump());
      return true;
    }
    // False with no answer given means the command is unknown here; the refusal that names it
    // comes from answer_bridge_request.
    return false;
  }
};

// What the page gets for one message: a refusal of a malformed one, else the handler's answer.
template <class Handler>
BridgeAnswer answer_message(const std::string& message, Handler&& handler) {
  const auto request = parse_bridge_message(message);
  return request ? answer_bridge_request(*request, std::forward<Handler>(handler))
                 : request.error();
}

BridgeAnswer send(FakeHandler& handler, const std::string& message) {
  // With std::ref the counts land in the test's own handler even where the callable is copied on
  // the way.
  return answer_message(message, std::ref(handler));
}

TEST(bridge, success_answers_the_result_json) {
  FakeHandler handler;
  const auto answer = send(handler, R"({"command":"echo","args":{"path":"/tmp/a"}})");
  // The parentheses around BridgeAnswer are needed: the preprocessor does not group by braces, so
  // the comma inside would split the macro's arguments.
  EXPECT_EQ(answer, (BridgeAnswer{true, R"({"got":{"path":"/tmp/a"}})"}));
  EXPECT_EQ(handler.last_command, "echo");
}

TEST(bridge, failure_answers_the_plain_message_text) {
  FakeHandler handler;
  EXPECT_EQ(send(handler, R"({"command":"fail","args":{}})"),
            (BridgeAnswer{false, "Could not read file /x: No such file (os error 2)"}));
}

TEST(bridge, unknown_command_is_named_in_the_refusal) {
  FakeHandler handler;
  EXPECT_EQ(send(handler, R"({"command":"read_templat","args":{}})"),
            (BridgeAnswer{false, "command read_templat not found"}));
  // The handler was asked once and declined, unlike a malformed message, which leaves the count at
  // 0.
  EXPECT_EQ(handler.calls, 1);
}

TEST(bridge, malformed_messages_never_reach_the_handler) {
  struct Case {
    std::string message;
    std::string error;
  };
  // The cases follow three demands: the message is an object, its command is a string, its args
  // are an object. Text that is not JSON gets the same refusal as JSON of another kind, and the
  // third refusal can name the command because that has been read by then.
  const std::vector<Case> cases = {
      {"", "Malformed command request: the message is not an object."},
      {"[1,2]", "Malformed command request: the message is not an object."},
      {R"("echo")", "Malformed command request: the message is not an object."},
      {"{not json", "Malformed command request: the message is not an object."},
      {R"({"args":{}})", "Malformed command request: the command name is not a string."},
      {R"({"command":7,"args":{}})",
       "Malformed command request: the command name is not a string."},
      {R"({"command":"echo"})",
       "Malformed command request: the arguments of command echo are not an object."},
      {R"({"command":"echo","args":null})",
       "Malformed command request: the arguments of command echo are not an object."},
      {R"({"command":"echo","args":["a"]})",
       "Malformed command request: the arguments of command echo are not an object."},
  };
  for (const Case& c : cases) {
    // A fresh handler for each case, so that a count of 0 speaks for this message alone.
    FakeHandler handler;
    EXPECT_EQ(send(handler, c.message), (BridgeAnswer{false, c.error})) << c.message;
    EXPECT_EQ(handler.calls, 0) << c.message;
  }
}

TEST(bridge, a_handler_that_throws_or_stays_silent_still_gets_an_answer) {
  // The return type is spelled out because a body that only throws would be deduced as void, and a
  // handler has to return bool.
  const auto throwing = [](std::string_view, const nlohmann::json&, const Responder&) -> bool {
    throw std::runtime_error("boom");
  };
  EXPECT_EQ(answer_message(R"({"command":"x","args":{}})", throwing),
            (BridgeAnswer{false, "command x failed: boom"}));
  // Claims the command by returning true but never calls respond, so the refusal has to be
  // supplied for it.
  const auto silent = [](std::string_view, const nlohmann::json&, const Responder&) {
    return true;
  };
  EXPECT_EQ(answer_message(R"({"command":"x","args":{}})", silent),
            (BridgeAnswer{false, "command x gave no answer."}));
}

TEST(bridge, only_the_first_answer_counts) {
  // The two answers differ in both success and text, so the comparison shows which one was kept.
  const auto twice = [](std::string_view, const nlohmann::json&, const Responder& respond) {
    respond(true, R"({"path":"a"})");
    respond(false, R"("late")");
    return true;
  };
  EXPECT_EQ(answer_message(R"({"command":"x","args":{}})", twice),
            (BridgeAnswer{true, R"({"path":"a"})"}));
}

TEST(bridge, app_uri_must_start_with_the_whole_origin) {
  const std::string origin = "quillix://localhost/";
  EXPECT_TRUE(is_app_uri("quillix://localhost/", origin));
  EXPECT_TRUE(is_app_uri("quillix://localhost/index.html#wizard", origin));
  EXPECT_FALSE(is_app_uri("quillix://localhost.evil.example/", origin));
  EXPECT_FALSE(is_app_uri("quillix://localhost", origin));
  EXPECT_FALSE(is_app_uri("https://localhost/", origin));
  EXPECT_FALSE(is_app_uri("about:blank", origin));
  EXPECT_FALSE(is_app_uri("", origin));
  EXPECT_TRUE(is_app_uri("http://127.0.0.1:1420/src/main.tsx", "http://127.0.0.1:1420/"));
  // Port 14200 begins with 1420, so here too only the "/" after the port tells the two apart.
  EXPECT_FALSE(is_app_uri("http://127.0.0.1:14200/", "http://127.0.0.1:1420/"));
  EXPECT_FALSE(is_app_uri("quillix://localhost/", "quillix://localhost")); // origin needs its "/"
}

TEST(bridge, navigation_stays_in_the_app_and_clicked_https_links_go_outside) {
  struct Case {
    std::string uri;
    bool clicked;
    NavigationVerdict verdict;
  };
  const std::vector<Case> cases = {
      {"quillix://localhost/index.html", false, NavigationVerdict::allow},
      {"quillix://localhost/index.html", true, NavigationVerdict::allow},
      {"about:blank", false, NavigationVerdict::allow},
      {"https://www.irs.gov/forms", true, NavigationVerdict::open_externally},
      {"https://www.irs.gov/forms", false, NavigationVerdict::ignore},
      {"http://www.irs.gov/", true, NavigationVerdict::ignore},
      {"file:///etc/passwd", true, NavigationVerdict::ignore},
      {"javascript:alert(1)", true, NavigationVerdict::ignore},
      {"data:text/html,hi", true, NavigationVerdict::ignore},
      {"quillix://localhost.evil.example/", true, NavigationVerdict::ignore},
      {"https://", true, NavigationVerdict::ignore},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(judge_navigation(c.uri, "quillix://localhost/", c.clicked), c.verdict)
        << c.uri << " clicked=" << c.clicked;
  }
}

TEST(bridge, page_script_defines_invoke_on_the_registered_handler) {
  // Only the script's text is searched; nothing runs it. Looking for "." followed by
  // bridge_handler_name catches a script and a constant that no longer agree on the name.
  const std::string script(quillix::shell::bridge_page_script);
  EXPECT_NE(script.find("messageHandlers"), std::string::npos);
  EXPECT_NE(script.find("." + std::string(quillix::shell::bridge_handler_name)), std::string::npos);
  EXPECT_NE(script.find("\"quillix\""), std::string::npos);
}

} // namespace
