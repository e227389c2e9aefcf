/*
 * Checks the commands as the page sees them: a name and JSON arguments go in, and the recorded
 * answer shows whether the name was handled, how many answers came, whether it succeeded and the
 * exact JSON text. Expected answers are mostly compared as whole strings, so key order, spacing
 * and escapes are part of what is pinned. Tests that touch files work in a scratch folder of their
 * own. The last test covers filled_forms_path, which reads a finished command's answer instead of
 * running one.
 */
#include "dispatch.hpp"
#include "helpers/tiny_pdf.hpp"
#include "test_support.hpp"
#include "text/base64.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>

namespace quillix {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::dispatch;
using testing::error_message;
using testing::fake_app;
using testing::scratch_folder;

// Each name is a near miss: other case, one letter more or less, a stray space, or another
// spelling. Such a name must be left unhandled with no answer at all, not answered with an error.
TEST(dispatch, names_match_whole_and_case_sensitively) {
  const fake_app app;
  for (const char* name :
       {"Read_template", "READ_TEXT_FILE", "read_templat", "read_templates", "read-template",
        "write_text_file ", " run_solver", "run_solve", "", "readTemplate", "find_form_file",
        "Find_form_files", "list_folders", "List_folder", "listFolder", "read_pdf", "readPdfFile",
        "write_pdf_files"}) {
    const auto answer = dispatch(app, name, json{{"path", "x"}});
    EXPECT_FALSE(answer.handled) << name;
    EXPECT_EQ(answer.answers, 0) << name;
  }
}

// One call with unusable arguments and the full error text it must give.
struct argument_case {
  const char* command;
  json args;
  const char* message;
};

// Where several arguments are wrong, the message shows which is checked first: `otsRoot` null with
// `templatePath` 5 complains of `otsRoot`, and run_solver with no arguments names `otsRoot` too.
// Arguments that are JSON null count as an object without keys, but a key whose value is null is
// mistyped, not missing.
TEST(dispatch, missing_or_mistyped_arguments_name_the_command_and_the_key) {
  const argument_case cases[] = {
      {"read_text_file", json::object(),
       "invalid args `path` for command `read_text_file`: missing required key path"},
      {"read_text_file", json(nullptr),
       "invalid args `path` for command `read_text_file`: missing required key path"},
      {"write_text_file", json{{"path", "x"}},
       "invalid args `content` for command `write_text_file`: missing required key content"},
      {"run_solver", json::object(),
       "invalid args `otsRoot` for command `run_solver`: missing required key otsRoot"},
      {"run_solver", json{{"otsRoot", ""}, {"inputFileName", "a"}, {"content", ""}},
       "invalid args `solverName` for command `run_solver`: missing required key solverName"},
      {"run_solver", json{{"otsRoot", ""}, {"solverName", "s"}, {"content", ""}},
       "invalid args `inputFileName` for command `run_solver`: missing required key "
       "inputFileName"},
      {"read_template", json{{"otsRoot", "__bundled__"}, {"templatePath", 5}},
       "invalid args `templatePath` for command `read_template`: expected a string, found number"},
      {"read_template", json{{"otsRoot", nullptr}, {"templatePath", 5}},
       "invalid args `otsRoot` for command `read_template`: expected a string, found null"},
      {"find_form_files", json::object(),
       "invalid args `otsRoot` for command `find_form_files`: missing required key otsRoot"},
      {"find_form_files", json{{"otsRoot", ""}, {"solverName", "s"}},
       "invalid args `templatePath` for command `find_form_files`: missing required key "
       "templatePath"},
      {"find_form_files", json{{"otsRoot", ""}, {"templatePath", "t"}, {"solverName", 1}},
       "invalid args `solverName` for command `find_form_files`: expected a string, found "
       "number"},
      {"read_text_file", json{{"path", true}},
       "invalid args `path` for command `read_text_file`: expected a string, found boolean"},
      {"read_text_file", json{{"path", json::array({"a"})}},
       "invalid args `path` for command `read_text_file`: expected a string, found array"},
      {"write_text_file", json{{"path", "x"}, {"content", json::object()}},
       "invalid args `content` for command `write_text_file`: expected a string, found object"},
      {"write_text_file", json{{"path", 1.5}, {"content", "x"}},
       "invalid args `path` for command `write_text_file`: expected a string, found number"},
      {"read_pdf_file", json::object(),
       "invalid args `path` for command `read_pdf_file`: missing required key path"},
      {"read_pdf_file", json{{"path", 7}},
       "invalid args `path` for command `read_pdf_file`: expected a string, found number"},
      {"write_pdf_file", json{{"content", "JVBERi0="}},
       "invalid args `path` for command `write_pdf_file`: missing required key path"},
      {"write_pdf_file", json{{"path", "x.pdf"}},
       "invalid args `content` for command `write_pdf_file`: missing required key content"},
      {"write_pdf_file", json{{"path", "x.pdf"}, {"content", json::array()}},
       "invalid args `content` for command `write_pdf_file`: expected a string, found array"},
      {"list_folder", json::object(),
       "invalid args `path` for command `list_folder`: missing required key path"},
      {"list_folder", json{{"path", nullptr}},
       "invalid args `path` for command `list_folder`: expected a string, found null"},
  };
  scratch_folder scratch;
  // Relative paths such as "x" in the cases would land in the scratch folder, where the check at
  // the end can see them. Locals are destroyed in reverse order, so this guard goes before the
  // folder does.
  const testing::scoped_cwd in_scratch(scratch.path());
  const fake_app app;
  for (const auto& c : cases) {
    const auto answer = dispatch(app, c.command, c.args);
    EXPECT_EQ(answer.answers, 1);
    EXPECT_EQ(error_message(answer), c.message) << c.args.dump();
  }
  // A write_text_file that ran in spite of its bad arguments would have left a file here.
  EXPECT_TRUE(testing::list_folder(scratch.path()).empty()) << "no body may have run";
}

// The same command is sent twice with an empty `otsRoot`, first without and then with
// `templatePath`. Only the second call may reach the handle.
TEST(dispatch, argument_errors_come_before_the_folder_is_resolved) {
  // A handle that throws when asked shows whether the body touched the folder setting.
  class throwing_app final : public AppHandle {
  public:
    [[nodiscard]] std::optional<fs::path> resource_dir() const override {
      throw std::runtime_error("resource folder asked for");
    }
  };
  const throwing_app app;
  EXPECT_EQ(error_message(dispatch(app, "read_template", json{{"otsRoot", ""}})),
            "invalid args `templatePath` for command `read_template`: missing required key "
            "templatePath");
  // With its arguments complete, the body asks for the resource folder. The exception does not
  // escape dispatch but becomes an error answer with a fixed prefix.
  EXPECT_EQ(error_message(
                dispatch(app, "read_template", json{{"otsRoot", ""}, {"templatePath", "t.txt"}})),
            "Unexpected error: resource folder asked for");
}

// The expected texts are spelt out by hand because a nlohmann::json object sorts its keys by
// default and could not show the order of the record.
TEST(dispatch, results_are_compact_json_in_record_order) {
  scratch_folder scratch;
  const std::string file = scratch / "form.txt";
  // Holds a quote, a backslash, a newline, a tab, a control character without a short escape, and
  // characters of two and three bytes.
  testing::write_file(file, "a\"b\\\n\t\x01 \xC3\xA9 \xE2\x82\xAC");
  const fake_app app;

  const auto read = dispatch(app, "read_text_file", json{{"path", file}, {"extra", 1}});
  EXPECT_TRUE(read.handled);
  EXPECT_TRUE(read.ok);
  EXPECT_EQ(read.answers, 1);
  EXPECT_EQ(read.json, "{\"content\":\"a\\\"b\\\\\\n\\t\\u0001 \xC3\xA9 \xE2\x82\xAC\"}");

  // `otsRoot` is a number here, yet the call succeeds: a key that the command does not use is not
  // checked for its type.
  const auto written =
      dispatch(app, "write_text_file", json{{"content", ""}, {"path", file}, {"otsRoot", 3}});
  EXPECT_TRUE(written.ok);
  EXPECT_EQ(written.json, "{\"path\":" + json(file).dump() + "}");
}

// Writes a PDF and reads it back. "path" must stand before "content", the reverse of sorted order.
TEST(dispatch, pdf_answers_carry_the_path_then_the_base64) {
  scratch_folder scratch;
  // A space and a character beyond ASCII in the name must survive both the file system and the
  // JSON.
  const std::string file = scratch / "Steuer \xE2\x82\xAC_out.pdf";
  const std::string content = base64_encode(tiny_pdf::with_stream());
  const fake_app app;
  const auto written = dispatch(app, "write_pdf_file", json{{"content", content}, {"path", file}});
  EXPECT_TRUE(written.ok) << written.json;
  EXPECT_EQ(written.json, "{\"path\":" + json(file).dump() + "}");
  const auto read = dispatch(app, "read_pdf_file", json{{"path", file}});
  EXPECT_TRUE(read.ok) << read.json;
  // The text sent can be expected back letter for letter, since a byte string has just one
  // accepted base64 form.
  EXPECT_EQ(read.json, "{\"path\":" + json(file).dump() + ",\"content\":\"" + content + "\"}");
}

// A solver that ran and ended with status 1 is still a successful command: its status and error
// output are the result. The output path and text are then null, not left out or empty.
TEST(dispatch, solver_results_write_absent_values_as_null) {
  scratch_folder scratch;
  testing::install_helper("scripted_solver",
                          scratch / ("ots/bin/" + std::string(current_platform.os_name) + "/" +
                                     testing::program_file("solve")));
  // The expected output path below is built from this folder, so it must be in force before the
  // solver runs.
  const testing::scoped_temp_folder temp(scratch.path());
  const fake_app app;
  const auto failed = dispatch(app, "run_solver",
                               json{{"content", "say-err bad\nexit 1\n"},
                                    {"inputFileName", "f.txt"},
                                    {"solverName", "solve"},
                                    {"otsRoot", scratch / "ots"}});
  EXPECT_TRUE(failed.ok) << failed.json;
  EXPECT_EQ(failed.json, "{\"status_code\":1,\"stdout\":\"\",\"stderr\":\"bad\\n\","
                         "\"output_path\":null,\"output_text\":null,\"output_not_utf8\":false}");

  // The input name "f.txt" leads to "f_out.txt" in the work folder, and its text "r" comes back
  // with the answer.
  const auto finished = dispatch(app, "run_solver",
                                 json{{"otsRoot", scratch / "ots"},
                                      {"solverName", "solve"},
                                      {"inputFileName", "f.txt"},
                                      {"content", "say-out hi\nresults r\n"}});
  EXPECT_EQ(finished.json,
            "{\"status_code\":0,\"stdout\":\"hi\\n\",\"stderr\":\"\","
            "\"output_path\":" +
                json(testing::inside(testing::work_folder_in(scratch.path()), "f_out.txt")).dump() +
                ",\"output_text\":\"r\",\"output_not_utf8\":false}");
}

// The template exists and the solver does not. The answer still names a path for the solver,
// directly under "bin", and reports it as not found instead of failing.
TEST(dispatch, form_files_answer_paths_and_booleans) {
  scratch_folder scratch;
  testing::write_file(scratch / "ots/tax_form_files/A/a.txt", "Title: A\n");
  const fake_app app;
  const auto answer = dispatch(app, "find_form_files",
                               json{{"solverName", "solve"},
                                    {"templatePath", "tax_form_files/A/a.txt"},
                                    {"otsRoot", scratch / "ots"}});
  EXPECT_TRUE(answer.ok) << answer.json;
  EXPECT_EQ(answer.json,
            "{\"template_path\":" + json(scratch / "ots/tax_form_files/A/a.txt").dump() +
                ",\"template_found\":true,\"solver_path\":" +
                json(scratch / ("ots/bin/" + testing::program_file("solve"))).dump() +
                ",\"solver_found\":false}");
}

// The exact comparison also fixes the order of entries: CA_540 comes first although US_1040 was
// written first.
TEST(dispatch, folder_listings_answer_each_file_with_both_times_and_its_size) {
  scratch_folder scratch;
  testing::write_file(scratch / "US_1040_2025.txt", "Title: US 1040\n");
  testing::write_file(scratch / "CA_540_2025.txt", "");
  // Seconds and nanoseconds. The answer cuts them to 1767500000123 milliseconds and gives all
  // digits in "modifiedNs", as a string because a JavaScript number holds whole numbers exactly
  // only up to 2^53, about 9.007e15.
  testing::set_modified_time(scratch / "US_1040_2025.txt", 1767500000, 123456700);
  testing::set_modified_time(scratch / "CA_540_2025.txt", 1767400000, 0);
  const fake_app app;
  const auto listed = dispatch(app, "list_folder", json{{"path", scratch.path()}});
  EXPECT_TRUE(listed.ok) << listed.json;
  EXPECT_EQ(listed.answers, 1);
  EXPECT_EQ(listed.json, R"({"entries":[)"
                         R"({"name":"CA_540_2025.txt","modified":1767400000000,)"
                         R"("modifiedNs":"1767400000000000000","size":0},)"
                         R"({"name":"US_1040_2025.txt","modified":1767500000123,)"
                         R"("modifiedNs":"1767500000123456700","size":15}]})");
  // An existing folder without files is a success with an empty array, not an error.
  fs::create_directory(testing::fs_path(scratch / "forms"));
  EXPECT_EQ(dispatch(app, "list_folder", json{{"path", scratch / "forms"}}).json,
            R"({"entries":[]})");
}

// An error answer is a bare JSON string, not an object, and comes once.
TEST(dispatch, failures_answer_one_json_string) {
  const fake_app app;
  const auto answer = dispatch(app, "read_text_file", json{{"path", ""}});
  EXPECT_TRUE(answer.handled);
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.answers, 1);
  // The empty path leaves the gap before the colon. The system's own error text follows, so it is
  // taken from the helper for the platform at hand.
  EXPECT_EQ(answer.json,
            json("Could not read file : " + testing::os_error(testing::codes.empty_path)).dump());
  // A relative path is refused with a message of the command's own, without a system error text.
  const auto listing = dispatch(app, "list_folder", json{{"path", "taxes"}});
  EXPECT_TRUE(listing.handled);
  EXPECT_FALSE(listing.ok);
  EXPECT_EQ(listing.answers, 1);
  EXPECT_EQ(listing.json, R"("Could not list folder taxes: it is not an absolute path.")");
}

