#include "test_support.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>

namespace quillix {
namespace {

namespace fs = std::filesystem;
using testing::codes;
using testing::inside;
using testing::os_error;
using testing::read_file;
using testing::run_program;
using testing::scratch_folder;
using testing::write_file;

// A request for `command` with the argument object `args`.
nlohmann::json request_of(const std::string& command, const nlohmann::json& args) {
  nlohmann::json request = nlohmann::json::object();
  request["command"] = command;
  request["args"] = args;
  return request;
}

// One line as the harness prints it.
std::string line(const std::string& text) {
  return text + std::string(testing::stream_line_break);
}

// The harness's answer line for a failure with `message`.
std::string error_line(const std::string& message) {
  return line("err " + nlohmann::json(message).dump());
}

// The folder that a copy of the harness resolves "__bundled__" to, read from the message of a
// template that does not exist.
std::string bundled_root_of(const std::string& program) {
  const auto run = run_program(
      program,
      R"({"command":"read_template","args":{"otsRoot":"__bundled__","templatePath":"absent.txt"}})");
  const std::string prefix = "Could not read template ";
  const std::string suffix =
      std::string(1, current_platform.separator) + "absent.txt: " + os_error(codes.missing_file);
  const std::string answer = line("err ");
  EXPECT_EQ(run.out.rfind("err \"", 0), 0U) << run.out;
  const auto message =
      nlohmann::json::parse(run.out.substr(4, run.out.size() - answer.size()), nullptr, false);
  EXPECT_TRUE(message.is_string()) << run.out;
  const std::string text = message.is_string() ? message.get<std::string>() : "";
  EXPECT_EQ(text.rfind(prefix, 0), 0U) << text;
  EXPECT_GE(text.size(), prefix.size() + suffix.size()) << text;
  EXPECT_EQ(text.substr(text.size() - std::min(text.size(), suffix.size())), suffix) << text;
  return text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
}

TEST(harness, prints_one_line_per_request) {
  scratch_folder scratch;
  write_file(scratch / "note.txt", "line\n\"quoted\"");
  const std::pair<std::string, std::string> cases[] = {
      {request_of("read_text_file", {{"path", scratch / "note.txt"}}).dump(),
       line("ok {\"content\":\"line\\n\\\"quoted\\\"\"}")},
      {R"({"command":"read_text_file","args":{}})",
       error_line("invalid args `path` for command `read_text_file`: missing required key path")},
      {R"({"command":"read_text_file","args":{"path":""}})",
       error_line("Could not read file : " + os_error(codes.empty_path))},
      {R"({"command":"Read_text_file","args":{"path":"x"}})", line("unhandled")},
  };
  for (const auto& [request, expected] : cases) {
    const auto run = run_program(QUILLIX_HARNESS, request);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, expected) << request;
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
       error_line("Could not write file " + cut + ": the path contains a NUL character")},
      {request_of("read_text_file", {{"path", cut}}),
       error_line("Could not read file " + cut + ": the path contains a NUL character")},
      {request_of("read_template",
                  {{"otsRoot", scratch.path()}, {"templatePath", std::string("a.txt\0.bak", 10)}}),
       error_line("Path cannot contain a NUL character.")},
  };
  for (const auto& [request, expected] : cases) {
    EXPECT_EQ(run_program(QUILLIX_HARNESS, request.dump()).out, expected);
  }
  EXPECT_EQ(read_file(scratch / "a.txt"), "kept");
  EXPECT_EQ(testing::list_folder(scratch.path()), std::vector<std::string>{"a.txt"});
}

// Two programs run the same form at once, as two windows may: each must get its own results.
TEST(harness, runs_in_two_processes_with_one_input_name_keep_their_own_results) {
  scratch_folder scratch;
  testing::install_helper("scripted_solver",
                          scratch / ("ots/bin/" + testing::program_file("solve")));
  const std::string tmp = scratch / "tmp";
  fs::create_directory(testing::fs_path(tmp));
  const testing::scoped_env temp(testing::temp_folder_variable, tmp);
  const auto request = [&](const std::string& content) {
    return request_of("run_solver", {{"otsRoot", scratch / "ots"},
                                     {"solverName", "solve"},
                                     {"inputFileName", "return.txt"},
                                     {"content", content}})
        .dump();
  };
  // The first solver writes its results and then takes its time; meanwhile the second run starts
  // with the same input and results files.
  write_file(scratch / "first.json", request("pid-file first.pid\nresults first\nsleep 700\n"
                                             "say-out first\n"));
  write_file(scratch / "second.json", request("results second\nsay-out second\n"));
  testing::child_program first(QUILLIX_HARNESS, scratch / "first.json", scratch / "first.out",
                               scratch / "first.err");
  // The second starts once the first solver runs.
  ASSERT_GT(testing::wait_for_pid_file(inside(tmp, "quillix-tax-work/first.pid"),
                                       std::chrono::seconds(20)),
            0);
  testing::child_program second(QUILLIX_HARNESS, scratch / "second.json", scratch / "second.out",
                                scratch / "second.err");
  EXPECT_EQ(first.wait(), 0);
  EXPECT_EQ(second.wait(), 0);
  for (const std::string who : {"first", "second"}) {
    const std::string out = read_file(scratch / (who + ".out"));
    ASSERT_EQ(out.rfind("ok ", 0), 0U) << out;
    const auto record = nlohmann::json::parse(out.substr(3));
    EXPECT_EQ(record["status_code"], 0) << who;
    EXPECT_EQ(record["stdout"], who + "\n");
    EXPECT_EQ(record["output_text"], who);
  }
}

