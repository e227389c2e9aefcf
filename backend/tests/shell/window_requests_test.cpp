#include "shell/window_requests.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

using quillix::shell::answer_window_request;
using quillix::shell::BridgeAnswer;
using quillix::shell::ChooserMode;
using quillix::shell::scripted_choice;
using quillix::shell::StartInfo;
using quillix::shell::WindowActions;

// Records what the page asked the window to do, and chooses what the test prepared.
struct FakeWindow {
  // What the chooser returns; nullopt stands for a cancelled dialog.
  std::optional<std::string> choice;
  // Grows over all requests made to the same window, so a test can check the whole sequence once
  // at its end.
  std::vector<std::string> done;
  // The callbacks are matched to WindowActions by position alone. Creating a folder, opening an
  // address and resolving a path share one signature, so the compiler would not notice if they
  // were swapped. Several capture this, so the window must outlive the returned actions.
  WindowActions actions() {
    return {
        [this](ChooserMode mode, const std::string& suggested) {
          // Each name ends in a space, so an empty suggestion is recorded as "open " with the
          // space kept.
          const char* name = mode == ChooserMode::open   ? "open "
                             : mode == ChooserMode::save ? "save "
                                                         : "folder ";
          done.push_back(name + suggested);
          return choice;
        },
        [this](const std::string& title, bool unsaved) {
          done.push_back("title " + title + (unsaved ? " unsaved" : " saved"));
        },
        [this] { done.emplace_back("close"); },
        [](const std::string& path) -> std::optional<quillix::file_info> {
          if (path == "/there") {
            // The values are the modification time as seconds and nanoseconds, the size, and
            // whether it is a folder.
            return quillix::file_info{{1765000000, 123456789}, 2048, false};
          }
          if (path == "/home/ann/taxes/2025") {
            return quillix::file_info{{1765000000, 7}, 4096, true};
          }
          return std::nullopt;
        },
        [](const std::string& path) { return path == "/tmp/dangling"; },
        [this](const std::string& path) -> std::optional<std::string> {
          // Recorded before the refusal below, so failed attempts appear in the list too.
          done.push_back("create " + path);
          if (path == "/locked/taxes") {
            return "Permission denied (os error 13)";
          }
          return std::nullopt;
        },
        [this](const std::string& address) -> std::optional<std::string> {
          done.push_back("open " + address);
          // This text reaches the page unchanged, whereas the reason given for a failed folder
          // creation is put after "Could not create folder <path>: ".
          if (address != "/forms/filled.pdf") {
            return "Nothing is shown at " + address + ".";
          }
          return std::nullopt;
        },
        [this] { done.emplace_back("cancel runs"); },
        [](const std::string& path) -> std::optional<std::string> {
          if (path == "/home/ann/linked/tax_form_files") {
            return "/opt/ots/tax_form_files";
          }
          return std::nullopt;
        },
    };
  }
};

// When a command is not handled, the answer keeps its default value and means nothing.
struct Outcome {
  bool handled = false;
  BridgeAnswer answer;
};

// The responder writes into a local variable by reference, so the answer has to arrive before
// answer_window_request returns. The argument text must be valid JSON, or parse throws and the
// test fails.
Outcome ask(FakeWindow& window, std::string_view command, const std::string& args,
            StartInfo start = {"/home/ann", std::nullopt, "/usr/lib/quillix/vendor/ots"}) {
  Outcome outcome;
  outcome.handled =
      answer_window_request(command, nlohmann::json::parse(args), start, window.actions(),
                            [&outcome](bool ok, const std::string& json) {
                              outcome.answer = {ok, json};
                            });
  return outcome;
}

// The answer is compared as text, so the order of its keys counts. The first request leaves the
// fourth start value at its default, which appears as pageRestarted false, and its missing start
// file appears as null.
TEST(window_requests, tells_the_page_its_home_and_start_file) {
  FakeWindow window;
  EXPECT_EQ(ask(window, "window_start", "{}").answer,
            (BridgeAnswer{
                true, R"({"home":"/home/ann","startFile":null,)"
                      R"("shippedFolder":"/usr/lib/quillix/vendor/ots","pageRestarted":false})"}));
  EXPECT_EQ(ask(window, "window_start", "{}", {"/home/ann", "/tmp/r.txt", "/ots", true}).answer,
            (BridgeAnswer{true, R"({"home":"/home/ann","startFile":"/tmp/r.txt",)"
                                R"("shippedFolder":"/ots","pageRestarted":true})"}));
}

