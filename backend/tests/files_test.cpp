#include "platform/files.hpp"
#include "test_support.hpp"

#include <array>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillix {
namespace {

namespace fs = std::filesystem;
using testing::list_folder;
using testing::read_file;
using testing::scratch_folder;
using testing::write_file;

unsigned mode_of(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// Restores the process's umask at the end of the scope.
class scoped_umask {
public:
  explicit scoped_umask(mode_t mask) : old_(::umask(mask)) {}
  scoped_umask(const scoped_umask&) = delete;
  scoped_umask& operator=(const scoped_umask&) = delete;
  ~scoped_umask() { ::umask(old_); }

private:
  mode_t old_;
};

TEST(files, exists_follows_links_and_accepts_any_kind_of_entry) {
  scratch_folder scratch;
  write_file(scratch / "file", "x");
  fs::create_symlink(scratch / "file", scratch / "link");
  fs::create_symlink(scratch / "none", scratch / "dangling");
  EXPECT_TRUE(path_exists(scratch.path()));
  EXPECT_TRUE(path_exists(scratch / "file"));
  EXPECT_TRUE(path_exists(scratch / "link"));
  EXPECT_FALSE(path_exists(scratch / "dangling"));
  EXPECT_FALSE(path_exists(scratch / "file/below"));
  EXPECT_FALSE(path_exists(""));
}

TEST(files, reading_fails_with_the_system_text) {
  scratch_folder scratch;
  EXPECT_EQ(read_file_bytes(scratch.path()).error(), "Is a directory (os error 21)");
  EXPECT_EQ(read_file_bytes(scratch / "none").error(), "No such file or directory (os error 2)");
  EXPECT_EQ(read_file_bytes("").error(), "No such file or directory (os error 2)");
}

TEST(files, replacing_leaves_exactly_the_new_bytes_and_no_temporary_file) {
  scratch_folder scratch;
  write_file(scratch / "form.txt", std::string(100000, 'o'), 0640);
  const std::string fresh = "\xEF\xBB\xBF"
                            "new\r\ncontent";
  ASSERT_TRUE(replace_file_bytes(scratch / "form.txt", fresh));
  EXPECT_EQ(read_file(scratch / "form.txt"), fresh);
  EXPECT_EQ(mode_of(scratch / "form.txt"), 0640U);
  EXPECT_EQ(list_folder(scratch.path()), std::vector<std::string>{"form.txt"});
  ASSERT_TRUE(replace_file_bytes(scratch / "form.txt", ""));
  EXPECT_EQ(read_file(scratch / "form.txt"), "");
}

TEST(files, a_new_file_gets_the_default_mode_less_the_umask) {
  scratch_folder scratch;
  const scoped_umask mask(027);
  ASSERT_TRUE(replace_file_bytes(scratch / "new.txt", "x"));
  EXPECT_EQ(mode_of(scratch / "new.txt"), 0640U);
  EXPECT_EQ(read_file(scratch / "new.txt"), "x");
}

TEST(files, replacing_writes_through_links_and_keeps_them) {
  scratch_folder scratch;
  write_file(scratch / "real/form.txt", "old", 0600);
  fs::create_symlink("real/form.txt", scratch / "relative-link");
  fs::create_symlink(scratch / "relative-link", scratch / "chained-link");
  ASSERT_TRUE(replace_file_bytes(scratch / "chained-link", "through"));
  EXPECT_TRUE(fs::is_symlink(scratch / "chained-link"));
  EXPECT_TRUE(fs::is_symlink(scratch / "relative-link"));
  EXPECT_EQ(read_file(scratch / "real/form.txt"), "through");
  EXPECT_EQ(mode_of(scratch / "real/form.txt"), 0600U);
  EXPECT_EQ(list_folder(scratch / "real"), std::vector<std::string>{"form.txt"});

  fs::create_symlink("later.txt", scratch / "dangling");
  ASSERT_TRUE(replace_file_bytes(scratch / "dangling", "created"));
  EXPECT_TRUE(fs::is_symlink(scratch / "dangling"));
  EXPECT_EQ(read_file(scratch / "later.txt"), "created");
}

TEST(files, replacing_fails_without_creating_missing_folders) {
  scratch_folder scratch;
  EXPECT_EQ(replace_file_bytes(scratch / "missing/form.txt", "x").error(),
            "No such file or directory (os error 2)");
  EXPECT_FALSE(fs::exists(scratch / "missing"));
  EXPECT_EQ(replace_file_bytes("", "x").error(), "No such file or directory (os error 2)");
  EXPECT_EQ(replace_file_bytes(scratch.path(), "x").error(), "Is a directory (os error 21)");
  EXPECT_TRUE(list_folder(scratch.path()).empty());
}

TEST(files, a_write_that_fails_part_way_leaves_the_old_content_whole) {
  scratch_folder scratch;
  const std::string old_content = "old content that must survive\n";
  write_file(scratch / "form.txt", old_content);
  std::array<int, 2> channel{};
  ASSERT_EQ(::pipe(channel.data()), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A file size limit lets the first 4 KiB through and then refuses the rest.
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const auto written = replace_file_bytes(scratch / "form.txt", std::string(1 << 20, 'n'));
    const std::string report = written ? "written" : written.error();
    (void)!::write(channel[1], report.data(), report.size());
    ::_exit(0);
  }
  ::close(channel[1]);
  std::string report;
  std::array<char, 256> buffer{};
  for (ssize_t got; (got = ::read(channel[0], buffer.data(), buffer.size())) > 0;) {
    report.append(buffer.data(), static_cast<std::size_t>(got));
  }
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(report, "File too large (os error 27)");
  EXPECT_EQ(read_file(scratch / "form.txt"), old_content);
  EXPECT_EQ(list_folder(scratch.path()), std::vector<std::string>{"form.txt"});
}

TEST(files, a_device_is_written_in_place_not_replaced) {
  scratch_folder scratch;
  const std::string device = scratch / "null";
  if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    GTEST_SKIP() << "cannot create a device node here";
  }
  ASSERT_TRUE(replace_file_bytes(device, "discarded"));
  EXPECT_TRUE(fs::is_character_file(device));
}

TEST(files, removing_accepts_a_missing_file_and_reports_other_failures) {
  scratch_folder scratch;
  write_file(scratch / "old_out.txt", "x");
  EXPECT_TRUE(remove_file_if_present(scratch / "old_out.txt"));
  EXPECT_FALSE(fs::exists(scratch / "old_out.txt"));
  EXPECT_TRUE(remove_file_if_present(scratch / "old_out.txt"));
  fs::create_directory(scratch / "folder_out.txt");
  EXPECT_EQ(remove_file_if_present(scratch / "folder_out.txt").error(),
            "Is a directory (os error 21)");
}

TEST(files, private_folders_are_created_with_their_parents) {
  scratch_folder scratch;
  const scoped_umask mask(022);
  ASSERT_TRUE(create_private_directory(scratch / "a/b/work"));
  EXPECT_EQ(mode_of(scratch / "a/b/work"), 0700U);
  EXPECT_EQ(mode_of(scratch / "a/b"), 0755U);
  EXPECT_TRUE(create_private_directory(scratch / "a/b/work")) << "an existing own folder is fine";
  write_file(scratch / "file", "x");
  EXPECT_EQ(create_private_directory(scratch / "file/work").error(),
            "Not a directory (os error 20)");
}

TEST(files, an_existing_folder_that_others_control_is_refused) {
  scratch_folder scratch;
  fs::create_directory(scratch / "target");
  ::chmod((scratch / "target").c_str(), 0700);
  fs::create_directory_symlink(scratch / "target", scratch / "link");
  fs::create_directory(scratch / "foreign");
  ::chmod((scratch / "foreign").c_str(), 0700);
  // Only root can give a folder away; as another user that case cannot be set up.
  const bool foreign = ::chown((scratch / "foreign").c_str(), 65534, 65534) == 0;
  fs::create_directory(scratch / "open");
  ::chmod((scratch / "open").c_str(), 0777);
  fs::create_directory(scratch / "group");
  ::chmod((scratch / "group").c_str(), 0720);
  write_file(scratch / "file", "x");
  const std::pair<const char*, const char*> cases[] = {
      {"link", "is a symbolic link"},         {"foreign", "is owned by another user"},
      {"open", "is writable by other users"}, {"group", "is writable by other users"},
      {"file", "is not a directory"},
  };
  for (const auto& [name, reason] : cases) {
    if (std::string_view(name) == "foreign" && !foreign) {
      continue;
    }
    EXPECT_EQ(create_private_directory(scratch / name).error(), reason) << name;
  }
}

} // namespace
} // namespace quillix
