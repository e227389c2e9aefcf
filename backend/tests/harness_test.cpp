/*
 * Runs the built harness as a program of its own and checks what it answers to JSON requests. A
 * request names a command and its args; the answer is one line, made of "ok" and a JSON value,
 * "err" and a message as a JSON string, or the word "unhandled". Some tests compare the raw line
 * from run_program, others the pair of status and value that harness_answer gives. Tests that look
 * into the work folder set up the temporary folder before they start the harness.
 */
#include "harness_test.hpp"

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

using testing::harness_answer;
using testing::harness_run_setup;
using testing::refusal;
using testing::request_of;

// One line as the harness prints it.
std::string line(const std::string& text) {
  return text + std::string(testing::stream_line_break);
}

// The harness's answer line for a failure with `message`.
std::string error_line(const std::string& message) {
  // dump() adds the quotes and escapes, so that backslashes in a Windows path and line breaks
  // appear here as they do in the harness's output.
  return line("err " + nlohmann::json(message).dump());
}

// The folder that a copy of the harness resolves "__bundled__" to, read from the message of a
// template that does not exist.
std::string bundled_root_of(const std::string& program) {
  // The message reads "Could not read template ", the folder, a separator, "absent.txt: " and the
  // system's text. Cutting the known start and end leaves the folder: from "Could not read
  // template /r/absent.txt: ..." the 24 characters of the prefix and the suffix go, and "/r"
  // remains.
  const auto run = run_program(
      program,
      R"({"command":"read_template","args":{"otsRoot":"__bundled__","templatePath":"absent.txt"}})");
  const std::string prefix = "Could not read template ";
  const std::string suffix =
      std::string(1, current_platform.separator) + "absent.txt: " + os_error(codes.missing_file);
  const std::string answer = line("err ");
  EXPECT_EQ(run.out.rfind("err \"", 0), 0U) << run.out;
  // The size of `answer` covers both the "err " that is skipped and the line break at the end.
  // With a break of one character it is 5, so an output of 30 characters gives the 25 from
  // position 4 on. The last argument makes bad JSON a discarded value instead of an exception,
  // which the next check reports.
  const auto message =
      nlohmann::json::parse(run.out.substr(4, run.out.size() - answer.size()), nullptr, false);
  EXPECT_TRUE(message.is_string()) << run.out;
  const std::string text = message.is_string() ? message.get<std::string>() : "";
  EXPECT_EQ(text.rfind(prefix, 0), 0U) << text;
  EXPECT_GE(text.size(), prefix.size() + suffix.size()) << text;
  // Without the minimum, a text shorter than the suffix would make the unsigned subtraction wrap
  // round to a huge position.
  EXPECT_EQ(text.substr(text.size() - std::min(text.size(), suffix.size())), suffix) << text;
  return text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
}

TEST(harness, prints_one_line_per_request) {
  scratch_folder scratch;
  write_file(scratch / "note.txt", "line\n\"quoted\"");
  // The file holds a real line break, which JSON writes as \n, so the answer still fits on one
  // line. The last case differs from a known command by one capital letter, which is enough to
  // make it unhandled.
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
    // A command that fails, or one that is unknown, is still a request that was answered, so the
    // exit status stays 0.
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, expected) << request;
    EXPECT_EQ(run.err, "");
  }
}

TEST(harness, a_nul_in_a_path_or_name_is_refused_not_cut_off) {
  scratch_folder scratch;
  write_file(scratch / "a.txt", "kept");
  const std::string path = scratch / "a.txt";
  // Taken as a C string this path would end at "a.txt", and the write below would replace the file
  // that is there.
  const std::string cut = path + '\0' + ".bak";
  // The template path is built with its length, 5 characters, the NUL and 4 more making 10,
  // because a plain literal would be cut off before the harness ever saw it.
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
  // A single entry shows that no file was made under a shortened or altered name either.
  EXPECT_EQ(testing::list_folder(scratch.path()), std::vector<std::string>{"a.txt"});
}

