#pragma once

// UninstallExtra.inf, the list of the folders the run created, beside
// Uninstall.inf in the target directory: [Created] FolderCount and Folder1
// ..., in the order they were made (parents before children), UTF-8 with
// byte-order mark, CR LF after every line. Uninstall.inf itself keeps the
// lines it always had; the uninstaller removes these folders too when they
// are empty (the company folder above the target directory, say).
// Installations older than the list have none.

#include <string>
#include <string_view>
#include <vector>

#include "platform/System.h"

namespace records {

inline constexpr std::string_view kCreatedFoldersFile = "UninstallExtra.inf";

/// The bytes of the list naming `folders`.
std::string WriteCreatedFolders(const std::vector<std::string>& folders);

/// The folders the bytes of a list name, in order; an empty entry names
/// none, and no count is taken above the number of lines. A list without
/// byte-order mark is read in the ANSI code page, as the profile-string
/// service reads it.
std::vector<std::string> ReadCreatedFolders(std::string_view bytes, platform::System& system);

/// The path of the list beside the Uninstall.inf at `path`.
std::string CreatedFoldersFileBeside(std::string_view path);

}  // namespace records
