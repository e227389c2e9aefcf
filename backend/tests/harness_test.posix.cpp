#include "harness_test.hpp"

#include "scoped_umask.posix.hpp"

#include <acl/libacl.h>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace quillix {
namespace {

namespace fs = std::filesystem;
using testing::harness_answer;
using testing::harness_run_setup;
using testing::read_file;
using testing::request_of;
using testing::scratch_folder;
using testing::write_file;

// The user that root's tests act as, to meet the permission checks that root passes by.
constexpr uid_t nobody = 65534;

// The permission bits of `path`.
unsigned mode_of(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// The access control list of `path` as text, or none where the file system keeps none.
std::optional<std::string> acl_text(const std::string& path) {
  acl_t acl = ::acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
  if (acl == nullptr) {
    return std::nullopt;
  }
  char* text = ::acl_to_any_text(acl, nullptr, ',', 0);
  std::string copy = text != nullptr ? text : "";
  ::acl_free(text);
  ::acl_free(acl);
  return copy;
}

// Runs `body` as a user who owns no file of the test's but those given to them: as `nobody` when
// the tests run as root, in a child process; as this user otherwise. True when `body` was.
bool as_unprivileged_user(const std::function<bool()>& body) {
  if (::geteuid() != 0) {
    return body();
  }
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) {
      ::_exit(2);
    }
    ::_exit(body() ? 0 : 1);
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// Gives `path` to the user that as_unprivileged_user acts as.
void give_to_unprivileged_user(const std::string& path) {
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(path.c_str(), nobody, nobody), 0) << path;
  }
}

// A copy of the harness in `folder` for the user that as_unprivileged_user acts as: the build
// folder may lie where only its owner may enter, as in a clone in root's home. Empty when that
// user cannot start it.
std::string harness_for_unprivileged_user(const std::string& folder) {
  const std::string harness = folder + "/quillix-dispatch";
  fs::copy_file(QUILLIX_HARNESS, harness);
  ::chmod(harness.c_str(), 0755);
  return as_unprivileged_user([&] { return ::access(harness.c_str(), X_OK) == 0; }) ? harness : "";
}

TEST(harness, the_work_folder_is_this_users_own) {
  const harness_run_setup setup;
  // Another user's folder of the old shared name blocks nothing.
  const std::string shared = testing::inside(setup.tmp, "quillix-tax-work");
  fs::create_directory(shared);
  ::chmod(shared.c_str(), 0700);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(shared.c_str(), nobody, nobody), 0);
  }
  const auto ran = setup.run("results x\n");
  ASSERT_EQ(ran.first, "ok") << ran.second;
  EXPECT_EQ(ran.second["output_path"],
            setup.tmp + "/quillix-tax-work-" + std::to_string(::geteuid()) + "/return_out.txt");
  // The session's runtime folder, where one is named, is the user's alone.
  const std::string runtime = setup.scratch / "run";
  fs::create_directory(runtime);
  const testing::scoped_env named("XDG_RUNTIME_DIR", runtime);
  EXPECT_EQ(setup.run("results x\n").second["output_path"],
            runtime + "/quillix-tax-work/return_out.txt");
}

TEST(harness, kept_results_take_the_returns_permission_bits) {
  scratch_folder scratch;
  const testing::scoped_umask usual(022);
  for (const unsigned mode : {0600U, 0640U, 0604U, 0664U}) {
    write_file(scratch / "ret.txt", "Title: return\n", mode);
    ::chmod((scratch / "ret.txt").c_str(), mode);
    ASSERT_EQ(harness_answer(request_of("keep_results",
                                        {{"returnPath", scratch / "ret.txt"}, {"content", "L1"}}))
                  .first,
              "ok");
    EXPECT_EQ(mode_of(scratch / "ret_out.txt"), mode) << std::oct << mode;
  }
}

// A save replaces the file with one that carries its access control list and extended
// attributes, so that no one gains or loses access by it.
TEST(harness, a_save_keeps_the_access_control_list_and_extended_attributes) {
  scratch_folder scratch;
  const std::string file = scratch / "shared.txt";
  write_file(file, "before\n", 0640);
  acl_t rules = ::acl_from_text("u::rw-,u:1001:rw-,g::r--,m::rw-,o::---");
  ASSERT_NE(rules, nullptr);
  const int set = ::acl_set_file(file.c_str(), ACL_TYPE_ACCESS, rules);
  ::acl_free(rules);
  if (set != 0 && errno == ENOTSUP) {
    GTEST_SKIP() << "the file system of /tmp keeps no access control lists";
  }
  ASSERT_EQ(set, 0) << std::strerror(errno);
  if (::setxattr(file.c_str(), "user.quillix.note", "kept", 4, 0) != 0) {
    ASSERT_EQ(errno, ENOTSUP);
    GTEST_SKIP() << "the file system of /tmp keeps no extended attributes of users";
  }
  const auto before = acl_text(file);
  ASSERT_EQ(
      harness_answer(request_of("write_text_file", {{"path", file}, {"content", "after\n"}})).first,
      "ok");
  EXPECT_EQ(read_file(file), "after\n");
  EXPECT_EQ(acl_text(file), before);
  EXPECT_EQ(mode_of(file), 0660U);
  std::array<char, 16> value{};
  const ssize_t length = ::getxattr(file.c_str(), "user.quillix.note", value.data(), value.size());
  EXPECT_EQ(std::string(value.data(), static_cast<std::size_t>(std::max<ssize_t>(length, 0))),
            "kept");
  EXPECT_EQ(testing::list_folder(scratch.path()), std::vector<std::string>{"shared.txt"});
}

