#include "test_support.hpp"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

namespace quillix {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::run_harness;
using testing::scratch_folder;
using testing::write_file;

// A request for `command` with the argument object `args`.
nlohmann::json request_of(const std::string& command, const nlohmann::json& args) {
  nlohmann::json request = nlohmann::json::object();
  request["command"] = command;
  request["args"] = args;
  return request;
}

// The folder that a copy of the harness resolves "__bundled__" to, read from the message of a
// template that does not exist.
std::string bundled_root_of(const std::string& program) {
  const auto run = run_harness(
      program,
      R"({"command":"read_template","args":{"otsRoot":"__bundled__","templatePath":"absent.txt"}})");
  const std::string prefix = "err \"Could not read template ";
  const std::string suffix = "/absent.txt: No such file or directory (os error 2)\"\n";
  EXPECT_EQ(run.out.rfind(prefix, 0), 0U) << run.out;
  EXPECT_GE(run.out.size(), prefix.size() + suffix.size()) << run.out;
  EXPECT_EQ(run.out.substr(run.out.size() - suffix.size()), suffix) << run.out;
  return run.out.substr(prefix.size(), run.out.size() - prefix.size() - suffix.size());
}

TEST(harness, prints_one_line_per_request) {
  scratch_folder scratch;
  write_file(scratch / "note.txt", "line\n\"quoted\"");
  const std::pair<std::string, std::string> cases[] = {
      {R"({"command":"read_text_file","args":{"path":")" + (scratch / "note.txt") + R"("}})",
       "ok {\"content\":\"line\\n\\\"quoted\\\"\"}\n"},
      {R"({"command":"read_text_file","args":{}})",
       "err \"invalid args `path` for command `read_text_file`: missing required key path\"\n"},
      {R"({"command":"read_text_file","args":{"path":""}})",
       "err \"Could not read file : No such file or directory (os error 2)\"\n"},
      {R"({"command":"Read_text_file","args":{"path":"x"}})", "unhandled\n"},
  };
  for (const auto& [request, line] : cases) {
    const auto run = run_harness(QUILLIX_HARNESS, request);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, line) << request;
    EXPECT_EQ(run.err, "");
  }
}

TEST(harness, a_nul_in_a_path_or_name_is_refused_not_cut_off) {
  scratch_folder scratch;
  write_file(scratch / "a.txt", "kept");
  const std::string path = scratch / "a.txt";
  const std::string cut = path + '\0' + ".bak";
  const std::pair<nlohmann::json, std::string> cases[] = {
      {request_of("write_text_file", {{"path", cut}, {"content", "lost"}}),
       "err \"Could not write file " + path + "\\u0000.bak: the path contains a NUL character\"\n"},
      {request_of("read_text_file", {{"path", cut}}),
       "err \"Could not read file " + path + "\\u0000.bak: the path contains a NUL character\"\n"},
      {request_of("read_template",
                  {{"otsRoot", scratch.path()}, {"templatePath", std::string("a.txt\0.bak", 10)}}),
       "err \"Path cannot contain a NUL character.\"\n"},
  };
  for (const auto& [request, line] : cases) {
    EXPECT_EQ(run_harness(QUILLIX_HARNESS, request.dump()).out, line);
  }
  EXPECT_EQ(read_file(scratch / "a.txt"), "kept");
  EXPECT_EQ(testing::list_folder(scratch.path()), std::vector<std::string>{"a.txt"});
}

// Two programs run the same form at once, as two windows may: each must get its own results.
TEST(harness, runs_in_two_processes_with_one_input_name_keep_their_own_results) {
  scratch_folder scratch;
  testing::install_helper("scripted_solver", scratch / "ots/bin/linux/solve");
  fs::create_directory(scratch / "tmp");
  const auto request = [&](const std::string& content) {
    return request_of("run_solver", {{"otsRoot", scratch / "ots"},
                                     {"solverName", "solve"},
                                     {"inputFileName", "return.txt"},
                                     {"content", content}})
        .dump();
  };
  // The first solver writes its results and then takes its time; meanwhile the second run starts
  // with the same input and results files.
  write_file(scratch / "first.json", request("results first\nsleep 700\nsay-out first\n"));
  write_file(scratch / "second.json", request("results second\nsay-out second\n"));
  const std::string harness = std::string("'") + QUILLIX_HARNESS + "'";
  const std::string command = "cd '" + scratch.path() + "' && export TMPDIR=\"$PWD/tmp\" && " +
                              harness + " < first.json > first.out & sleep 0.25; cd '" +
                              scratch.path() + "' && TMPDIR=\"$PWD/tmp\" " + harness +
                              " < second.json > second.out; wait";
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (const std::string who : {"first", "second"}) {
    const std::string out = read_file(scratch / (who + ".out"));
    ASSERT_EQ(out.rfind("ok ", 0), 0U) << out;
    const auto record = nlohmann::json::parse(out.substr(3));
    EXPECT_EQ(record["status_code"], 0) << who;
    EXPECT_EQ(record["stdout"], who + "\n");
    EXPECT_EQ(record["output_text"], who);
  }
}

TEST(harness, malformed_requests_exit_with_status_2) {
  for (const char* request :
       {"", "{", "[1]", R"({"args":{}})", R"({"command":1,"args":{}})",
        R"({"command":"read_text_file"})", R"({"command":"read_text_file","args":[]})"}) {
    const auto run = run_harness(QUILLIX_HARNESS, request);
    EXPECT_EQ(run.exit_code, 2) << request;
    EXPECT_EQ(run.out, "") << request;
    EXPECT_NE(run.err.find("quillix-dispatch: "), std::string::npos) << request;
  }
}

TEST(harness, a_lone_copy_falls_back_to_the_source_tree_copy) {
  scratch_folder scratch;
  const std::string copy = scratch / "quillix-dispatch";
  fs::copy_file(QUILLIX_HARNESS, copy);
  EXPECT_EQ(bundled_root_of(copy), std::string(QUILLIX_SOURCE_ROOT) + "/vendor/opentaxsolver/2025");
}

TEST(harness, a_copy_finds_the_shipped_copy_beside_it) {
  scratch_folder scratch;
  const std::string copy = scratch / "quillix-dispatch";
  fs::copy_file(QUILLIX_HARNESS, copy);
  fs::create_directories(scratch / "_up_/vendor/opentaxsolver/2025");
  EXPECT_EQ(bundled_root_of(copy), scratch / "_up_/vendor/opentaxsolver/2025");
  fs::create_directories(scratch / "vendor/opentaxsolver/2025");
  EXPECT_EQ(bundled_root_of(copy), scratch / "vendor/opentaxsolver/2025");
}

} // namespace
} // namespace quillix