// Empty strings are present arguments, so the complaint is about the folder, not a missing key.
// The message also shows that the spaces around the folder's name are trimmed.
TEST(dispatch, empty_texts_reach_the_body) {
  const fake_app app;
  EXPECT_EQ(error_message(dispatch(app, "run_solver",
                                   json{{"otsRoot", " missing-ots "},
                                        {"solverName", ""},
                                        {"inputFileName", ""},
                                        {"content", ""}})),
            "OpenTaxSolver folder does not exist: missing-ots");
}

// The path is given only when the command is fill_forms, it succeeded, and its answer is JSON with
// a string "path".
TEST(dispatch, only_a_successful_fill_names_the_filled_forms) {
  EXPECT_EQ(filled_forms_path("fill_forms", true, R"({"path":"/r/ret_out.pdf"})"),
            "/r/ret_out.pdf");
  // Each case breaks one of those conditions. The write_text_file case names a PDF, so the file's
  // ending alone must not be enough, and text that is not JSON must give nothing instead of
  // throwing.
  const struct {
    const char* command;
    bool ok;
    const char* json;
  } others[] = {
      {"fill_forms", false, R"("Could not fill forms with /ots/bin/tool: it wrote no PDF.")"},
      {"keep_results", true, R"({"path":"/r/ret_out.txt"})"},
      {"write_text_file", true, R"({"path":"/r/ret_out.pdf"})"},
      {"fill_forms", true, R"({"path":7})"},
      {"fill_forms", true, "not json"},
  };
  for (const auto& other : others) {
    EXPECT_EQ(filled_forms_path(other.command, other.ok, other.json), std::nullopt) << other.json;
  }
}

} // namespace
} // namespace quillix