// Cancelling is a success with a null path, not an error, so the page can tell it from a refused
// request.
TEST(window_requests, answers_the_chosen_path_or_null_when_cancelled) {
  FakeWindow window;
  window.choice = "/home/ann/return.txt";
  EXPECT_EQ(ask(window, "choose_file", R"({"mode":"save","path":"/home/ann/r.txt"})").answer,
            (BridgeAnswer{true, R"({"path":"/home/ann/return.txt"})"}));
  window.choice.reset();
  EXPECT_EQ(ask(window, "choose_file", R"({"mode":"open","path":""})").answer,
            (BridgeAnswer{true, R"({"path":null})"}));
  window.choice = "/opt/ots";
  EXPECT_EQ(ask(window, "choose_file", R"({"mode":"folder","path":"/opt"})").answer,
            (BridgeAnswer{true, R"({"path":"/opt/ots"})"}));
  EXPECT_EQ(window.done,
            (std::vector<std::string>{"save /home/ann/r.txt", "open ", "folder /opt"}));
}

// The third request lacks its path and is refused before the window is called, which is why the
// record holds only two attempts. Error texts are JSON strings, so the expected ones are built
// with dump().
TEST(window_requests, creates_a_folder_or_says_why_it_could_not) {
  FakeWindow window;
  EXPECT_EQ(ask(window, "create_folder", R"({"path":"/home/ann/taxes"})").answer,
            (BridgeAnswer{true, "{}"}));
  EXPECT_EQ(ask(window, "create_folder", R"({"path":"/locked/taxes"})").answer,
            (BridgeAnswer{false, nlohmann::json("Could not create folder /locked/taxes: "
                                                "Permission denied (os error 13)")
                                     .dump()}));
  EXPECT_EQ(ask(window, "create_folder", "{}").answer,
            (BridgeAnswer{false, nlohmann::json("invalid args `path` for command "
                                                "`create_folder`: missing required key path")
                                     .dump()}));
  EXPECT_EQ(window.done,
            (std::vector<std::string>{"create /home/ann/taxes", "create /locked/taxes"}));
}

TEST(window_requests, shows_the_document_and_closes_and_tells_whether_a_file_or_folder_exists) {
  FakeWindow window;
  EXPECT_EQ(ask(window, "show_document", R"({"title":"*r.txt — Quillix","unsaved":true})").answer,
            (BridgeAnswer{true, "{}"}));
  // The milliseconds are cut, not rounded: 123456789 ns gives 123. The full nanosecond count is
  // sent as text because its 19 digits go beyond 2^53, up to which a JavaScript number holds every
  // integer exactly.
  EXPECT_EQ(ask(window, "file_exists", R"({"path":"/there"})").answer,
            (BridgeAnswer{true, R"({"exists":true,"modified":1765000000123,)"
                                R"("modifiedNs":"1765000000123456789","size":2048,"folder":false,)"
                                R"("link":false})"}));
  // The nanoseconds are padded to nine digits: 7 becomes 000000007 after the seconds. Without the
  // padding the number would be far too small. In milliseconds the 7 ns vanish.
  EXPECT_EQ(ask(window, "file_exists", R"({"path":"/home/ann/taxes/2025"})").answer,
            (BridgeAnswer{true, R"({"exists":true,"modified":1765000000000,)"
                                R"("modifiedNs":"1765000000000000007","size":4096,"folder":true,)"
                                R"("link":false})"}));
  // For a missing path the time and size are null, while folder and link remain booleans.
  EXPECT_EQ(ask(window, "file_exists", R"({"path":"/elsewhere"})").answer,
            (BridgeAnswer{true, R"({"exists":false,"modified":null,"modifiedNs":null,"size":null,)"
                                R"("folder":false,"link":false})"}));
  // A link that leads to nothing: a save there would create its target.
  EXPECT_EQ(ask(window, "file_exists", R"({"path":"/tmp/dangling"})").answer,
            (BridgeAnswer{true, R"({"exists":false,"modified":null,"modifiedNs":null,"size":null,)"
                                R"("folder":false,"link":true})"}));
  EXPECT_EQ(ask(window, "close_window", "{}").answer, (BridgeAnswer{true, "{}"}));
  // The file_exists requests leave no trace here, as their callbacks do not record.
  EXPECT_EQ(window.done, (std::vector<std::string>{"title *r.txt — Quillix unsaved", "close"}));
}

// Bad arguments still count as handled, so the request is not offered to anything else, and the
// chooser must not open.
TEST(window_requests, refuses_bad_arguments_with_the_key_and_the_problem) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"path":""})",
       "invalid args `mode` for command `choose_file`: missing required key mode"},
      {R"({"mode":"pick","path":""})",
       R"(invalid args `mode` for command `choose_file`: expected "open", "save" or "folder")"},
      {R"({"mode":"open","path":3})",
       "invalid args `path` for command `choose_file`: expected a string"},
  };
  for (const auto& [args, message] : cases) {
    // A fresh window for each case, so that the empty record speaks for that case alone.
    FakeWindow window;
    const auto outcome = ask(window, "choose_file", args);
    EXPECT_TRUE(outcome.handled);
    EXPECT_EQ(outcome.answer, (BridgeAnswer{false, nlohmann::json(message).dump()})) << args;
    EXPECT_TRUE(window.done.empty());
  }
  FakeWindow window;
  // The text "yes" is not converted to true; only a JSON boolean is accepted.
  EXPECT_EQ(ask(window, "show_document", R"({"title":"Quillix","unsaved":"yes"})").answer,
            (BridgeAnswer{false, nlohmann::json("invalid args `unsaved` for command "
                                                "`show_document`: expected a boolean")
                                     .dump()}));
}

