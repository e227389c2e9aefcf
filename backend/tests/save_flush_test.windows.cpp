// Whether a save reaches the disk cannot be seen from the files afterwards, so this test points
// this program's imports of the file functions at recorders and records the order in which a
// save calls them. It is an executable of its own so that no other test runs through them.

#include "platform/files.hpp"
#include "test_support.hpp"

#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>
#include <windows.h>

namespace {

std::vector<std::string>* recorded = nullptr;
// FlushFileBuffers is given only a handle, so this keeps the name each handle was opened under.
// Windows may hand out the value of a closed handle again; the newer open then overwrites the
// entry.
std::map<HANDLE, std::wstring> opened;

// What the three import slots held before they were redirected. The recorders must call through
// these: calling the function by name would go through the redirected slot, back into the
// recorder, without end.
decltype(&::CreateFileW) system_create_file = nullptr;
decltype(&::FlushFileBuffers) system_flush = nullptr;
decltype(&::MoveFileExW) system_move = nullptr;

// Gives recorded names as UTF-8, so they compare with the std::string paths the tests build.
std::string text(const std::wstring& wide) {
  return quillix::testing::utf8_text(std::filesystem::path(wide));
}

HANDLE WINAPI recording_create_file(LPCWSTR name, DWORD access, DWORD share,
                                    LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
                                    HANDLE model) {
  // The real open comes first because its handle is the map's key. A failed open has no handle of
  // its own and is not noted.
  const HANDLE file = system_create_file(name, access, share, security, disposition, flags, model);
  if (recorded != nullptr && file != INVALID_HANDLE_VALUE) {
    opened[file] = name;
  }
  return file;
}

BOOL WINAPI recording_flush(HANDLE file) {
  if (recorded != nullptr) {
    // A handle that was not opened during the save has no entry, so the record is "flush " with an
    // empty name, which then fails the check that the file lies in the folder.
    recorded->push_back("flush " + text(opened[file]));
  }
  return system_flush(file);
}

BOOL WINAPI recording_move(LPCWSTR from, LPCWSTR to, DWORD flags) {
  if (recorded != nullptr) {
    std::string call = "move " + text(from) + " to " + text(to);
    // The flags become part of the recorded text, so a move lacking either one no longer equals
    // the expected string.
    if ((flags & MOVEFILE_REPLACE_EXISTING) != 0) {
      call += ", replacing";
    }
    if ((flags & MOVEFILE_WRITE_THROUGH) != 0) {
      call += ", written through";
    }
    recorded->push_back(call);
  }
  return system_move(from, to, flags);
}

// Points this program's import of `function` from kernel32.dll at `replacement` and gives the
// function it pointed at before.
template <class Function> Function redirect_import(const char* function, Function replacement) {
  // NOLINTBEGIN(cppcoreguidelines-pro-type-reinterpret-cast): walking the loaded image's tables.
  auto* base = reinterpret_cast<unsigned char*>(::GetModuleHandleW(nullptr));
  // Every offset in the image's headers and import table counts from the address the program is
  // loaded at, hence base + offset throughout.
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const auto& imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  // One descriptor for each imported library; a descriptor whose Name is 0 ends the table.
  for (auto* library = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       library->Name != 0; ++library) {
    // The spelling of the library's name may differ in case, as in KERNEL32.dll, so case is
    // ignored.
    if (_stricmp(reinterpret_cast<const char*>(base + library->Name), "kernel32.dll") != 0) {
      continue;
    }
    // Two parallel tables: the first still holds the names of the imports, the second the
    // addresses the loader filled in. They must advance together, so that the slot at a name's
    // index is that function's address.
    auto* name = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->OriginalFirstThunk);
    auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->FirstThunk);
    for (; name->u1.AddressOfData != 0; ++name, ++slot) {
      // An import by ordinal has no name; its value must not be followed as an offset to one.
      if (IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal)) {
        continue;
      }
      const auto* by_name =
          reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + name->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(by_name->Name), function) != 0) {
        continue;
      }
      // The page holding the slot may be read-only once the program is loaded, so it is made
      // writable for the one write and then given back the protection saved here.
      DWORD protection = 0;
      ::VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, PAGE_READWRITE, &protection);
      const auto before = reinterpret_cast<Function>(slot->u1.Function);
      slot->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
      ::VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, protection, &protection);
      return before;
    }
  }
  // NOLINTEND(cppcoreguidelines-pro-type-reinterpret-cast)
  return nullptr;
}

} // namespace

