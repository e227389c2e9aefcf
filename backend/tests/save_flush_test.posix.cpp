// Whether a save reaches the disk cannot be seen from the files afterwards, so this test puts its
// own fsync and rename in front of the system's and records the order in which a save calls
// them; its fsync can also fail for folders, as a disk that fails does. It is an executable of
// its own so that no other test runs through them.

#include "commands/commands.hpp"
#include "helpers/tiny_pdf.hpp"
#include "platform/files.hpp"
#include "test_support.hpp"
#include "text/base64.hpp"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string>* recorded = nullptr;
// The error that flushing a folder fails with, or 0.
int folder_flush_error = 0;

std::string path_of_descriptor(int fd) {
  std::string link(PATH_MAX, '\0');
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t length = ::readlink(proc.c_str(), link.data(), link.size());
  link.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return link;
}

std::string path_at(int folder, const char* name) {
  if (name[0] == '/' || folder == AT_FDCWD) {
    return name;
  }
  return path_of_descriptor(folder) + "/" + name;
}

template <class Function> Function next_definition(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int fsync(int fd) {
  static const auto system_fsync = next_definition<int (*)(int)>("fsync");
  if (recorded != nullptr) {
    recorded->push_back("flush " + path_of_descriptor(fd));
  }
  struct stat info {};
  if (folder_flush_error != 0 && ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    errno = folder_flush_error;
    return -1;
  }
  return system_fsync(fd);
}

extern "C" int fdatasync(int fd) {
  static const auto system_fdatasync = next_definition<int (*)(int)>("fdatasync");
  if (recorded != nullptr) {
    recorded->push_back("flush " + path_of_descriptor(fd));
  }
  return system_fdatasync(fd);
}

extern "C" int renameat(int from_folder, const char* from, int to_folder, const char* to) noexcept {
  static const auto system_renameat =
      next_definition<int (*)(int, const char*, int, const char*)>("renameat");
  if (recorded != nullptr) {
    recorded->push_back("rename " + path_at(from_folder, from) + " to " + path_at(to_folder, to));
  }
  return system_renameat(from_folder, from, to_folder, to);
}

extern "C" int rename(const char* from, const char* to) noexcept {
  static const auto system_rename = next_definition<int (*)(const char*, const char*)>("rename");
  if (recorded != nullptr) {
    recorded->push_back(std::string("rename ") + from + " to " + to);
  }
  return system_rename(from, to);
}

namespace quillix {
namespace {

namespace fs = std::filesystem;
using testing::scratch_folder;

// The calls a save made, in order.
std::vector<std::string> calls_of_save(const std::string& path, std::string_view bytes) {
  std::vector<std::string> calls;
  recorded = &calls;
  const auto saved = replace_file_bytes(path, bytes);
  recorded = nullptr;
  EXPECT_TRUE(saved) << saved.error();
  return calls;
}

// The temporary file is flushed, renamed over the target, and the folder flushed after it.
void expect_flushed_replacement(const std::vector<std::string>& calls, const std::string& folder,
                                const std::string& target) {
  ASSERT_EQ(calls.size(), 3U) << ::testing::PrintToString(calls);
  const std::string temp = calls[0].substr(std::string("flush ").size());
  EXPECT_EQ(calls[0], "flush " + temp);
  EXPECT_EQ(temp.rfind(folder + "/", 0), 0U) << temp;
  EXPECT_EQ(calls[1], "rename " + temp + " to " + target);
  EXPECT_EQ(calls[2], "flush " + folder);
}

TEST(save_flush, a_replacement_is_flushed_before_the_rename_and_its_folder_after) {
  scratch_folder scratch;
  const std::string folder = fs::canonical(scratch.path());
  testing::write_file(folder + "/form.txt", "old");
  expect_flushed_replacement(calls_of_save(folder + "/form.txt", "new"), folder,
                             folder + "/form.txt");
  EXPECT_EQ(testing::read_file(folder + "/form.txt"), "new");
}

TEST(save_flush, a_new_file_is_flushed_the_same_way) {
  scratch_folder scratch;
  const std::string folder = fs::canonical(scratch.path());
  expect_flushed_replacement(calls_of_save(folder + "/new.txt", "content"), folder,
                             folder + "/new.txt");
}

// The rename has put the new content in place; only whether it is on the disk is in doubt.
TEST(save_flush, a_folder_that_cannot_be_flushed_leaves_the_new_content_in_place_and_says_so) {
  scratch_folder scratch;
  const std::string folder = fs::canonical(scratch.path());
  testing::write_file(folder + "/form.txt", "old");
  testing::write_file(folder + "/form_out.txt", "old results");
  const std::string not_flushed =
      "the folder could not be flushed after the rename (" + testing::os_error(EIO) + ").";
  folder_flush_error = EIO;
  const auto saved = write_text_file(folder + "/form.txt", "new");
  const auto kept = keep_results(folder + "/form.txt", "L24 = 1\n");
  const auto packet = write_pdf_file(folder + "/packet.pdf", base64_encode(tiny_pdf::with_table()));
  folder_flush_error = 0;
  EXPECT_FAILS_WITH(saved, "The text is in place in " + folder +
                               "/form.txt, but it may not be on disk yet: " + not_flushed);
  EXPECT_FAILS_WITH(kept, "Results are in place in " + folder +
                              "/form_out.txt, but they may not be on disk yet: " + not_flushed);
  EXPECT_FAILS_WITH(packet, "The PDF is in place in " + folder +
                                "/packet.pdf, but it may not be on disk yet: " + not_flushed);
  EXPECT_EQ(testing::read_file(folder + "/form.txt"), "new");
  EXPECT_EQ(testing::read_file(folder + "/form_out.txt"), "L24 = 1\n");
  EXPECT_EQ(testing::read_file(folder + "/packet.pdf"), tiny_pdf::with_table());
}

} // namespace
} // namespace quillix
