/*
 * Writes and reads UninstallExtra.inf, the INI-style list of created folders. WriteCreatedFolders
 * builds its bytes. ReadCreatedFolders turns bytes back into paths through core::IniReader over a
 * ProfileSnapshot. CreatedFoldersFileBeside names the list that sits next to a given
 * Uninstall.inf.
 */
#include "records/CreatedFolders.h"

#include <algorithm>

#include "core/Convert.h"
#include "core/IniReader.h"
#include "core/ProfileSnapshot.h"

namespace records {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::string WriteCreatedFolders(const std::vector<std::string>& folders) {
  // Example: {"C:\A", "C:\A\B"} gives the byte-order mark, then [Created], FolderCount=2,
  // Folder1=C:\A and Folder2=C:\A\B, each line ending in CR LF.
  std::string text = std::string(kByteOrderMark) +
                     "[Created]\r\nFolderCount=" + std::to_string(folders.size()) + "\r\n";
  int n = 0;
  for (const std::string& folder : folders)
    text += "Folder" + std::to_string(++n) + "=" + folder + "\r\n";
  return text;
}

std::vector<std::string> ReadCreatedFolders(std::string_view bytes, platform::System& system) {
  // With a byte-order mark, the bytes are taken as UTF-8 with the mark cut off; without one, they
  // are converted from the ANSI code page.
  const std::string text = bytes.starts_with(kByteOrderMark)
                               ? std::string(bytes.substr(kByteOrderMark.size()))
                               : system.AnsiToUtf8(bytes);
  const std::string path(kCreatedFoldersFile);
  core::ProfileSnapshot snapshot(path, text);
  const core::IniReader list(snapshot, path);
  // Example: text holding three '\n' has at most 4 lines, so "FolderCount=9" is clamped to 4. A
  // missing or non-numeric count gives 0.
  const int lines = static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
  const int count = std::clamp(
      core::TryStrToInt(list.ReadString("Created", "FolderCount", "")).value_or(0), 0, lines);
  std::vector<std::string> folders;
  for (int n = 1; n <= count; ++n) {
    std::string folder = list.ReadString("Created", "Folder" + std::to_string(n), "");
    // Empty entries are skipped but still use up their number, so FolderN still means the Nth
    // entry.
    if (!folder.empty())
      folders.push_back(std::move(folder));
  }
  return folders;
}

std::string CreatedFoldersFileBeside(std::string_view path) {
  const size_t slash = path.rfind('\\');
  // A path with no backslash, or of three characters or fewer, gives an empty folder, and the
  // result is "\UninstallExtra.inf".
  const std::string_view folder = slash == std::string_view::npos || path.size() <= 3
                                      ? std::string_view()
                                      : path.substr(0, slash);
  return std::string(folder) + "\\" + std::string(kCreatedFoldersFile);
}

}  // namespace records