namespace quillix {
namespace {

using testing::scratch_folder;

class save_flush : public ::testing::Test {
protected:
  // Runs once ahead of the suite's tests rather than before each: a second redirection would find
  // the recorder in the slot and store it as the system's function, and the recorder would then
  // call itself.
  static void SetUpTestSuite() {
    system_create_file = redirect_import("CreateFileW", &recording_create_file);
    system_flush = redirect_import("FlushFileBuffers", &recording_flush);
    system_move = redirect_import("MoveFileExW", &recording_move);
  }

  // A fatal failure in SetUp keeps the test body from running, so an import that was not found is
  // reported by name and not as a puzzling list of calls.
  void SetUp() override {
    ASSERT_NE(system_create_file, nullptr) << "no import of CreateFileW to record";
    ASSERT_NE(system_flush, nullptr) << "no import of FlushFileBuffers to record";
    ASSERT_NE(system_move, nullptr) << "no import of MoveFileExW to record";
  }

  // The calls a save made, in order.
  static std::vector<std::string> calls_of_save(const std::string& path, std::string_view bytes) {
    std::vector<std::string> calls;
    opened.clear();
    // Recording is on only for the save itself, so the files a test writes beforehand or reads
    // afterwards do not show up. The pointer is cleared before the vector it points at leaves this
    // function.
    recorded = &calls;
    const auto saved = replace_file_bytes(path, bytes);
    recorded = nullptr;
    EXPECT_TRUE(saved) << saved.error();
    return calls;
  }
};

// The temporary file is flushed, then moved over the target in one step that is written through
// to the disk before it returns.
void expect_flushed_replacement(const std::vector<std::string>& calls, const std::string& folder,
                                const std::string& target) {
  // ASSERT leaves this function on a mismatch, so calls[0] and calls[1] are not read from a
  // shorter list.
  ASSERT_EQ(calls.size(), 2U) << ::testing::PrintToString(calls);
  // The save picks the temporary name, so it is taken from the record: "flush C:\t\a" gives
  // "C:\t\a". The move must then start from that same file.
  const std::string temp = calls[0].substr(std::string("flush ").size());
  // rfind from position 0 tests for a prefix: the temporary file has to lie in the target's own
  // folder.
  EXPECT_EQ(temp.rfind(folder + "\\", 0), 0U) << temp;
  EXPECT_EQ(calls[1], "move " + temp + " to " + target + ", replacing, written through");
}

TEST_F(save_flush, a_replacement_is_flushed_before_a_move_that_is_written_through) {
  scratch_folder scratch;
  testing::write_file(scratch / "form.txt", "old");
  expect_flushed_replacement(calls_of_save(scratch / "form.txt", "new"), scratch.path(),
                             scratch / "form.txt");
  EXPECT_EQ(testing::read_file(scratch / "form.txt"), "new");
}

// The move carries the replacing flag here too, although there is no file to replace.
TEST_F(save_flush, a_new_file_is_flushed_the_same_way) {
  scratch_folder scratch;
  expect_flushed_replacement(calls_of_save(scratch / "new.txt", "content"), scratch.path(),
                             scratch / "new.txt");
  EXPECT_EQ(testing::read_file(scratch / "new.txt"), "content");
}

TEST_F(save_flush, a_folder_that_cannot_be_flushed_leaves_the_new_content_in_place_and_says_so) {
  GTEST_SKIP() << "the move is written through to the disk in one step: no folder is flushed after "
                  "it";
}

} // namespace
} // namespace quillix
