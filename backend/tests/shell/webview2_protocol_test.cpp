/*
 * Runs the functions between a WebView2 page and the app on plain values, with no window open. One
 * group takes a page message through reading, answering and wrapping, with a shared handler that
 * knows two commands. Another maps request addresses to an asset, a served file or nothing, and
 * the rest compare whole response records and scaled sizes. Most tests are tables walked by a
 * loop, so a new rule usually means a new row.
 */
#include "shell/webview2_protocol.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using quillix::shell::Asset;
using quillix::shell::find_resource;
using quillix::shell::NotServed;
using quillix::shell::RequestHandler;
using quillix::shell::ResourceAnswer;
using quillix::shell::ResourceTarget;
using quillix::shell::Responder;
using quillix::shell::ServedFile;
using quillix::shell::webview2_origin;
using quillix::shell::WebviewRequest;

// What the page gets for one message, as the window composes it: nothing, a refusal, or the
// handler's answer under the request's id.
std::optional<std::string> answer_webview_message(std::string_view message, std::string_view source,
                                                  std::string_view origin,
                                                  const RequestHandler& handler) {
  // Reading has three outcomes. A text is a refusal that is already a finished reply, id included,
  // so it goes out unchanged; a request goes on to the handler; anything else leaves the page
  // without a reply.
  auto read = quillix::shell::read_webview_message(message, source, origin);
  if (auto* refusal = std::get_if<std::string>(&read)) {
    return *refusal;
  }
  if (auto* request = std::get_if<WebviewRequest>(&read)) {
    return quillix::shell::webview_reply(
        request->id, quillix::shell::answer_bridge_request(request->request, handler));
  }
  return std::nullopt;
}

// Answers "echo" with its arguments, "fail" with an error; knows no other command.
const RequestHandler handler = [](std::string_view command, const nlohmann::json& args,
                                  const Responder& respond) {
  // A successful answer is handed over as JSON text, and the reply carries that text as one
  // string. That is why the quotes of {"path":"/a.txt"} appear escaped in the expected reply.
  if (command == "echo") {
    respond(true, args.dump());
    return true;
  }
  if (command == "fail") {
    // The error is handed over as a JSON string, quotes included, but the expected reply shows it
    // quoted only once: the bridge decodes it before wrapping.
    respond(false, nlohmann::json("Could not read file /a.txt: no such file").dump());
    return true;
  }
  // Returning false without calling respond marks the name as unknown; the "not found" text is
  // then composed by the code under test.
  return false;
};

const std::string page = "https://quillix.localhost/index.html";