// Two programs run the same form at once, as two windows may: each must get its own results.
TEST(harness, runs_in_two_processes_with_one_input_name_keep_their_own_results) {
  scratch_folder scratch;
  testing::install_helper("scripted_solver",
                          scratch / ("ots/bin/" + testing::program_file("solve")));
  const std::string tmp = scratch / "tmp";
  fs::create_directory(testing::fs_path(tmp));
  // Both programs have to start under the same temporary folder, or they would not meet in the
  // first place.
  const testing::scoped_temp_folder temp(tmp);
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
  ASSERT_GT(testing::wait_for_pid_file(inside(testing::work_folder_in(tmp), "first.pid"),
                                       std::chrono::seconds(20)),
            0);
  testing::child_program second(QUILLIX_HARNESS, scratch / "second.json", scratch / "second.out",
                                scratch / "second.err");
  // Both programs are waited for before their output files are read, since an answer is complete
  // only when its program has ended.
  EXPECT_EQ(first.wait(), 0);
  EXPECT_EQ(second.wait(), 0);
  for (const std::string who : {"first", "second"}) {
    const std::string out = read_file(scratch / (who + ".out"));
    ASSERT_EQ(out.rfind("ok ", 0), 0U) << out;
    // The 3 characters skipped are "ok ". The record must carry the words of its own script; the
    // other program's word would mean that the two runs had shared a results file.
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
  const testing::scoped_temp_folder temp(tmp);
  const auto answer = [](const nlohmann::json& request) {
    const auto run = run_program(QUILLIX_HARNESS, request.dump());
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, "");
    // The first space parts the status from the JSON, which may hold spaces itself. For "ok {}"
    // and a break of one character the size is 6 and the space is at 2, so 6 - 2 - 1 - 1 = 2
    // characters are parsed.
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
  // The run further down uses this content as its input, so the test stops here if the template
  // could not be read.
  ASSERT_EQ(blank.first, "ok") << blank.second;
  EXPECT_EQ(blank.second["content"].get<std::string>().rfind("Title:", 0), 0U);

  const auto refused = answer(request_of(
      "read_template", {{"otsRoot", "__bundled__"}, {"templatePath", "../tax_form_files"}}));
  EXPECT_EQ(refused, std::make_pair(std::string("err"),
                                    nlohmann::json("Path cannot leave the OpenTaxSolver folder.")));

  const std::string saved = scratch / "Gr\xC3\xBC\xC3\x9F\x65.txt";
  // The text has a character outside ASCII and a Windows line end. Both must come back byte for
  // byte, so neither the write nor the read may convert line ends.
  const std::string content = "L1a 5\xE2\x82\xAC ;\r\n";
  EXPECT_EQ(answer(request_of("write_text_file", {{"path", saved}, {"content", content}})),
            std::make_pair(std::string("ok"), nlohmann::json({{"path", saved}})));
  EXPECT_EQ(answer(request_of("read_text_file", {{"path", saved}})),
            std::make_pair(std::string("ok"), nlohmann::json({{"content", content}})));

  // The blank template is solved as it stands, under an input name that differs from the
  // template's.
  const auto ran = answer(request_of("run_solver", {{"otsRoot", "__bundled__"},
                                                    {"solverName", "taxsolve_US_1040_2025"},
                                                    {"inputFileName", "US_1040_2025.txt"},
                                                    {"content", blank.second["content"]}}));
  ASSERT_EQ(ran.first, "ok") << ran.second;
  EXPECT_EQ(ran.second["status_code"], 0);
  EXPECT_NE(ran.second["stdout"].get<std::string>().find("Results written to US_1040_2025_out.txt"),
            std::string::npos)
      << ran.second;
  // The results name comes from the input name, US_1040_2025.txt giving US_1040_2025_out.txt, and
  // the file is expected in the work folder below the temporary folder set above.
  EXPECT_EQ(ran.second["output_path"],
            inside(testing::work_folder_in(tmp), "US_1040_2025_out.txt"));
  EXPECT_TRUE(ran.second["output_text"].is_string());
}

TEST(harness, malformed_requests_exit_with_status_2) {
  // Here the request itself has the wrong shape: no JSON, not an object, a command that is missing
  // or no string, args that are missing or no object. A key missing inside args is another matter
  // and gets an "err" line with status 0.
  for (const char* request :
       {"", "{", "[1]", R"({"args":{}})", R"({"command":1,"args":{}})",
        R"({"command":"read_text_file"})", R"({"command":"read_text_file","args":[]})"}) {
    const auto run = run_program(QUILLIX_HARNESS, request);
    EXPECT_EQ(run.exit_code, 2) << request;
    // Nothing may appear on standard output, so that a caller reading answers never takes the
    // complaint for one.
    EXPECT_EQ(run.out, "") << request;
    EXPECT_NE(run.err.find("quillix-dispatch: "), std::string::npos) << request;
  }
}

TEST(harness, a_lone_copy_falls_back_to_the_source_tree_copy) {
  scratch_folder scratch;
  const std::string copy = scratch / testing::program_file("quillix-dispatch");
  fs::copy_file(QUILLIX_HARNESS, testing::fs_path(copy));
  // The system's separator stands only where the relative path is joined on; the slashes inside
  // that path stay as they are on Windows too.
  EXPECT_EQ(bundled_root_of(copy), std::string(QUILLIX_SOURCE_ROOT) + current_platform.separator +
                                       "vendor/opentaxsolver/2025");
}

TEST(harness, a_copy_finds_the_shipped_copy_beside_it) {
  scratch_folder scratch;
  const std::string copy = scratch / testing::program_file("quillix-dispatch");
  fs::copy_file(QUILLIX_HARNESS, testing::fs_path(copy));
  const std::string folder = scratch.path() + current_platform.separator;
  // The order of the two steps matters. With "_up_" alone that folder is found, and once "vendor"
  // exists as well it is preferred; made the other way round, the first folder would never be seen
  // in use.
  fs::create_directories(testing::fs_path(scratch / "_up_/vendor/opentaxsolver/2025"));
  EXPECT_EQ(bundled_root_of(copy), folder + "_up_/vendor/opentaxsolver/2025");
  fs::create_directories(testing::fs_path(scratch / "vendor/opentaxsolver/2025"));
  EXPECT_EQ(bundled_root_of(copy), folder + "vendor/opentaxsolver/2025");
}

// A run finds the OpenTaxSolver folder's entries, not what earlier runs (or one that was killed)
// left in the work folder under the same names; and its own copies go when the program ends.
TEST(harness, a_run_sees_the_folders_entries_and_leaves_no_copies) {
  const harness_run_setup setup;
  // Where the file system makes no junctions, the work folder shows the folder's files only.
  const bool folders = testing::folders_can_be_shown();
  write_file(inside(setup.ots, "fed_out.txt"), "federal\n");
  write_file(inside(setup.ots, "tax_form_files/A/a.txt"), "template\n");
  // A run comes first, so that the one under test meets a work folder that has already been used.
  ASSERT_EQ(setup.run("results x\n").first, "ok");
  // What earlier runs left: a what-if run's federal results, an input named as a folder of the
  // OpenTaxSolver folder, and a folder a solver made.
  write_file(inside(setup.work, "fed_out.txt"), "what-if\n");
  // A view leaves a name alone that the work folder already holds. If this file or the fed_out.txt
  // above survived into the second run, the solver would read it in place of the OpenTaxSolver
  // folder's entry.
  write_file(inside(setup.work, "tax_form_files"), "an earlier input\n");
  write_file(inside(setup.work, "made/inner.txt"), "");
  // The script prints the files it finds, so the run's stdout shows which fed_out.txt the solver
  // really saw: "federal" from the OpenTaxSolver folder or "what-if" from the leftover.
  const auto ran = setup.run(std::string("cat fed_out.txt\n") +
                                 (folders ? "cat tax_form_files/A/a.txt\n" : "") + "results done\n",
                             "s.txt");
  ASSERT_EQ(ran.first, "ok") << ran.second;
  EXPECT_EQ(ran.second["stdout"], folders ? "federal\ntemplate\n" : "federal\n");
  EXPECT_EQ(ran.second["output_text"], "done");
  // The run's own input s.txt and its results are gone too; the results text survives in the
  // answer alone.
  EXPECT_EQ(testing::work_files(setup.work), std::vector<std::string>{});
  // Clearing the work folder must not reach through a link and change the source file.
  EXPECT_EQ(read_file(inside(setup.ots, "fed_out.txt")), "federal\n");
}

TEST(harness, results_that_are_not_utf8_are_shown_with_replacement_characters) {
  const harness_run_setup setup;
  // The bytes are "caf", E9 and a line break. E9 would begin a longer UTF-8 sequence, which the
  // line break does not continue, so that one byte becomes the replacement character EF BF BD and
  // the rest is kept.
  const auto ran = setup.run("say-out fine\nresults-hex 636166E90A\nexit 0\n");
  ASSERT_EQ(ran.first, "ok") << ran.second;
  EXPECT_EQ(ran.second["status_code"], 0);
  EXPECT_EQ(ran.second["stdout"], "fine\n");
  EXPECT_EQ(ran.second["output_text"], "caf\xEF\xBF\xBD\n");
  EXPECT_EQ(ran.second["output_not_utf8"], true);
  // The same word in valid UTF-8 leaves the flag false, so the flag speaks of bad bytes and not of
  // characters outside ASCII.
  EXPECT_EQ(setup.run("results caf\xC3\xA9\n").second["output_not_utf8"], false);
}

TEST(harness, keep_results_writes_beside_the_return) {
  scratch_folder scratch;
  // The last extension gives way to "_out.txt": "a.b.c" loses ".c" and keeps ".b". A name without
  // an extension gets the ending added, and a dot at the very start does not begin an extension,
  // so ".hidden" stays whole.
  const std::pair<std::string, std::string> cases[] = {
      {"ret.txt", "ret_out.txt"},
      {"a.b.c", "a.b_out.txt"},
      {"plain", "plain_out.txt"},
      {".hidden", ".hidden_out.txt"},
  };
  for (const auto& [name, kept] : cases) {
    write_file(scratch / name, "Title: return\n");
    // Results of an earlier run are already there, since keeping new ones must replace them and
    // not add to them.
    write_file(scratch / kept, "earlier results");
    EXPECT_EQ(harness_answer(request_of(
                  "keep_results", {{"returnPath", scratch / name}, {"content", "L24 = 1\n"}})),
              std::make_pair(std::string("ok"), nlohmann::json({{"path", scratch / kept}})));
    EXPECT_EQ(read_file(scratch / kept), "L24 = 1\n") << name;
    EXPECT_EQ(read_file(scratch / name), "Title: return\n");
  }
  // A path that ends in a separator has no file name to derive the results name from. The last
  // path has one, but the return must also exist.
  const std::pair<std::string, std::string> refused[] = {
      {"", "Return path is required."},
      {scratch.path() + current_platform.separator, "Return path must name a file."},
      {scratch / "gone.txt",
       "Could not read return " + scratch / "gone.txt" + ": " + os_error(codes.missing_file)},
  };
  for (const auto& [path, message] : refused) {
    EXPECT_EQ(harness_answer(request_of("keep_results", {{"returnPath", path}, {"content", "x"}})),
              refusal(message));
  }
  // The refusal has to come before anything is written, or a results file would be left beside a
  // return that is not there.
  EXPECT_FALSE(fs::exists(testing::fs_path(scratch / "gone_out.txt")));
}

// Results are never written through a link, into another file or over the return.
TEST(harness, keep_results_refuses_a_link_or_the_return_itself) {
  scratch_folder scratch;
  write_file(scratch / "R/ret.txt", "the return\n");
  write_file(scratch / "victim/notes.txt", "notes\n");
  // A return and its results file as two names of one file.
  for (const std::string name : {"R/twin.txt", "R/twin_out.txt"}) {
    fs::create_hard_link(testing::fs_path(scratch / "R/ret.txt"), testing::fs_path(scratch / name));
  }
  const auto keep = [&](const std::string& name) {
    return harness_answer(
        request_of("keep_results", {{"returnPath", scratch / ("R/" + name)}, {"content", "L1"}}));
  };
  EXPECT_EQ(keep("twin.txt"), refusal("Results were not kept: " + scratch / "R/twin_out.txt" +
                                      " is the return itself."));
  // The target is relative and so resolves from the folder R that holds the link. This part comes
  // after the hard link check, which therefore still runs where symbolic links cannot be made.
  if (!testing::make_symbolic_link(inside("..", inside("victim", "notes.txt")),
                                   scratch / "R/ret_out.txt")) {
    GTEST_SKIP() << testing::no_symbolic_links;
  }
  EXPECT_EQ(keep("ret.txt"), refusal("Results were not kept: " + scratch / "R/ret_out.txt" +
                                     " is a symbolic link."));
  // The results name now leads to the return itself. The answer still speaks of a symbolic link,
  // so that check comes before the one for the return.
  fs::remove(testing::fs_path(scratch / "R/ret_out.txt"));
  ASSERT_TRUE(testing::make_symbolic_link("ret.txt", scratch / "R/ret_out.txt"));
  EXPECT_EQ(keep("ret.txt"), refusal("Results were not kept: " + scratch / "R/ret_out.txt" +
                                     " is a symbolic link."));
  // A return that is a link to its own results file.
  write_file(scratch / "R/own_out.txt", "the return, named as results\n");
  // Here the link is the return and the results file is an ordinary file. A check for a link at
  // the results name finds nothing, and only comparing the files behind both names shows that they
  // are one.
  ASSERT_TRUE(testing::make_symbolic_link("own_out.txt", scratch / "R/own.txt"));
  EXPECT_EQ(keep("own.txt"), refusal("Results were not kept: " + scratch / "R/own_out.txt" +
                                     " is the return itself."));
  // A refusal must come before the file is opened for writing, so each file that a link or second
  // name led to is read again.
  EXPECT_EQ(read_file(scratch / "victim/notes.txt"), "notes\n");
  EXPECT_EQ(read_file(scratch / "R/ret.txt"), "the return\n");
  EXPECT_EQ(read_file(scratch / "R/own_out.txt"), "the return, named as results\n");
}

TEST(harness, fill_forms_takes_its_arguments_and_answers_the_pdf_s_path) {
  const harness_run_setup setup;
  testing::install_helper(
      "scripted_pdf_tool",
      inside(setup.ots, "bin/" + testing::program_file("universal_pdf_file_modifier")));
  // The form data name f1040 stands for a pair of files, one ending in _meta.dat and one in
  // _pdf.dat, and both are put in place before the command runs.
  write_file(inside(setup.ots, "src/formdata/f1040_meta.dat"), "labels\n");
  write_file(inside(setup.ots, "src/formdata/f1040_pdf.dat"), "pages\n");
  write_file(setup.scratch / "ret.txt", "Title: return\n");
  const nlohmann::json args = {{"otsRoot", setup.ots},
                               {"formDataName", "f1040"},
                               {"resultsText", "L24 = 114.18\n"},
                               {"roundToWholeDollars", true},
                               {"returnPath", setup.scratch / "ret.txt"}};
  EXPECT_EQ(
      harness_answer(request_of("fill_forms", args)),
      std::make_pair(std::string("ok"), nlohmann::json({{"path", setup.scratch / "ret_out.pdf"}})));
  EXPECT_NE(read_file(setup.scratch / "ret_out.pdf").find("% arg=-round_to_whole_numbers\n"),
            std::string::npos);
  // A null in this table means that the key is left out, not that null is sent. The second case
  // sends the text "true", which is not accepted in place of a boolean.
  const std::pair<nlohmann::json, std::string> refused[] = {
      {nlohmann::json(nullptr), "invalid args `roundToWholeDollars` for command `fill_forms`: "
                                "missing required key roundToWholeDollars"},
      {"true", "invalid args `roundToWholeDollars` for command `fill_forms`: expected a boolean, "
               "found string"},
  };
  for (const auto& [round, message] : refused) {
    // Each case starts from a copy of the good arguments, so that the refusal can only be about
    // the one key that was changed.
    nlohmann::json wrong = args;
    if (round.is_null()) {
      wrong.erase("roundToWholeDollars");
    } else {
      wrong["roundToWholeDollars"] = round;
    }
    EXPECT_EQ(harness_answer(request_of("fill_forms", wrong)), refusal(message));
  }
  // The results text is still given here, but without a return there is no place to derive the
  // PDF's path from, so the key is required.
  nlohmann::json no_return = args;
  no_return.erase("returnPath");
  EXPECT_EQ(harness_answer(request_of("fill_forms", no_return)),
            refusal("invalid args `returnPath` for command `fill_forms`: missing required key "
                    "returnPath"));
}

} // namespace
} // namespace quillix
