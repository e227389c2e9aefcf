/*
 * Covers what needs POSIX means: symbolic links, pipes, sockets and folders with permissions taken
 * away. The rule behind the link tests is that an entry is judged by what it leads to, while a
 * listing keeps the link's own name. An entry that leads nowhere usable is left out, but a folder
 * that cannot itself be read or searched fails the listing. Permission cases run through
 * as_unprivileged_user, since root passes over permission bits.
 */
#include "file_info_test.hpp"

#include "platform/file_info.hpp"
#include "test_support.hpp"
#include "unprivileged_user.posix.hpp"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quillix {
namespace {

namespace fs = std::filesystem;
using testing::names_listed;
using testing::scratch_folder;
using testing::write_file;

// A socket bound at `path`, which leaves its entry in the folder.
void make_socket(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  // An ASSERT in this helper ends the helper, not the test that called it; the failure is still
  // recorded.
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Strictly less leaves room for the closing NUL. copy does not write one, but the address was
  // zeroed when it was declared.
  ASSERT_LT(path.size(), sizeof address.sun_path);
  path.copy(address.sun_path, path.size());
  EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
  ::close(fd);
}

TEST(file_info, follows_links_to_what_they_lead_to) {
  scratch_folder scratch;
  write_file(scratch / "real/return.txt", "twelve bytes");
  // 42 nanoseconds is finer than many clocks tick, so this needs a file system that stores whole
  // nanoseconds.
  testing::set_modified_time(scratch / "real/return.txt", 1767500000, 42);
  fs::create_symlink(scratch / "real/return.txt", scratch / "linked.txt");
  fs::create_symlink(scratch / "real", scratch / "linked folder");
  // Creating a link does not check its target, so this succeeds although nothing is there.
  fs::create_symlink(scratch / "none", scratch / "dangling");
  const auto file = file_info_of(scratch / "linked.txt");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->size, 12U);
  EXPECT_EQ(file->modified.seconds, 1767500000);
  EXPECT_EQ(file->modified.nanoseconds, 42);
  EXPECT_FALSE(file->folder);
  const auto folder = file_info_of(scratch / "linked folder");
  ASSERT_TRUE(folder);
  EXPECT_TRUE(folder->folder);
  EXPECT_FALSE(file_info_of(scratch / "dangling"));
}

TEST(file_info, a_listing_gives_a_link_to_a_file_as_that_file_under_the_links_name) {
  scratch_folder scratch;
  write_file(scratch / "elsewhere/return.txt", "twelve bytes");
  testing::set_modified_time(scratch / "elsewhere/return.txt", 1767500000, 42);
  fs::create_directory(scratch / "2025");
  // A relative target is resolved from the link's own folder, here 2025, not from the current
  // folder of the process.
  fs::create_symlink("../elsewhere/return.txt", scratch / "2025/US_1040.txt");
  const auto files = folder_files(scratch / "2025");
  ASSERT_TRUE(files) << files.error();
  ASSERT_EQ(files->size(), 1U);
  // The name is the link's; the size and time below are the target's.
  EXPECT_EQ(files->front().name, "US_1040.txt");
  EXPECT_EQ(files->front().size, 12U);
  EXPECT_EQ(files->front().modified.seconds, 1767500000);
  EXPECT_EQ(files->front().modified.nanoseconds, 42);
}

TEST(file_info, a_listing_leaves_out_what_is_no_regular_file) {
  scratch_folder scratch;
  const std::string folder = scratch / "2025";
  write_file(folder + "/US_1040.txt", "x");
  fs::create_directory(folder + "/sub");
  ASSERT_EQ(::mkfifo((folder + "/pipe").c_str(), 0600), 0);
  make_socket(folder + "/socket");
  fs::create_symlink("sub", folder + "/link to folder");
  fs::create_symlink("none", folder + "/dangling");
  // A link to itself can never be resolved. Like the dangling one it has to drop out without
  // failing the whole listing.
  fs::create_symlink("circle", folder + "/circle");
  // Judged by its target, this link is a pipe and no regular file.
  fs::create_symlink("pipe", folder + "/link to pipe");
  EXPECT_EQ(names_listed(folder), "US_1040.txt");
}

TEST(file_info, a_folder_is_listed_through_a_link_to_it) {
  scratch_folder scratch;
  write_file(scratch / "real/US_1040.txt", "x");
  fs::create_symlink(scratch / "real", scratch / "linked");
  EXPECT_EQ(names_listed(scratch / "linked"), "US_1040.txt");
  // A pipe named as the folder is refused at once, without waiting for a writer.
  ASSERT_EQ(::mkfifo((scratch / "pipe").c_str(), 0600), 0);
  EXPECT_EQ(names_listed(scratch / "pipe"),
            testing::os_error(testing::codes.file_listed_as_folder));
}

TEST(file_info, a_folder_this_user_may_not_read_or_search_fails_the_listing) {
  scratch_folder scratch;
  // The unprivileged user passes through the scratch folder.
  ::chmod(scratch.path().c_str(), 0711);
  // The file is written before the mode changes. 0311 leaves other users search without read, so
  // they cannot get the names in the folder.
  write_file(scratch / "unreadable/US_1040.txt", "x");
  ::chmod((scratch / "unreadable").c_str(), 0311);
  // 0644 is the reverse: other users can read the names but cannot look up the entries behind
  // them. Such a listing must fail and not pass for an empty folder.
  write_file(scratch / "unsearchable/US_1040.txt", "x");
  ::chmod((scratch / "unsearchable").c_str(), 0644);
  write_file(scratch / "open/US_1040.txt", "x");
  // The folder open stays readable; just the target of this link lies where the other user cannot
  // search.
  fs::create_symlink("../unsearchable/US_1040.txt", scratch / "open/elsewhere.txt");
  const std::string denied = testing::os_error(EACCES);
  EXPECT_EQ(testing::as_unprivileged_user([&] { return names_listed(scratch / "unreadable"); }),
            denied);
  EXPECT_EQ(testing::as_unprivileged_user([&] { return names_listed(scratch / "unsearchable"); }),
            denied);
  // One link that leads where this user may not look leaves the rest listed.
  EXPECT_EQ(testing::as_unprivileged_user([&] { return names_listed(scratch / "open"); }),
            "US_1040.txt");
}

} // namespace
} // namespace quillix
