#pragma once

// Junctions: folders that show another folder of a local disk in their place. Any user may make
// one, where a symbolic link takes Developer Mode or an administrator. Not part of the platform
// interface.

#include <string>
#include <windows.h>

namespace quillix::windows {

// Makes the new folder `link` a junction to the folder `target`, an absolute path on a drive
// ("C:\..." or "\\?\C:\..."). Gives NO_ERROR or the system error code, and on failure leaves
// nothing at `link`. A target that is not on a drive (a network path) gives ERROR_NOT_SUPPORTED:
// a junction cannot show one.
DWORD make_junction(const std::wstring& link, const std::wstring& target);

// True for the codes by which a file system says that it makes no junctions or hard links at all
// (Wine, FAT): a view then goes without that entry.
bool unsupported_by_file_system(DWORD code);

} // namespace quillix::windows
