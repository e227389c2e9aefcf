/*
 * Checks the same file functions on Windows, with real files in a scratch folder and with a named
 * pipe and the NUL device as targets to refuse. Test names shared with the POSIX tests stay
 * present: where the system has no counterpart, the test skips and says why. Open handles stand in
 * for other programs, so each has to stay open during the save and be closed before the results
 * are read. File attributes, error texts and folder listings then show what the save did.
 */
#include "platform/files.hpp"
#include "test_support.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <windows.h>

namespace quillix {
namespace {

using testing::list_folder;
using testing::os_error;
using testing::read_file;
using testing::scratch_folder;
using testing::write_file;

std::wstring wide(const std::string& path) {
  return testing::fs_path(path).wstring();
}

// Does not follow a symbolic link, so it can tell whether the link is still one. On failure all
// bits are set, which would satisfy a test for set bits, so read the file as well to know that it
// is there.
DWORD attributes_of(const std::string& path) {
  return ::GetFileAttributesW(wide(path).c_str());
}

// A named pipe of this process that anyone may connect to while it lives.
class pipe_server {
public:
  // The process id keeps the names of test runs at the same time apart. `pipe_` is made from
  // `name_`, so `name_` has to be declared first.
  pipe_server()
      : name_("\\\\.\\pipe\\quillix-test-" + std::to_string(::GetCurrentProcessId())),
        pipe_(::CreateNamedPipeW(wide(name_).c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE,
                                 PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr)) {
    EXPECT_NE(pipe_, INVALID_HANDLE_VALUE);
  }
  // A copy would close the same handle a second time.
  pipe_server(const pipe_server&) = delete;
  pipe_server& operator=(const pipe_server&) = delete;
  ~pipe_server() { ::CloseHandle(pipe_); }
  [[nodiscard]] const std::string& name() const { return name_; }

private:
  std::string name_;
  HANDLE pipe_;
};

TEST(files, exists_follows_links) {
  scratch_folder scratch;
  write_file(scratch / "file", "x");
  // Windows may refuse to make links without the right privilege, so a first failure skips the
  // test. Once one link was made, a failure of the second is a real error.
  if (!testing::make_symbolic_link(scratch / "file", scratch / "link")) {
    GTEST_SKIP() << testing::no_symbolic_links;
  }
  ASSERT_TRUE(testing::make_symbolic_link(scratch / "none", scratch / "dangling"));
  EXPECT_TRUE(path_exists(scratch / "link"));
  EXPECT_FALSE(path_exists(scratch / "dangling"));
}

TEST(files, replacing_keeps_the_file_attributes) {
  scratch_folder scratch;
  write_file(scratch / "form.txt", "old");
  const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  ASSERT_NE(::SetFileAttributesW(wide(scratch / "form.txt").c_str(), kept), 0);
  ASSERT_TRUE(replace_file_bytes(scratch / "form.txt", "new"));
  EXPECT_EQ(read_file(scratch / "form.txt"), "new");
  // Only the two chosen bits are compared, as writing a file can set others, such as the archive
  // bit.
  EXPECT_EQ(attributes_of(scratch / "form.txt") & kept, kept);
}

TEST(files, a_new_file_gets_the_default_mode_less_the_umask) {
  GTEST_SKIP() << "Windows has no umask: a new file takes the permissions its folder passes on";
}

TEST(files, replacing_writes_through_links_and_keeps_them) {
  scratch_folder scratch;
  write_file(scratch / "real/form.txt", "old");
  if (!testing::make_symbolic_link(scratch / "real/form.txt", scratch / "link.txt")) {
    GTEST_SKIP() << testing::no_symbolic_links;
  }
  ASSERT_TRUE(replace_file_bytes(scratch / "link.txt", "through"));
  // The link must still be a reparse point; a rename over it would have left a plain file.
  EXPECT_NE(attributes_of(scratch / "link.txt") & FILE_ATTRIBUTE_REPARSE_POINT, 0U);
  EXPECT_EQ(read_file(scratch / "real/form.txt"), "through");
  EXPECT_EQ(list_folder(scratch / "real"), std::vector<std::string>{"form.txt"});
}

TEST(files, a_write_that_fails_part_way_leaves_the_old_content_whole) {
  GTEST_SKIP() << "Windows has no file size limit per process to make a write fail part way; "
                  "a_file_that_cannot_be_replaced_keeps_its_old_content shows a failed save";
}

TEST(files, a_file_that_cannot_be_replaced_keeps_its_old_content) {
  scratch_folder scratch;
  write_file(scratch / "open.txt", "open elsewhere");
  write_file(scratch / "read-only.txt", "read-only");
  ASSERT_NE(::SetFileAttributesW(wide(scratch / "read-only.txt").c_str(), FILE_ATTRIBUTE_READONLY),
            0);
  // Another program holds the file open without letting it be deleted or renamed, as editors do.
  const HANDLE held =
      ::CreateFileW(wide(scratch / "open.txt").c_str(), GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  // The outcome is stored and the handle closed before anything is asserted, so a failed ASSERT
  // cannot leave the file held and in the way of the clean-up.
  const auto over_open = replace_file_bytes(scratch / "open.txt", "lost");
  ::CloseHandle(held);
  ASSERT_FALSE(over_open);
  // Only the form of the message is checked here; the read-only file below is expected to give
  // exactly ERROR_ACCESS_DENIED.
  EXPECT_NE(over_open.error().find(" (os error "), std::string::npos) << over_open.error();
  EXPECT_EQ(replace_file_bytes(scratch / "read-only.txt", "lost").error(),
            os_error(ERROR_ACCESS_DENIED));
  EXPECT_EQ(read_file(scratch / "open.txt"), "open elsewhere");
  EXPECT_EQ(read_file(scratch / "read-only.txt"), "read-only");
  EXPECT_EQ(list_folder(scratch.path()), (std::vector<std::string>{"open.txt", "read-only.txt"}));
}

TEST(files, reads_take_regular_files_only_and_never_wait) {
  scratch_folder scratch;
  const pipe_server server;
  // A device name is a device in every folder.
  for (const std::string& path : {std::string("NUL"), scratch / "NUL", server.name()}) {
    EXPECT_EQ(read_file_bytes(path).error(), not_regular_file_text) << path;
  }
}

TEST(files, writes_refuse_devices_and_pipes_without_waiting) {
  scratch_folder scratch;
  const pipe_server server;
  for (const std::string& path : {std::string("NUL"), scratch / "NUL", server.name()}) {
    EXPECT_EQ(replace_file_bytes(path, "x").error(), not_regular_file_text) << path;
  }
  // The refused write to NUL inside the folder must not have made a file of that name, nor left a
  // temporary one.
  EXPECT_TRUE(list_folder(scratch.path()).empty());
}

TEST(files, a_target_near_the_path_length_limit_is_replaced) {
  GTEST_SKIP() << "Windows limits paths to 259 characters for programs that do not declare "
                  "long-path awareness in their manifest; near that limit the temporary file "
                  "beside the target cannot be made, and the save fails whole";
}

TEST(files, saving_never_changes_the_owner_or_group) {
  GTEST_SKIP() << "Windows files have no owner and group permission bits: a saved file takes the "
                  "permissions that its folder passes on";
}

// Sets the time of the last write of `path` `seconds` into the past.
void age(const std::string& path, long long seconds) {
  // FILE_FLAG_BACKUP_SEMANTICS is needed to open a folder, which the clean-up test ages too.
  const HANDLE file = ::CreateFileW(wide(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
  FILETIME now{};
  ::GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER time{};
  // A FILETIME counts steps of 100 nanoseconds, 10,000,000 to a second. An hour is 36,000,000,000
  // steps, more than 32 bits hold, so the two halves are joined and the subtraction is done on 64
  // bits.
  time.LowPart = now.dwLowDateTime;
  time.HighPart = now.dwHighDateTime;
  time.QuadPart -= static_cast<ULONGLONG>(seconds) * 10'000'000ULL;
  const FILETIME then{time.LowPart, time.HighPart};
  EXPECT_NE(::SetFileTime(file, nullptr, nullptr, &then), 0);
  ::CloseHandle(file);
}

TEST(files, a_save_removes_the_copies_that_interrupted_saves_left_beside_it) {
  scratch_folder scratch;
  write_file(scratch / "form.txt", "old");
  // The first two are to be removed. The others stay: one is too fresh, one is held open, one has
  // three characters after the prefix and one does not begin with it. An upper-case twin would not
  // be a separate case, since Windows names ignore case by default.
  for (const char* name : {".quillix-abcd1234", ".quillix-0000zzzz", ".quillix-fresh123",
                           ".quillix-held1234", ".quillix-abc", "notes.quillix-abcd1234"}) {
    write_file(scratch / name, "left behind");
    age(scratch / name, 3600);
  }
  age(scratch / ".quillix-fresh123", 5);
  // Old and fittingly named, but a folder, so it has to stay.
  std::filesystem::create_directory(testing::fs_path(scratch / ".quillix-folder00"));
  age(scratch / ".quillix-folder00", 3600);
  // A save under way in another process holds its file unshared.
  const HANDLE held = ::CreateFileW(wide(scratch / ".quillix-held1234").c_str(), GENERIC_WRITE, 0,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  // A share mode of 0 makes any other open of the file fail, even from this process, for as long
  // as the handle lives.
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(replace_file_bytes(scratch / "form.txt", "new"));
  ::CloseHandle(held);
  EXPECT_EQ(list_folder(scratch.path()),
            (std::vector<std::string>{".quillix-abc", ".quillix-folder00", ".quillix-fresh123",
                                      ".quillix-held1234", "form.txt", "notes.quillix-abcd1234"}));
  EXPECT_EQ(read_file(scratch / "form.txt"), "new");
}

} // namespace
} // namespace quillix