// The four commands through the program as built, with the OpenTaxSolver folder staged beside it
// and its stand-in solvers.
TEST(harness, answers_the_four_commands_with_this_systems_paths) {
  scratch_folder scratch;
  const std::string tmp = scratch / "tmp";
  fs::create_directory(testing::fs_path(tmp));
  const testing::scoped_env temp(testing::temp_folder_variable, tmp);
  const auto answer = [](const nlohmann::json& request) {
    const auto run = run_program(QUILLIX_HARNESS, request.dump());
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, "");
    const auto space = run.out.find(' ');
    const std::string status = run.out.substr(0, space);
    const auto value = nlohmann::json::parse(
        run.out.substr(space + 1, run.out.size() - space - 1 - testing::stream_line_break.size()),
        nullptr, false);
    EXPECT_FALSE(value.is_discarded()) << run.out;
    return std::make_pair(status, value);
  };

  const auto blank = answer(request_of(
      "read_template", {{"otsRoot", "__bundled__"},
                        {"templatePath", "tax_form_files/US_1040/US_1040_template.txt"}}));
  ASSERT_EQ(blank.first, "ok") << blank.second;
  EXPECT_EQ(blank.second["content"].get<std::string>().rfind("Title:", 0), 0U);

  const auto refused = answer(request_of(
      "read_template", {{"otsRoot", "__bundled__"}, {"templatePath", "../tax_form_files"}}));
  EXPECT_EQ(refused, std::make_pair(std::string("err"),
                                    nlohmann::json("Path cannot leave the OpenTaxSolver folder.")));

  const std::string saved = scratch / "Gr\xC3\xBC\xC3\x9F\x65.txt";
  const std::string content = "L1a 5\xE2\x82\xAC ;\r\n";
  EXPECT_EQ(answer(request_of("write_text_file", {{"path", saved}, {"content", content}})),
            std::make_pair(std::string("ok"), nlohmann::json({{"path", saved}})));
  EXPECT_EQ(answer(request_of("read_text_file", {{"path", saved}})),
            std::make_pair(std::string("ok"), nlohmann::json({{"content", content}})));

  const auto ran = answer(request_of("run_solver", {{"otsRoot", "__bundled__"},
                                                    {"solverName", "taxsolve_US_1040_2025"},
                                                    {"inputFileName", "US_1040_2025.txt"},
                                                    {"content", blank.second["content"]}}));
  ASSERT_EQ(ran.first, "ok") << ran.second;
  EXPECT_EQ(ran.second["status_code"], 0);
  EXPECT_NE(ran.second["stdout"].get<std::string>().find("Results written to US_1040_2025_out.txt"),
            std::string::npos)
      << ran.second;
  EXPECT_EQ(ran.second["output_path"], inside(tmp, "quillix-tax-work/US_1040_2025_out.txt"));
  EXPECT_TRUE(ran.second["output_text"].is_string());
}

TEST(harness, malformed_requests_exit_with_status_2) {
  for (const char* request :
       {"", "{", "[1]", R"({"args":{}})", R"({"command":1,"args":{}})",
        R"({"command":"read_text_file"})", R"({"command":"read_text_file","args":[]})"}) {
    const auto run = run_program(QUILLIX_HARNESS, request);
    EXPECT_EQ(run.exit_code, 2) << request;
    EXPECT_EQ(run.out, "") << request;
    EXPECT_NE(run.err.find("quillix-dispatch: "), std::string::npos) << request;
  }
}

TEST(harness, a_lone_copy_falls_back_to_the_source_tree_copy) {
  scratch_folder scratch;
  const std::string copy = scratch / testing::program_file("quillix-dispatch");
  fs::copy_file(QUILLIX_HARNESS, testing::fs_path(copy));
  EXPECT_EQ(bundled_root_of(copy), std::string(QUILLIX_SOURCE_ROOT) + current_platform.separator +
                                       "vendor/opentaxsolver/2025");
}

TEST(harness, a_copy_finds_the_shipped_copy_beside_it) {
  scratch_folder scratch;
  const std::string copy = scratch / testing::program_file("quillix-dispatch");
  fs::copy_file(QUILLIX_HARNESS, testing::fs_path(copy));
  const std::string folder = scratch.path() + current_platform.separator;
  fs::create_directories(testing::fs_path(scratch / "_up_/vendor/opentaxsolver/2025"));
  EXPECT_EQ(bundled_root_of(copy), folder + "_up_/vendor/opentaxsolver/2025");
  fs::create_directories(testing::fs_path(scratch / "vendor/opentaxsolver/2025"));
  EXPECT_EQ(bundled_root_of(copy), folder + "vendor/opentaxsolver/2025");
}

} // namespace
} // namespace quillix