TEST(webview2_protocol, answers_carry_the_request_id) {
  struct Case {
    std::string message;
    std::string source;
    std::optional<std::string> reply;
  };
  // Replies are compared as exact text, which works because nlohmann::json sorts object keys:
  // answer or error, then id, then ok. A foreign source still gets an answer under its id. The
  // source of message 12 begins with the page's own scheme and host, so a mere prefix comparison
  // would accept it. An id that is a text or a fraction counts as no id.
  const std::vector<Case> cases = {
      {R"({"id":7,"command":"echo","args":{"path":"/a.txt"}})", page,
       R"({"answer":"{\"path\":\"/a.txt\"}","id":7,"ok":true})"},
      {R"({"id":8,"command":"fail","args":{}})", page,
       R"({"error":"Could not read file /a.txt: no such file","id":8,"ok":false})"},
      {R"({"id":9,"command":"nope","args":{}})", page,
       R"({"error":"command nope not found","id":9,"ok":false})"},
      {R"({"id":10,"command":"echo"})", page,
       R"({"error":"Malformed command request: the arguments of command echo are not an object.","id":10,"ok":false})"},
      {R"({"id":11,"command":"echo","args":{}})", "https://example.com/",
       R"({"error":"Commands are accepted only from the app's own page.","id":11,"ok":false})"},
      {R"({"id":12,"command":"echo","args":{}})", "https://quillix.localhost.example.com/",
       R"({"error":"Commands are accepted only from the app's own page.","id":12,"ok":false})"},
      // Without an id no request waits for the answer.
      {R"({"command":"echo","args":{}})", page, std::nullopt},
      {R"({"id":"7","command":"echo","args":{}})", page, std::nullopt},
      {R"({"id":1.5,"command":"echo","args":{}})", page, std::nullopt},
      {R"([7,"echo"])", page, std::nullopt},
      {"{cut", page, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(answer_webview_message(c.message, c.source, webview2_origin, handler), c.reply)
        << c.message << " from " << c.source;
  }
}

// The handler echoes what it receives, so the answer shows exactly which arguments reached the
// command.
TEST(webview2_protocol, the_id_is_not_passed_to_the_command) {
  const auto reply = answer_webview_message(R"({"id":3,"command":"echo","args":{"a":1}})", page,
                                            webview2_origin, handler);
  // Stops the test here when there is no reply, since the next line dereferences the optional.
  ASSERT_TRUE(reply);
  EXPECT_EQ(nlohmann::json::parse(*reply).at("answer"), R"({"a":1})");
}

// The second and third fields stay empty and 0 because these tests look only at which entry is
// found, by its key.
const std::vector<Asset> table = {
    {"/index.html", {}, 0, "text/html"},
    {"/assets/index-AbC123.js", {}, 0, "text/javascript"},
};

std::vector<ServedFile> served_files() {
  return {{"/forms/filled.pdf", "application/pdf", [] { return std::string("/tmp/f.pdf"); }}};
}

// Turns the variant into a short text, so that cases can be written, compared and printed simply.
// The pointer in a target is followed at once, so the table or list it points into must still
// exist.
std::string describe(const ResourceTarget& target) {
  if (const auto* asset = std::get_if<const Asset*>(&target)) {
    return "asset " + std::string((*asset)->key);
  }
  if (const auto* file = std::get_if<const ServedFile*>(&target)) {
    return "file " + (*file)->address;
  }
  return "nothing";
}

TEST(webview2_protocol, resource_requests_find_the_page_files_of_our_origin_only) {
  struct Case {
    std::string uri;
    std::string target;
  };
  // The query and the fragment play no part in the lookup. A served file wins over the fallback,
  // otherwise /forms/filled.pdf would give /index.html as /returns/open does. Another scheme,
  // another host or a longer host that starts with ours finds nothing.
  const std::vector<Case> cases = {
      {"https://quillix.localhost/", "asset /index.html"},
      {"https://quillix.localhost/index.html", "asset /index.html"},
      {"https://quillix.localhost/assets/index-AbC123.js", "asset /assets/index-AbC123.js"},
      {"https://quillix.localhost/assets/index-AbC123.js?v=2", "asset /assets/index-AbC123.js"},
      {"https://quillix.localhost/assets/index-AbC123.js#top", "asset /assets/index-AbC123.js"},
      // The page's own routes fall back to its one document.
      {"https://quillix.localhost/returns/open", "asset /index.html"},
      {"https://quillix.localhost/forms/filled.pdf", "file /forms/filled.pdf"},
      {"https://quillix.localhost/forms/filled.pdf?t=5", "file /forms/filled.pdf"},
      {"https://quillix.localhost.example.com/index.html", "nothing"},
      {"https://example.com/index.html", "nothing"},
      {"http://quillix.localhost/index.html", "nothing"},
      {"quillix://localhost/index.html", "nothing"},
      {"", "nothing"},
  };
  const auto files = served_files();
  for (const Case& c : cases) {
    EXPECT_EQ(describe(find_resource(c.uri, webview2_origin, table, files)), c.target) << c.uri;
  }
}

// With no assets, the fallback has no document to give, so even /index.html finds nothing, while
// served files are looked up independently of the table.
TEST(webview2_protocol, an_empty_table_serves_nothing_but_the_named_files) {
  const auto files = served_files();
  EXPECT_EQ(
      describe(find_resource("https://quillix.localhost/index.html", webview2_origin, {}, files)),
      "nothing");
  EXPECT_EQ(describe(find_resource("https://quillix.localhost/forms/filled.pdf", webview2_origin,
                                   {}, files)),
            "file /forms/filled.pdf");
}

TEST(webview2_protocol, resource_answers_name_status_and_headers) {
  struct Case {
    ResourceAnswer answer;
    ResourceAnswer expected;
  };
  // Header lines are joined by "\r\n" with none after the last. The third argument of
  // resource_found decides whether the no-store line is added, and a failure sends its message as
  // the body.
  const std::vector<Case> cases = {
      {quillix::shell::resource_found("<p>", "text/html", false),
       {200, "OK", "Content-Type: text/html", "<p>"}},
      {quillix::shell::resource_found("%PDF", "application/pdf", true),
       {200, "OK", "Content-Type: application/pdf\r\nCache-Control: no-store", "%PDF"}},
      {quillix::shell::resource_not_found(),
       {404, "Not Found", "Content-Type: text/plain", "Not found"}},
      {quillix::shell::resource_failed("Could not decompress asset /index.html"),
       {500, "Internal Server Error", "Content-Type: text/plain",
        "Could not decompress asset /index.html"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.answer, c.expected) << c.expected.body;
  }
}

TEST(webview2_protocol, sizes_scale_with_the_screen) {
  struct Case {
    int logical;
    unsigned dpi;
    int pixels;
  };
  // The factor is dpi / 96, so 96 leaves a size unchanged and 860 at 168 gives 860 * 168 / 96 =
  // 1505. The row with 1 at 144 fixes the rounding: 1.5 becomes 2, where integer division would
  // give 1.
  const std::vector<Case> cases = {
      {960, 96, 960},    {680, 96, 680},   {960, 120, 1200}, {680, 144, 1020},
      {1280, 192, 2560}, {860, 168, 1505}, {1, 144, 2},      {0, 144, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(quillix::shell::scale_for_dpi(c.logical, c.dpi), c.pixels)
        << c.logical << " at " << c.dpi;
  }
}

} // namespace