// The window decides which addresses are known: /etc/passwd reaches its callback and is refused
// there. A request with the key path instead of address is refused earlier and never recorded.
TEST(window_requests, opens_a_served_file_by_its_address_only) {
  FakeWindow window;
  EXPECT_EQ(ask(window, "open_served", R"({"address":"/forms/filled.pdf"})").answer,
            (BridgeAnswer{true, "{}"}));
  EXPECT_EQ(ask(window, "open_served", R"({"address":"/etc/passwd"})").answer,
            (BridgeAnswer{false, nlohmann::json("Nothing is shown at /etc/passwd.").dump()}));
  EXPECT_EQ(ask(window, "open_served", R"({"path":"/tmp/x.pdf"})").answer,
            (BridgeAnswer{false, nlohmann::json("invalid args `address` for command "
                                                "`open_served`: missing required key address")
                                     .dump()}));
  EXPECT_EQ(window.done, (std::vector<std::string>{"open /forms/filled.pdf", "open /etc/passwd"}));
}

// The success answer is already there when the request returns, and the callback has run exactly
// once.
TEST(window_requests, cancels_the_run_under_way_at_once) {
  FakeWindow window;
  const auto outcome = ask(window, "cancel_runs", "{}");
  EXPECT_TRUE(outcome.handled);
  EXPECT_EQ(outcome.answer, (BridgeAnswer{true, "{}"}));
  EXPECT_EQ(window.done, std::vector<std::string>{"cancel runs"});
}

// Names are compared whole: choose_files differs from choose_file by one letter and is left alone.
TEST(window_requests, leaves_every_other_name_to_the_commands) {
  FakeWindow window;
  EXPECT_FALSE(ask(window, "read_template", "{}").handled);
  EXPECT_FALSE(ask(window, "choose_files", "{}").handled);
}

TEST(window_requests, a_scripted_chooser_answers_its_first_line_and_records_the_question) {
  const auto dir = std::filesystem::temp_directory_path() / "quillix-chooser-test";
  std::filesystem::create_directories(dir);
  const std::string script = (dir / "answer").string();
  // Questions are appended to this file, so lines left by an interrupted run would spoil the exact
  // comparison below.
  std::filesystem::remove(script + ".asked");
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the chooser reads it.
  std::ofstream(script) << "/home/ann/chosen.txt\nignored\n";
  EXPECT_EQ(scripted_choice(script, ChooserMode::open, "/home/ann"), "/home/ann/chosen.txt");
  // An empty first line means cancelled. The script is not used up by reading, so the next two
  // questions both get this answer.
  std::ofstream(script) << "\n";
  EXPECT_EQ(scripted_choice(script, ChooserMode::save, ""), std::nullopt);
  EXPECT_EQ(scripted_choice(script, ChooserMode::folder, "/opt"), std::nullopt);
  std::ifstream asked(script + ".asked");
  std::stringstream lines;
  lines << asked.rdbuf();
  // Every question is recorded, cancelled ones too, as the mode, a space and the suggestion, which
  // leaves "save " for an empty one.
  EXPECT_EQ(lines.str(), "open /home/ann\nsave \nfolder /opt\n");
  asked.close(); // Windows removes no file that is open
  std::filesystem::remove_all(dir);
}

} // namespace

// A path that cannot be resolved is a success with null, in the same shape as a cancelled chooser;
// only the argument of the wrong type is an error.
TEST(window_requests, names_a_file_by_its_real_path_or_null_when_nothing_is_there) {
  FakeWindow window;
  EXPECT_EQ(ask(window, "real_path", R"({"path":"/home/ann/linked/tax_form_files"})").answer,
            (BridgeAnswer{true, R"({"path":"/opt/ots/tax_form_files"})"}));
  EXPECT_EQ(ask(window, "real_path", R"({"path":"/gone"})").answer,
            (BridgeAnswer{true, R"({"path":null})"}));
  EXPECT_EQ(ask(window, "real_path", R"({"path":7})").answer,
            (BridgeAnswer{false, nlohmann::json("invalid args `path` for command `real_path`: "
                                                "expected a string")
                                     .dump()}));
}
