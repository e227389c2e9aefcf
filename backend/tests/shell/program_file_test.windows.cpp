// What quillix.exe carries besides its code: version information, the manifest and the icon.
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

namespace {

// Adjacent string literals join, and the L of the empty one makes the whole literal wide, so the
// macro has to expand to a string literal and not to an expression.
const wchar_t* const program = L"" QUILLIX_PROGRAM_FILE;

// A value of the version resource's string table (US English, Unicode).
std::wstring version_string(const std::vector<std::uint8_t>& info, const std::wstring& key) {
  void* value = nullptr;
  UINT length = 0;
  const std::wstring path = L"\\StringFileInfo\\040904B0\\" + key;
  // On success `value` points into `info` itself, so nothing is to be freed. The placeholder
  // returned otherwise makes a missing key show up in the failed comparison.
  if (::VerQueryValueW(info.data(), path.c_str(), &value, &length) == FALSE || length == 0) {
    return L"<none>";
  }
  // Building the wstring copies the text up to its terminating zero, so the result stays usable
  // after `info` is gone.
  return static_cast<const wchar_t*>(value);
}

class ProgramFile : public ::testing::Test {
protected:
  void SetUp() override {
    // Mapped as data, the program is neither run nor are its imports resolved, yet its resources
    // and headers can be read.
    module_ = ::LoadLibraryExW(program, nullptr,
                               LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    // A fatal failure here skips the test body, but TearDown still runs, hence its null check.
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override {
    if (module_ != nullptr) {
      ::FreeLibrary(module_);
    }
  }
  // The bytes of resource `name` of type `type`; empty when there is none.
  std::string resource(const wchar_t* type, const wchar_t* name) const {
    HRSRC found = ::FindResourceW(module_, name, type);
    if (found == nullptr) {
      return {};
    }
    const auto* bytes = static_cast<const char*>(::LockResource(::LoadResource(module_, found)));
    // The length is passed explicitly because binary resources, such as the icon group, contain
    // zero bytes that would end a C string.
    return {bytes, ::SizeofResource(module_, found)};
  }

  HMODULE module_ = nullptr;
};

TEST_F(ProgramFile, carries_the_version_information) {
  const DWORD size = ::GetFileVersionInfoSizeW(program, nullptr);
  ASSERT_GT(size, 0U);
  std::vector<std::uint8_t> info(size);
  ASSERT_NE(::GetFileVersionInfoW(program, 0, size, info.data()), FALSE);
  EXPECT_EQ(version_string(info, L"CompanyName"), L"quillix");
  EXPECT_EQ(version_string(info, L"FileDescription"), L"Quillix");
  EXPECT_EQ(version_string(info, L"FileVersion"), L"0.1.0");
  EXPECT_EQ(version_string(info, L"ProductName"), L"Quillix");
  EXPECT_EQ(version_string(info, L"ProductVersion"), L"0.1.0");
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_NE(::VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length), FALSE);
  // Each half packs two 16-bit numbers, the first in the high word: 0.1 gives (0 << 16) | 1 = 1.
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00000001U); // 0.1
  EXPECT_EQ(fixed->dwFileVersionLS, 0x00000000U); // .0.0
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00000001U);
  EXPECT_EQ(fixed->dwProductVersionLS, 0x00000000U);
}

TEST_F(ProgramFile, asks_for_common_controls_6_per_monitor_dpi_and_long_paths) {
  const std::string manifest = resource(MAKEINTRESOURCEW(24), MAKEINTRESOURCEW(1));
  ASSERT_FALSE(manifest.empty());
  EXPECT_NE(manifest.find(R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")"),
            std::string::npos);
  EXPECT_NE(manifest.find(">PerMonitorV2<"), std::string::npos);
  EXPECT_NE(manifest.find("<longPathAware"), std::string::npos);
}

TEST_F(ProgramFile, carries_the_icon_in_six_sizes) {
  const std::string group = resource(MAKEINTRESOURCEW(14), MAKEINTRESOURCEW(1)); // RT_GROUP_ICON
  ASSERT_GE(group.size(), 6U);
  const auto count = static_cast<std::size_t>(static_cast<unsigned char>(group[4]));
  // A 6-byte header is followed by 14 bytes for each icon, so six icons make 6 + 6 * 14 = 90
  // bytes. This check must pass before the loop indexes into the entries.
  ASSERT_EQ(group.size(), 6 + count * 14);
  std::vector<int> sizes;
  for (std::size_t i = 0; i < count; ++i) {
    // The first byte of an entry is the width. A byte cannot hold 256, so that size is stored as 0
    // and turned back below.
    const int width = static_cast<unsigned char>(group[6 + i * 14]);
    sizes.push_back(width == 0 ? 256 : width);
  }
  EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 64, 256}));
}

TEST_F(ProgramFile, is_a_console_program) {
  // A data-file mapping is marked in its low bits; the image headers start at the aligned base.
  const auto base = reinterpret_cast<std::uintptr_t>(module_) & ~std::uintptr_t{3};
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS64*>(
      base + static_cast<std::uintptr_t>(dos->e_lfanew));
  EXPECT_EQ(headers->OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_CUI);
}

} // namespace
