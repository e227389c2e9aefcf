/*
 * Checks how recovery drafts are kept, first on recovery_drafts objects and at the end through the
 * commands. Each object plays one open window: it has its own id, writes its draft into a folder
 * of that name and holds it while the object lives. Another object over the same folder cannot
 * list, read or remove a held draft. Once the holder is destroyed, which is how a crash is played
 * here, the draft counts as left behind and is open to the others.
 */
#include "commands/commands.hpp"
#include "commands/recovery_drafts.hpp"
#include "dispatch.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace quillix {
namespace {

using nlohmann::json;
using testing::dispatch;
using testing::fake_app;
using testing::inside;
using testing::read_file;
using testing::scratch_folder;

// The ids of the drafts a list names, with the return each belongs to and whether it is own.
std::vector<std::string> listed(recovery_drafts& drafts) {
  const auto list = drafts.list();
  // A failed list marks the test as failed and still returns, with no ids, so the caller's own
  // comparison is reported too.
  EXPECT_TRUE(list) << (list ? "" : list.error());
  std::vector<std::string> ids;
  if (list) {
    for (const auto& entry : list->drafts) {
      // A draft of this window with no file becomes, for example, "0123456789abcdef own (no
      // file)".
      ids.push_back(entry.id + (entry.own ? " own " : " left ") +
                    entry.document_path.value_or("(no file)"));
    }
  }
  return ids;
}

TEST(recovery_drafts, a_written_draft_reads_back_with_its_return_and_text) {
  const scratch_folder scratch;
  recovery_drafts drafts(scratch / "recovery");
  const auto written = drafts.write(std::string("/home/filer/federal.txt"), "Title: US 1040\n");
  ASSERT_TRUE(written) << written.error();
  EXPECT_EQ(written->id, drafts.own_id());
  // The id is also the folder's name; the test of refused names below shows which form it must
  // have.
  EXPECT_EQ(written->id.size(), 16U);

  const auto read = drafts.read(drafts.own_id());
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->document_path, "/home/filer/federal.txt");
  EXPECT_EQ(read->content, "Title: US 1040\n");
  EXPECT_EQ(listed(drafts),
            std::vector<std::string>{drafts.own_id() + " own /home/filer/federal.txt"});

  // A newer draft replaces the one before; a return with no file keeps no path.
  ASSERT_TRUE(drafts.write(std::nullopt, "L1 \xc3\xa9\n"));
  const auto again = drafts.read(drafts.own_id());
  ASSERT_TRUE(again);
  EXPECT_EQ(again->document_path, std::nullopt);
  EXPECT_EQ(again->content, "L1 \xc3\xa9\n");
  // Pins the stored form: a missing path is written as null, the accented letter stays as its
  // UTF-8 bytes, and the newline is escaped.
  EXPECT_EQ(read_file(inside(scratch / "recovery", drafts.own_id() + "/draft.json")),
            "{\"document_path\":null,\"content\":\"L1 \xc3\xa9\\n\"}");
}

TEST(recovery_drafts, lists_nothing_before_any_draft_and_after_its_removal) {
  const scratch_folder scratch;
  recovery_drafts drafts(scratch / "recovery");
  EXPECT_TRUE(listed(drafts).empty());
  ASSERT_TRUE(drafts.remove(drafts.own_id())); // nothing written yet: nothing to remove
  ASSERT_TRUE(drafts.write(std::nullopt, "text"));
  // Removing the own draft answers its id and empties the list, but the object stays usable, as
  // the write below shows.
  const auto removed = drafts.remove(drafts.own_id());
  ASSERT_TRUE(removed) << removed.error();
  EXPECT_EQ(removed->id, drafts.own_id());
  EXPECT_TRUE(listed(drafts).empty());
  // The next draft goes into the same held folder.
  ASSERT_TRUE(drafts.write(std::nullopt, "more"));
  EXPECT_EQ(listed(drafts).size(), 1U);
}

TEST(recovery_drafts, another_open_window_keeps_its_draft_to_itself) {
  const scratch_folder scratch;
  recovery_drafts mine(scratch / "recovery");
  std::string theirs_id;
  {
    // Lives only in this block; leaving the block gives up its hold on the draft.
    recovery_drafts theirs(scratch / "recovery");
    theirs_id = theirs.own_id();
    ASSERT_TRUE(theirs.write(std::string("/r/federal.txt"), "theirs"));
    ASSERT_TRUE(mine.write(std::string("/r/state.txt"), "mine"));
    // While the other holds its draft, it is not offered, read or removed here.
    EXPECT_EQ(listed(mine), std::vector<std::string>{mine.own_id() + " own /r/state.txt"});
    // Reading and removing are refused with the same message, which names the id but not the
    // return it belongs to.
    const std::string held =
        "The recovery draft " + theirs_id + " belongs to a window that is still open.";
    EXPECT_FAILS_WITH(mine.read(theirs_id), held);
    EXPECT_FAILS_WITH(mine.remove(theirs_id), held);
  }
  // Its program ended without settling it, as a crash ends one: now it is left behind.
  EXPECT_EQ(listed(mine), (std::vector<std::string>{mine.own_id() + " own /r/state.txt",
                                                    theirs_id + " left /r/federal.txt"}));
  const auto read = mine.read(theirs_id);
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->content, "theirs");
  // Reading did not use the draft up: it is still there to be removed.
  ASSERT_TRUE(mine.remove(theirs_id));
  EXPECT_EQ(listed(mine), std::vector<std::string>{mine.own_id() + " own /r/state.txt"});
  // The whole folder of the draft goes, not just the file in it.
  EXPECT_FALSE(std::filesystem::exists(testing::fs_path(inside(scratch / "recovery", theirs_id))));
  // Removing it again is fine: it is gone.
  EXPECT_TRUE(mine.remove(theirs_id));
}

