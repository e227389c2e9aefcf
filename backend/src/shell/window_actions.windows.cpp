/*
 * Carries out the window's file requests on Windows through the shell's dialog and folder calls,
 * taking and returning paths as UTF-8 and using wide text in between. choose_with_dialog builds a
 * COM file dialog and has start_at place it, so COM must already be initialised on the calling
 * thread. Its empty result means no choice was made, while for make_folder and open_with_system an
 * empty result means success and a text gives the reason for failure.
 */
#include "shell/window_actions.windows.hpp"

#include "platform/error_text.hpp"
#include "platform/handle.windows.hpp"
#include "shell/com_handler.windows.hpp"

#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

namespace quillix::shell {
namespace {

// Gives an empty text when the folder is not found. The buffer has to be freed even after a failed
// call, and freeing null does nothing.
std::string known_folder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  std::string folder;
  if (SUCCEEDED(::SHGetKnownFolderPath(id, 0, nullptr, &path))) {
    folder = windows::to_utf8(path);
  }
  ::CoTaskMemFree(path);
  return folder;
}

// Empty when the path cannot be resolved, for example because it does not exist; start_at then
// leaves the dialog's own starting folder.
ComPtr<IShellItem> shell_item(const std::wstring& path) {
  ComPtr<IShellItem> item;
  if (FAILED(::SHCreateItemFromParsingName(path.c_str(), nullptr, IID_IShellItem,
                                           reinterpret_cast<void**>(item.put())))) {
    item.reset();
  }
  return item;
}

// Starts the dialog where `suggested` points: its folder, and for a save its name.
void start_at(IFileDialog* dialog, ChooserMode mode, const std::string& suggested) {
  const std::string start = suggested.empty() ? user_folder() : suggested;
  const auto path = windows::wide_path(start);
  if (!path || path->empty()) {
    return;
  }
  const DWORD attributes = ::GetFileAttributesW(path->c_str());
  const bool is_folder =
      attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const std::wstring folder = is_folder ? *path : windows::folder_of(*path);
  if (auto item = shell_item(folder)) {
    dialog->SetFolder(item.get());
  }
  // An open gets a file name too, not just a save. With "C:\tax\new.txt" and the folder "C:\tax",
  // the rest is "\new.txt", and skipping the separator leaves "new.txt". This relies on folder_of
  // returning a leading part of the path.
  if (!is_folder && mode != ChooserMode::folder) {
    const std::wstring name = path->substr(folder.size());
    const std::size_t start_of_name = name.find_first_not_of(L"\\/");
    if (start_of_name != std::wstring::npos) {
      dialog->SetFileName(name.substr(start_of_name).c_str());
    }
  }
}

} // namespace

std::optional<std::string> choose_with_dialog(HWND owner, ChooserMode mode,
                                              const std::string& suggested) {
  ComPtr<IFileDialog> dialog;
  const CLSID& kind = mode == ChooserMode::save ? CLSID_FileSaveDialog : CLSID_FileOpenDialog;
  if (FAILED(::CoCreateInstance(kind, nullptr, CLSCTX_INPROC_SERVER, IID_IFileDialog,
                                reinterpret_cast<void**>(dialog.put())))) {
    return std::nullopt;
  }
  FILEOPENDIALOGOPTIONS options = 0;
  dialog->GetOptions(&options);
  // The page asks before it replaces a file, for chosen and typed paths alike.
  options &= ~static_cast<FILEOPENDIALOGOPTIONS>(FOS_OVERWRITEPROMPT);
  // Limiting the choice to file system items is what lets GetDisplayName return a real path below.
  // The working directory stays put, since make_folder resolves relative paths against it.
  options |= FOS_FORCEFILESYSTEM | FOS_NOCHANGEDIR;
  if (mode == ChooserMode::folder) {
    options |= FOS_PICKFOLDERS;
    dialog->SetTitle(L"Choose the OpenTaxSolver folder");
  } else {
    // Returns are text files, but any file may be one.
    static const COMDLG_FILTERSPEC types[] = {{L"Text files", L"*.txt"}, {L"All files", L"*.*"}};
    dialog->SetFileTypes(2, types);
    dialog->SetTitle(mode == ChooserMode::open ? L"Open a return" : L"Save the return");
  }
  dialog->SetOptions(options);
  start_at(dialog.get(), mode, suggested);
  if (FAILED(dialog->Show(owner))) {
    return std::nullopt; // cancelled, or no dialog could be shown
  }
  ComPtr<IShellItem> chosen;
  PWSTR path = nullptr;
  if (FAILED(dialog->GetResult(chosen.put())) ||
      FAILED(chosen->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
    return std::nullopt;
  }
  std::string result = windows::to_utf8(path);
  ::CoTaskMemFree(path);
  return result;
}

std::optional<std::string> make_folder(const std::string& path) {
  const auto wide = windows::wide_path(path);
  if (!wide) {
    return wide.error();
  }
  // SHCreateDirectoryExW takes only whole paths.
  DWORD length = ::GetFullPathNameW(wide->c_str(), 0, nullptr, nullptr);
  // The first call returns the size with the closing null, the second the length without it: for
  // "C:\a" 5, then 4. The resize below drops the spare character.
  std::wstring whole(length, L'\0');
  length = ::GetFullPathNameW(wide->c_str(), length, whole.data(), nullptr);
  if (length == 0) {
    return last_error_text();
  }
  whole.resize(length);
  const int status = ::SHCreateDirectoryExW(nullptr, whole.c_str(), nullptr);
  // "Already exists" is also reported when a plain file has that name, so only the directory
  // attribute decides whether this counts as success.
  if (status == ERROR_SUCCESS || status == ERROR_ALREADY_EXISTS || status == ERROR_FILE_EXISTS) {
    const DWORD attributes = ::GetFileAttributesW(whole.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return std::nullopt;
    }
  }
  return system_error_text(status == ERROR_SUCCESS ? ERROR_FILE_EXISTS : status);
}

std::optional<std::string> open_with_system(HWND owner, const std::string& path) {
  const auto wide = windows::wide_path(path);
  if (!wide) {
    return "Could not open " + path + ": " + wide.error();
  }
  const auto started = reinterpret_cast<INT_PTR>(
      ::ShellExecuteW(owner, L"open", wide->c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // ShellExecuteW returns a number dressed as a handle: above 32 it has started the program, 32 or
  // less is an error.
  if (started > 32) {
    return std::nullopt;
  }
  return "Could not open " + path + ": " + last_error_text();
}

std::string user_folder() {
  return known_folder(FOLDERID_Profile);
}

} // namespace quillix::shell