TEST(harness, an_own_file_in_a_folder_this_user_cannot_write_is_saved) {
  scratch_folder scratch;
  ::chmod(scratch.path().c_str(), 0755);
  const std::string folder = scratch / "locked";
  const std::string file = folder + "/own.txt";
  write_file(file, "before\n", 0644);
  give_to_unprivileged_user(file);
  give_to_unprivileged_user(folder);
  ::chmod(folder.c_str(), 0555);
  // Where the save keeps the old content while it rewrites the file in place.
  fs::create_directory(scratch / "data");
  give_to_unprivileged_user(scratch / "data");
  const testing::scoped_env data("XDG_DATA_HOME", scratch / "data");
  const std::string harness = harness_for_unprivileged_user(scratch.path());
  if (harness.empty()) {
    GTEST_SKIP() << "the unprivileged user cannot start the harness's copy in " << scratch.path();
  }
  const std::string request =
      request_of("write_text_file", {{"path", file}, {"content", "after\n"}}).dump();
  EXPECT_TRUE(as_unprivileged_user([&] {
    return testing::run_program(harness, request).out ==
           "ok " + nlohmann::json({{"path", file}}).dump() + "\n";
  }));
  EXPECT_EQ(read_file(file), "after\n");
  EXPECT_EQ(mode_of(file), 0644U);
}

TEST(harness, a_save_through_another_users_link_is_refused_with_the_link_named) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "only root can make a link of another user's";
  }
  scratch_folder scratch;
  ::chmod(scratch.path().c_str(), 01777);
  const std::string link = scratch / "return.txt";
  fs::create_symlink(scratch / "home/.bash_login", link);
  ASSERT_EQ(::lchown(link.c_str(), nobody, nobody), 0);
  EXPECT_EQ(harness_answer(request_of("write_text_file", {{"path", link}, {"content", "L1\n"}})),
            std::make_pair(std::string("err"),
                           nlohmann::json("Could not write file " + link + ": " + link +
                                          " is a symbolic link that another user owns, and a "
                                          "save never follows one.")));
  EXPECT_FALSE(fs::exists(scratch / "home"));
}

TEST(harness, kept_results_take_the_returns_owner_and_group_not_a_planted_files) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "only root can give files to another user";
  }
  scratch_folder scratch;
  write_file(scratch / "ret.txt", "Title: return\n", 0600);
  write_file(scratch / "ret_out.txt", "planted\n", 0666);
  ASSERT_EQ(::chown((scratch / "ret_out.txt").c_str(), nobody, nobody), 0);
  ASSERT_EQ(harness_answer(request_of("keep_results",
                                      {{"returnPath", scratch / "ret.txt"}, {"content", "L1"}}))
                .first,
            "ok");
  struct stat info {};
  ASSERT_EQ(::stat((scratch / "ret_out.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 0U);
  EXPECT_EQ(info.st_gid, 0U);
  EXPECT_EQ(info.st_mode & 07777, 0600U);
  EXPECT_EQ(read_file(scratch / "ret_out.txt"), "L1");
}

// Without a runtime folder (su, ssh), the work folder's usual place is in the temporary folder
// that every user shares, where another user may have made a private folder of that name first.
TEST(harness, another_users_folder_in_the_work_folders_place_stops_no_run) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "only root can act as another user";
  }
  const harness_run_setup setup;
  ::chmod(setup.scratch.path().c_str(), 0755);
  ::chmod(setup.tmp.c_str(), 01777);
  const std::string theirs = setup.tmp + "/quillix-tax-work-" + std::to_string(nobody);
  fs::create_directory(theirs);
  ::chmod(theirs.c_str(), 0700);
  const std::string harness = harness_for_unprivileged_user(setup.scratch.path());
  if (harness.empty()) {
    GTEST_SKIP() << "the unprivileged user cannot start the harness's copy in "
                 << setup.scratch.path();
  }
  const std::string request = request_of("run_solver", {{"otsRoot", setup.ots},
                                                        {"solverName", "solve"},
                                                        {"inputFileName", "return.txt"},
                                                        {"content", "results x\n"}})
                                  .dump();
  EXPECT_TRUE(as_unprivileged_user([&] {
    const auto ran = testing::run_program(harness, request);
    const auto answer = nlohmann::json::parse(ran.out.substr(3));
    const std::string output = answer.value("output_path", "");
    return ran.out.rfind("ok ", 0) == 0 && output.rfind(theirs + "-", 0) == 0 &&
           !fs::exists(fs::path(output).parent_path());
  }));
  EXPECT_TRUE(testing::list_folder(theirs).empty());
}

} // namespace
} // namespace quillix