TEST(recovery_drafts, refuses_a_name_that_is_no_draft_id) {
  const scratch_folder scratch;
  recovery_drafts drafts(scratch / "recovery");
  // An id becomes part of a path, so only sixteen lower-case hex digits pass. The cases after the
  // folder steps have upper-case letters, 15 digits, 17 digits, and 15 digits with a slash as the
  // sixteenth character.
  for (const char* id : {"", "..", "../recovery", "0123456789ABCDEF", "0123456789abcde",
                         "0123456789abcdef0", "0123456789abcde/"}) {
    const std::string message = "No recovery draft is named " + std::string(id) + ".";
    EXPECT_FAILS_WITH(drafts.read(id), message);
    EXPECT_FAILS_WITH(drafts.remove(id), message);
  }
}

TEST(recovery_drafts, passes_over_what_is_not_a_draft_of_this_program) {
  const scratch_folder scratch;
  const std::string folder = scratch / "recovery";
  // A stray file, a draft that is not JSON and one whose content is a number are left out of the
  // list without making it fail. Only the last draft is well formed.
  testing::write_file(inside(folder, "notes.txt"), "x");
  testing::write_file(inside(folder, "00000000000000aa/draft.json"), "not json");
  testing::write_file(inside(folder, "00000000000000bb/draft.json"), R"({"content":1})");
  testing::write_file(inside(folder, "00000000000000cc/draft.json"),
                      R"({"document_path":null,"content":"kept"})");
  recovery_drafts drafts(folder);
  // No open window holds this draft, so it is listed as left.
  EXPECT_EQ(listed(drafts), std::vector<std::string>{"00000000000000cc left (no file)"});
  // Asked for by its id, a broken draft does give an error, and the message names the file.
  EXPECT_FAILS_WITH(drafts.read("00000000000000aa"),
                    "Could not read recovery draft " +
                        inside(folder, "00000000000000aa/draft.json") +
                        ": not a draft of this program");
  // The broken ones stay as they were.
  EXPECT_EQ(read_file(inside(folder, "00000000000000aa/draft.json")), "not json");
}

TEST(recovery_drafts, a_write_that_cannot_make_the_folder_says_where) {
  const scratch_folder scratch;
  testing::write_file(scratch / "taken", "a file where the folder should be");
  // Making the object reports nothing, even over a file; the failure comes with the first write.
  recovery_drafts drafts(scratch / "taken");
  const auto written = drafts.write(std::nullopt, "text");
  ASSERT_FALSE(written);
  const std::string& message = written.error();
  // Searching backwards from position 0 can match only at the very start, so this tests the
  // beginning of the message. What follows the colon is left open.
  EXPECT_EQ(message.rfind("Could not open the recovery folder " + (scratch / "taken") + ": ", 0),
            0U)
      << message;
}

TEST(recovery_drafts, commands_keep_drafts_in_the_data_folder_and_answer_as_records) {
  const scratch_folder scratch;
#ifdef _WIN32
  GTEST_SKIP() << "the local application data folder is the system's own, not set by a variable";
#else
  // Sends the data folder into the scratch folder, so that the commands do not touch the user's
  // own drafts.
  const testing::scoped_env data("XDG_DATA_HOME", scratch.path());
  const fake_app app;
  const auto written =
      dispatch(app, "write_draft", json{{"documentPath", "/r/federal.txt"}, {"content", "A"}});
  // Stops here on failure, since the lines below need the id from this answer.
  ASSERT_TRUE(written.ok) << written.json;
  const auto id = json::parse(written.json).at("id").get<std::string>();
  EXPECT_EQ(read_file(scratch / ("quillix/recovery/" + id + "/draft.json")),
            R"({"document_path":"/r/federal.txt","content":"A"})");
  // Answers are compared as text, so the order of the keys and the lack of spaces count as well.
  EXPECT_EQ(dispatch(app, "list_drafts", json::object()).json,
            R"({"drafts":[{"id":")" + id + R"(","document_path":"/r/federal.txt","own":true}]})");
  EXPECT_EQ(dispatch(app, "read_draft", json{{"id", id}}).json,
            R"({"document_path":"/r/federal.txt","content":"A"})");
  EXPECT_EQ(dispatch(app, "remove_draft", json{{"id", id}}).json, R"({"id":")" + id + R"("})");
  EXPECT_EQ(dispatch(app, "list_drafts", json::object()).json, R"({"drafts":[]})");
  // Leaving the key out is an error and is not taken for a return with no file.
  EXPECT_EQ(
      dispatch(app, "write_draft", json{{"content", "A"}}).json,
      R"("invalid args `documentPath` for command `write_draft`: missing required key documentPath")");
#endif
}

} // namespace
} // namespace quillix
