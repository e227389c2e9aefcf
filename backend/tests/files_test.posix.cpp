/*
 * Checks how files are read, saved and replaced on POSIX systems: each test sets up real files,
 * calls the platform functions on them and then looks at what is left, such as content, mode,
 * owner, inode or the folder's listing. Steps that lower a process limit or switch user run
 * through in_child, so the test process keeps its own limits and rights; what the child found
 * comes back as text over a pipe and is compared in the parent. The fixture builds on this with
 * as_member, and its tests are skipped unless they run as root. Listings taken after a save show
 * whether a temporary copy stayed behind.
 */
#include "platform/files.hpp"
#include "platform/interrupted_saves.hpp"
#include "scoped_umask.posix.hpp"
#include "test_support.hpp"

#include <array>
#include <csignal>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

namespace quillix {
namespace {

namespace fs = std::filesystem;
using testing::list_folder;
using testing::read_file;
using testing::scoped_umask;
using testing::scratch_folder;
using testing::write_file;

// Uses lstat, so a symbolic link is described itself rather than its target. A failed call is
// recorded as a test failure but does not stop the test; the caller then gets a zeroed struct.
struct stat status_of(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info;
}

unsigned mode_of(const std::string& path) {
  // The mask drops the file type and keeps the permission, set-id and sticky bits: a regular
  // file's 0100640 becomes 0640.
  return status_of(path).st_mode & 07777;
}

std::pair<uid_t, gid_t> owner_of(const std::string& path) {
  const struct stat info = status_of(path);
  return {info.st_uid, info.st_gid};
}

ino_t inode_of(const std::string& path) {
  return status_of(path).st_ino;
}

// Runs `body` in a forked child and returns the text it reports.
std::string in_child(const std::function<std::string()>& body) {
  std::array<int, 2> channel{};
  EXPECT_EQ(::pipe(channel.data()), 0);
  const pid_t child = ::fork();
  EXPECT_GE(child, 0);
  if (child == 0) {
    // The text is all that reaches the parent: a failed EXPECT inside `body` would be counted in
    // the child alone, so bodies return what they saw. Leaving through _exit skips destructors and
    // exit handlers, so the child does not tear down objects that the parent still uses, such as
    // its scratch folder.
    const std::string report = body();
    (void)!::write(channel[1], report.data(), report.size());
    ::_exit(0);
  }
  ::close(channel[1]);
  // The parent has to close its own write end first, since read reports the end of the data only
  // once no write end is open. Reading comes before waitpid because a child with a report larger
  // than the pipe's buffer would block in write and never exit.
  std::string report;
  std::array<char, 256> buffer{};
  for (ssize_t got; (got = ::read(channel[0], buffer.data(), buffer.size())) > 0;) {
    report.append(buffer.data(), static_cast<std::size_t>(got));
  }
  ::close(channel[0]);
  ::waitpid(child, nullptr, 0);
  // Empty when the child was killed before it could report; the test of an interrupted rewrite
  // relies on that.
  return report;
}

// Lets the first `bytes` of any file through and refuses the rest (meant for a child process).
void limit_file_size(rlim_t bytes) {
  ::signal(SIGXFSZ, SIG_IGN);
  // With SIGXFSZ ignored, a write past the limit fails with EFBIG (error 27) instead of ending the
  // process. The hard limit is lowered too, so a process without privileges cannot raise it again.
  const rlimit limit{bytes, bytes};
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

TEST(files, exists_follows_links) {
  scratch_folder scratch;
  write_file(scratch / "file", "x");
  fs::create_symlink(scratch / "file", scratch / "link");
  // The dangling link is itself an entry in the folder, so a check made with lstat would call it
  // present; the expected false shows that the target is what counts.
  fs::create_symlink(scratch / "none", scratch / "dangling");
  EXPECT_TRUE(path_exists(scratch / "link"));
  EXPECT_FALSE(path_exists(scratch / "dangling"));
}

TEST(files, replacing_keeps_the_permission_bits) {
  scratch_folder scratch;
  // None of these modes is 0644, which a new file gets under the common umask 022, so a
  // replacement that did not carry the old mode over would show.
  for (const unsigned mode : {0640U, 0600U, 0604U}) {
    write_file(scratch / "form.txt", "old", mode);
    ASSERT_TRUE(replace_file_bytes(scratch / "form.txt", "new"));
    EXPECT_EQ(mode_of(scratch / "form.txt"), mode) << std::oct << mode;
  }
}

TEST(files, a_private_file_is_the_users_alone_whatever_stood_there) {
  scratch_folder scratch;
  const std::string path = scratch / "draft.json";
  write_file(path, "old");
  ::chmod(path.c_str(), 0666);
  ASSERT_TRUE(write_private_file(path, "{}"));
  EXPECT_EQ(mode_of(path), 0600U);
  EXPECT_EQ(read_file(path), "{}");
  // A link at the path is refused, never written through.
  const std::string link = scratch / "link.json";
  // The link's target does not exist, so a write that followed the link would create it, which the
  // last check would notice.
  fs::create_symlink(scratch / "elsewhere.json", link);
  EXPECT_FALSE(write_private_file(link, "{}"));
  EXPECT_FALSE(fs::exists(scratch / "elsewhere.json"));
}

TEST(files, a_new_file_gets_the_default_mode_less_the_umask) {
  scratch_folder scratch;
  // A new file starts from 0666, and 0666 less 027 is 0640. The mask stays in force until the test
  // ends, so it covers the save.
  const scoped_umask mask(027);
  ASSERT_TRUE(replace_file_bytes(scratch / "new.txt", "x"));
  EXPECT_EQ(mode_of(scratch / "new.txt"), 0640U);
  EXPECT_EQ(read_file(scratch / "new.txt"), "x");
}

TEST(files, replacing_writes_through_links_and_keeps_them) {
  scratch_folder scratch;
  write_file(scratch / "real/form.txt", "old", 0600);
  // This target is relative and has to be resolved against the folder of the link, not the working
  // directory. The second link points to the first, so the save has two links to walk before it
  // reaches the real file.
  fs::create_symlink("real/form.txt", scratch / "relative-link");
  fs::create_symlink(scratch / "relative-link", scratch / "chained-link");
  ASSERT_TRUE(replace_file_bytes(scratch / "chained-link", "through"));
  EXPECT_TRUE(fs::is_symlink(scratch / "chained-link"));
  EXPECT_TRUE(fs::is_symlink(scratch / "relative-link"));
  EXPECT_EQ(read_file(scratch / "real/form.txt"), "through");
  EXPECT_EQ(mode_of(scratch / "real/form.txt"), 0600U);
  // The folder of the real file, not that of the links, is listed: no temporary file may stay
  // beside it.
  EXPECT_EQ(list_folder(scratch / "real"), std::vector<std::string>{"form.txt"});

  // A dangling link is still written through: the save creates the missing target in the link's
  // folder.
  fs::create_symlink("later.txt", scratch / "dangling");
  ASSERT_TRUE(replace_file_bytes(scratch / "dangling", "created"));
  EXPECT_TRUE(fs::is_symlink(scratch / "dangling"));
  EXPECT_EQ(read_file(scratch / "later.txt"), "created");
}

TEST(files, a_write_that_fails_part_way_leaves_the_old_content_whole) {
  scratch_folder scratch;
  const std::string old_content = "old content that must survive\n";
  write_file(scratch / "form.txt", old_content);
  // The limit is set in a child so that later tests can still write large files. The new content
  // is 1 MiB, 1,048,576 bytes, against a limit of 4,096, so the write starts well and then fails.
  const std::string report = in_child([&] {
    limit_file_size(4096);
    const auto written = replace_file_bytes(scratch / "form.txt", std::string(1 << 20, 'n'));
    return written ? std::string("written") : written.error();
  });
  EXPECT_EQ(report, "File too large (os error 27)");
  EXPECT_EQ(read_file(scratch / "form.txt"), old_content);
  EXPECT_EQ(list_folder(scratch.path()), std::vector<std::string>{"form.txt"});
}

TEST(files, reads_take_regular_files_only_and_never_wait) {
  scratch_folder scratch;
  // A plain open of a pipe for reading waits until a writer comes, and none does here, so a read
  // that opened it that way would hang the test. The two devices never reach an end of file.
  ASSERT_EQ(::mkfifo((scratch / "pipe").c_str(), 0600), 0);
  for (const std::string& path :
       {std::string("/dev/zero"), std::string("/dev/urandom"), scratch / "pipe"}) {
    EXPECT_EQ(read_file_bytes(path).error(), not_regular_file_text) << path;
  }
}

TEST(files, writes_refuse_devices_and_pipes_without_waiting) {
  scratch_folder scratch;
  ASSERT_EQ(::mkfifo((scratch / "pipe").c_str(), 0600), 0);
  // The link shows that the file type is judged after links are followed. Opening a pipe for
  // writing would wait for a reader that never comes.
  fs::create_symlink(scratch / "pipe", scratch / "link-to-pipe");
  for (const std::string& path :
       {std::string("/dev/null"), scratch / "pipe", scratch / "link-to-pipe"}) {
    EXPECT_EQ(replace_file_bytes(path, "x").error(), not_regular_file_text) << path;
  }
  // A rename over the pipe would have left a regular file under its name.
  EXPECT_TRUE(fs::is_fifo(scratch / "pipe"));
}

TEST(files, a_target_near_the_path_length_limit_is_replaced) {
  scratch_folder scratch;
  // 4,091 bytes in all, which the system accepts, with a short name in a long folder path: a
  // temporary name beside it must be short too.
  const std::string name = "return.txt";
  // The name has 10 characters, so the folder gets 4091 - 1 - 10 = 4080.
  const std::size_t folder_length = 4091 - 1 - name.size();
  std::string folder = scratch.path();
  while (folder.size() < folder_length) {
    // Each turn adds a slash and at most 199 letters, which keeps every part below the usual limit
    // of 255 bytes for one name. With 450 bytes to go the turns add 200, 200 and 50, the last
    // being a slash and 49 letters.
    folder += "/" + std::string(std::min<std::size_t>(199, folder_length - folder.size() - 1), 'd');
  }
  const std::string target = folder + "/" + name;
  ASSERT_EQ(target.size(), 4091U);
  write_file(target, "old");
  const auto written = replace_file_bytes(target, "new");
  ASSERT_TRUE(written) << written.error();
  EXPECT_EQ(read_file(target), "new");
  EXPECT_EQ(list_folder(folder).size(), 1U);
}

// Saving as another user: a member of the group 4242 (user and group "nobody" otherwise), in a
// folder open to everyone. Only root can act as another user.
class files_as_group_member : public ::testing::Test {
protected:
  static constexpr uid_t member = 65534;
  static constexpr gid_t member_group = 65534;
  // The member holds this group as a supplementary one, so a file with this group and mode 0660 is
  // writable to the member even when root owns it.
  static constexpr gid_t shared_group = 4242;
  scratch_folder scratch;
  // The paths are built from `scratch`, which therefore has to be declared before them.
  std::string folder = scratch / "shared";
  // The member's data folder, where a rewrite in place keeps the old content meanwhile.
  std::string data = scratch / "data";

  void SetUp() override {
    // A skip in SetUp keeps the test's body from running as well.
    if (::geteuid() != 0) {
      GTEST_SKIP() << "only root can act as another user";
    }
    ::chmod(scratch.path().c_str(), 0755);
    // The scratch folder was opened to 0755 above so that the member can pass through it. The mode
    // of the new folder is set by a separate chmod because the umask cuts what create_directory
    // asks for.
    fs::create_directory(folder);
    ::chmod(folder.c_str(), 0777);
    fs::create_directory(data);
    ASSERT_EQ(::chown(data.c_str(), member, member_group), 0);
  }

  // Runs `body` in a child process as the member, with `limit` bytes as its largest file.
  std::string as_member(const std::function<std::string()>& body,
                        std::optional<rlim_t> limit = std::nullopt) const {
    // The order matters: setgroups and setgid need root's rights, which setuid gives up for good,
    // so the user changes last. The environment variable is set in the child alone.
    return in_child([&] {
      if (::setenv("XDG_DATA_HOME", data.c_str(), 1) != 0 || ::setgroups(1, &shared_group) != 0 ||
          ::setgid(member_group) != 0 || ::setuid(member) != 0) {
        return std::string("could not become the member");
      }
      if (limit) {
        limit_file_size(*limit);
      }
      return body();
    });
  }

  // A file with mode 0660 and this owner and group.
  static void make_file(const std::string& path, uid_t owner, gid_t group) {
    write_file(path, "old content\n", 0660);
    // A failed ASSERT here leaves this helper but not the calling test. The mode is set once more
    // afterwards, so it is 0660 whatever the umask took away at creation.
    ASSERT_EQ(::chown(path.c_str(), owner, group), 0);
    ::chmod(path.c_str(), 0660);
  }

  // Turns the outcome into text, the one thing a child can hand back.
  static std::string save(const std::string& path, const std::string& bytes) {
    const auto written = replace_file_bytes(path, bytes);
    return written ? std::string("saved") : written.error();
  }
};

TEST_F(files_as_group_member, saving_never_changes_the_owner_or_group) {
  // Root owns this folder and its mode is 0755, so the member can reach the file but cannot create
  // a temporary one beside it.
  fs::create_directory(scratch / "closed");
  ::chmod((scratch / "closed").c_str(), 0755);
  // The owner's file in an open folder, a file of the member's own, and the owner's file in a
  // folder where the member may not create files.
  const std::tuple<std::string, uid_t, gid_t> cases[] = {
      {folder + "/owners.txt", 0, shared_group},
      {folder + "/members.txt", member, shared_group},
      {scratch / "closed/owners.txt", 0, shared_group},
  };
  // The member cannot give a file to root, so a new file put in place of the owner's would change
  // its owner. Those files have to be rewritten in place, even in the open folder where a new file
  // could be made.
  for (const auto& [path, owner, group] : cases) {
    make_file(path, owner, group);
    // The lambda needs a plain variable: before C++20 a structured binding such as `path` cannot
    // be captured.
    const std::string target = path;
    EXPECT_EQ(as_member([&] { return save(target, "new content\n"); }), "saved") << path;
    EXPECT_EQ(read_file(path), "new content\n") << path;
    EXPECT_EQ(owner_of(path), std::make_pair(owner, group)) << path;
    EXPECT_EQ(mode_of(path), 0660U) << path;
  }
  EXPECT_EQ(list_folder(folder), (std::vector<std::string>{"members.txt", "owners.txt"}));
  EXPECT_EQ(list_folder(scratch / "closed"), std::vector<std::string>{"owners.txt"});
}

TEST_F(files_as_group_member, the_members_own_file_is_still_replaced_whole) {
  const std::string path = folder + "/members.txt";
  make_file(path, member, shared_group);
  const auto before = inode_of(path);
  EXPECT_EQ(as_member([&] { return save(path, "new\n"); }), "saved");
  // The new file is made while the old one still exists, so the two cannot share an inode number.
  EXPECT_NE(inode_of(path), before) << "replaced through a new file, not rewritten";
  EXPECT_EQ(owner_of(path), std::make_pair(member, shared_group));
}

TEST_F(files_as_group_member, a_failed_rewrite_in_place_leaves_the_old_content) {
  const std::string path = folder + "/owners.txt";
  make_file(path, 0, shared_group);
  const std::string longer(1 << 20, 'n');
  // The new content passes the 4,096 byte limit, while the old content, 12 bytes, fits well within
  // it and can still be written back.
  EXPECT_EQ(as_member([&] { return save(path, longer); }, 4096), "File too large (os error 27)");
  EXPECT_EQ(read_file(path), "old content\n");
  EXPECT_EQ(owner_of(path), std::make_pair(uid_t{0}, shared_group));
  EXPECT_EQ(list_folder(folder), std::vector<std::string>{"owners.txt"});
}

// Sets the time of the last change of `path` `seconds` into the past.
void age(const std::string& path, long seconds) {
  // Holds the moment `seconds` ago, used for both the access and the modification time. Links are
  // not followed, so a link is aged itself.
  const timespec now{::time(nullptr) - seconds, 0};
  const std::array<timespec, 2> times{now, now};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times.data(), AT_SYMLINK_NOFOLLOW), 0) << path;
}

TEST(files, a_save_removes_the_copies_that_interrupted_saves_left_beside_it) {
  scratch_folder scratch;
  write_file(scratch / "form.txt", "old");
  write_file(scratch / "elsewhere/.quillix-aaaaaaaa", "not beside the return");
  // The first two names are the ones the save has to remove: the prefix and exactly eight
  // lower-case letters or digits, an hour old and held by nobody. The others each miss one
  // condition: too fresh, locked, upper case, three characters, nine characters, or a prefix that
  // is not at the start.
  for (const char* name :
       {".quillix-abcd1234", ".quillix-0000zzzz", ".quillix-fresh123", ".quillix-held1234",
        ".quillix-ABCD1234", ".quillix-abc", ".quillix-abcd12345", "notes.quillix-abcd1234"}) {
    write_file(scratch / name, "left behind");
    age(scratch / name, 3600);
  }
  age(scratch / ".quillix-fresh123", 5);
  // The folder and the link below have fitting names and ages, so what keeps them is that they are
  // not regular files.
  fs::create_directory(scratch / ".quillix-folder00");
  age(scratch / ".quillix-folder00", 3600);
  fs::create_symlink(scratch / "elsewhere/.quillix-aaaaaaaa", scratch / ".quillix-link0000");
  age(scratch / ".quillix-link0000", 3600);
  // A save under way in another process holds its file.
  const int held = ::open((scratch / ".quillix-held1234").c_str(), O_RDONLY | O_CLOEXEC);
  // A flock lock belongs to the open file, not the process, so it also shuts out a second open
  // made by this same process. It must last until the save is over.
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  ASSERT_TRUE(replace_file_bytes(scratch / "form.txt", "new"));
  ::close(held);
  EXPECT_EQ(list_folder(scratch.path()),
            (std::vector<std::string>{".quillix-ABCD1234", ".quillix-abc", ".quillix-abcd12345",
                                      ".quillix-folder00", ".quillix-fresh123", ".quillix-held1234",
                                      ".quillix-link0000", "elsewhere", "form.txt",
                                      "notes.quillix-abcd1234"}));
  EXPECT_EQ(read_file(scratch / "form.txt"), "new");
  EXPECT_EQ(read_file(scratch / "elsewhere/.quillix-aaaaaaaa"), "not beside the return");
}

TEST_F(files_as_group_member, a_save_never_follows_another_users_link) {
  // A folder that everyone may write, as /tmp is, where the owner (root) planted the links.
  ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
  // The member owns this folder and the file in it, so the member's own rights would allow a write
  // through the link; the refusal has to come from who owns the link.
  const std::string home = scratch / "home";
  fs::create_directory(home);
  ASSERT_EQ(::chown(home.c_str(), member, member_group), 0);
  make_file(home + "/notes.txt", member, member_group);
  const std::string link = folder + "/return.txt";
  // The first target does not exist and would be created, the second exists and would be
  // overwritten. On the first turn there is no link to remove yet, which fs::remove accepts.
  for (const std::string& target : {home + "/.bash_login", home + "/notes.txt"}) {
    fs::remove(link);
    fs::create_symlink(target, link);
    EXPECT_EQ(as_member([&] { return save(link, "return\n"); }),
              link + " " + std::string(foreign_link_text))
        << target;
  }
  EXPECT_FALSE(fs::exists(home + "/.bash_login"));
  EXPECT_EQ(read_file(home + "/notes.txt"), "old content\n");
  // The member's own link is followed, and stays a link.
  ASSERT_EQ(::lchown(link.c_str(), member, member_group), 0);
  // The link still points to notes.txt from the last turn of the loop; its owner is all that
  // changed.
  EXPECT_EQ(as_member([&] { return save(link, "return\n"); }), "saved");
  EXPECT_EQ(read_file(home + "/notes.txt"), "return\n");
  EXPECT_TRUE(fs::is_symlink(link));
}

TEST_F(files_as_group_member, a_new_file_takes_the_models_owner_and_group_not_the_replaced_ones) {
  // The owner's return, hidden from all but the shared group; a file the member put where its
  // results go, open to everyone.
  const std::string model = folder + "/return.txt";
  make_file(model, 0, shared_group);
  ::chmod(model.c_str(), 0640);
  const std::string path = folder + "/return_out.txt";
  make_file(path, member, member_group);
  ::chmod(path.c_str(), 0666);
  // Runs as root in the test process, since giving the new file to another owner takes root's
  // rights. The model's 0640 must win over the 0666 of the file that stood there.
  ASSERT_TRUE(write_new_file(path, "results\n", model));
  EXPECT_EQ(owner_of(path), std::make_pair(uid_t{0}, shared_group));
  EXPECT_EQ(mode_of(path), 0640U);
  EXPECT_EQ(read_file(path), "results\n");
  // A missing model writes nothing.
  EXPECT_EQ(write_new_file(folder + "/other_out.txt", "x", folder + "/missing.txt").error(),
            "No such file or directory (os error 2)");
  EXPECT_FALSE(fs::exists(folder + "/other_out.txt"));
}

// A save that must rewrite in place is ended by the system while it writes (it grows the file
// past the largest size the member may write); the next start puts the old content back.
TEST_F(files_as_group_member, an_interrupted_rewrite_in_place_is_put_back_on_the_next_start) {
  fs::create_directory(scratch / "closed");
  ::chmod((scratch / "closed").c_str(), 0755);
  const std::string path = scratch / "closed/owners.txt";
  make_file(path, 0, shared_group);
  const std::string longer(1 << 20, 'n');
  // limit_file_size ignores SIGXFSZ, so its default action is put back afterwards: the write past
  // 65,536 bytes then kills the child. The report stays empty, and "not ended" would appear only
  // if the save had returned.
  EXPECT_EQ(as_member([&] {
              limit_file_size(64 * 1024);
              ::signal(SIGXFSZ, SIG_DFL);
              (void)replace_file_bytes(path, longer);
              return std::string("not ended");
            }),
            "");
  // The kept copy of the old content outlives the killed process; the restore works from it.
  EXPECT_EQ(list_folder(data + "/quillix/in-place-saves").size(), 1U);
  // What a write ended half way leaves.
  write_file(path, std::string(64 * 1024, 'n'), 0660);
  // A new child plays the next start. The single line is returned as it stands; any other count
  // comes back as a number of lines, so a mismatch shows in the failure text.
  EXPECT_EQ(as_member([&] {
              const auto lines = restore_interrupted_saves();
              return lines.size() == 1 ? lines.front() : std::to_string(lines.size()) + " lines";
            }),
            "Put back " + path + " as it was before a save into it was interrupted.");
  EXPECT_EQ(read_file(path), "old content\n");
  EXPECT_EQ(owner_of(path), std::make_pair(uid_t{0}, shared_group));
  EXPECT_TRUE(list_folder(data + "/quillix/in-place-saves").empty());
}

TEST_F(files_as_group_member, a_rewrite_in_place_keeps_a_private_copy_or_writes_nothing) {
  fs::create_directory(scratch / "closed");
  ::chmod((scratch / "closed").c_str(), 0755);
  const std::string path = scratch / "closed/owners.txt";
  make_file(path, 0, shared_group);
  EXPECT_EQ(as_member([&] { return save(path, "new\n"); }), "saved");
  EXPECT_EQ(read_file(path), "new\n");
  EXPECT_EQ(mode_of(data + "/quillix"), 0700U);
  EXPECT_EQ(mode_of(data + "/quillix/in-place-saves"), 0700U);
  EXPECT_TRUE(list_folder(data + "/quillix/in-place-saves").empty())
      << "a finished save keeps none";
  // A data folder the member may not write.
  ASSERT_EQ(::chown(data.c_str(), 0, 0), 0);
  ::chmod(data.c_str(), 0755);
  // The folder from the first save belongs to the member and would still accept a copy, so it has
  // to go. The member then cannot make it again in a data folder that root owns.
  fs::remove_all(data + "/quillix");
  EXPECT_EQ(as_member([&] { return save(path, "newer\n"); }),
            std::string(no_in_place_copy_text) + data +
                "/quillix: Permission denied (os error 13)");
  // Without a place for the copy the save has to stop before it touches the file.
  EXPECT_EQ(read_file(path), "new\n");
}

} // namespace
} // namespace quillix
