/*
 * Creates the installation folder and the numbered extra folders listed in the control file's
 * [Directories] section, and records each extra folder's number and full path in the run's record.
 */
#include "engine/Directories.h"

#include <string>

#include "core/Convert.h"

namespace engine {

bool ForceDirectories(platform::Files& files, std::string_view path) {
  if (path.empty())
    throw EDirectoryError("Das Verzeichnis kann nicht erstellt werden");
  std::string dir(path);
  if (dir.back() == '\\')
    dir.pop_back();
  // Paths shorter than three characters, such as "C:", count as existing. For example, "C:\a\b\"
  // becomes "C:\a\b", which recurses on "C:\a\" and then on "C:\"; that last call stops at "C:".
  if (dir.size() < 3 || files.DirectoryExists(dir))
    return true;
  const size_t separator = dir.find_last_of("\\:");
  const std::string parent =
      separator == std::string::npos ? std::string() : dir.substr(0, separator + 1);
  if (parent == dir)
    return true;
  const bool parentMade = ForceDirectories(files, parent);
  // The parent is made first. This folder is still attempted when the parent failed, and the
  // result is true only when both succeeded.
  return files.CreateDirectory(dir) && parentMade;
}

void CreateTargetDirectory(RunContext& run) {
  ForceDirectories(run.platform.files, run.settings.TargetDir.Path());
}

void CreateExtraDirectories(RunContext& run) {
  const int count = core::EntriesToVisit(
      core::StrToInt(run.control.ReadString("Directories", "FolderCount", "1")),
      run.control.LastNumberedKey("Directories", "Folder"));
  run.record.dirCount = count;
  for (int n = 1; n <= count && !run.Ended(); ++n) {
    const std::string folder =
        run.control.ReadString("Directories", "Folder" + std::to_string(n), "1");
    run.view.SetDetail("Verzeichnisbaum \"" + folder + "\" wird erstellt...");
    const std::string path = run.settings.TargetDir.Path() + folder;
    ForceDirectories(run.platform.files, path);
    run.record.dirs.push_back({n, path});
  }
}

}  // namespace engine
