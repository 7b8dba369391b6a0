/*
 * Finds an installation of the same product already on the machine. Its record copy in the Windows
 * directory is preferred over its uninstall registry entry. EarlierOnly computes what that earlier
 * record lists and the new run's record does not, and WithCarried appends those items to the new
 * uninstall record with fresh numbers.
 */
#include "engine/EarlierInstallation.h"

#include <algorithm>

#include "core/Convert.h"
#include "records/RegistryRoots.h"
#include "records/TrustedCopies.h"
#include "uninstall/PathRules.h"
#include "uninstall/RemovalPlan.h"

namespace engine {

namespace {

using records::InstalledItems;
using records::RecordedValue;
using uninstall::IsBelow;
using uninstall::KeyPath;
using uninstall::Listed;
using uninstall::SameName;

constexpr std::string_view kUninstallKeys =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// The folder of the Uninstall.inf an UninstallString names:
// "<uninstaller>" "<folder>\Uninstall.inf".
std::string FolderOfCommand(std::string_view command) {
  constexpr std::string_view kEnd = "\\Uninstall.inf\"";
  const size_t end = command.size() >= kEnd.size() ? command.size() - kEnd.size() : 0;
  if (!SameName(command.substr(end), kEnd))
    return {};
  const size_t start = command.rfind('"', end);
  return start == std::string_view::npos || start == 0
             ? std::string()
             : std::string(command.substr(start + 1, end - start - 1));
}

bool SameValue(const RecordedValue& a, const RecordedValue& b) {
  // Both roots go through RootOf before they are compared, so two spellings it maps to the same
  // root count as one.
  return records::RootOf(a.root) == records::RootOf(b.root) &&
         SameName(KeyPath(a.key), KeyPath(b.key)) && SameName(a.title, b.title);
}

// The [Registry] values of a record and the values of its vendor keys.
std::vector<RecordedValue> ValuesOf(const InstalledItems& record) {
  std::vector<RecordedValue> values = record.values;
  if (record.standardReg) {
    for (const std::string& key : uninstall::VendorKeys(record)) {
      // Each vendor key contributes its Company and Name values under HKLM, so they are compared
      // like the [Registry] entries.
      for (const char* title : {"Company", "Name"})
        values.push_back({"HKLM", "\\" + key, title});
    }
  }
  return values;
}

// Adds `paths` to a numbered list, numbered on from its count, which
// counts them too.
void AddNumbered(int& count, std::vector<records::NumberedPath>& list,
                 const std::vector<std::string>& paths) {
  // The count is raised before each item, so a count of 3 with two paths gives numbers 4 and 5 and
  // leaves the count at 5.
  for (const std::string& path : paths)
    list.push_back({++count, path});
}

}  // namespace

std::string EarlierInstallation::Title(std::string_view appName) const {
  // Trim removes the separating blank when the version is empty.
  return core::Trim(std::string(appName) + " " + version);
}

std::optional<EarlierInstallation> FindEarlierInstallation(platform::Platform& platform,
                                                           std::string_view appName) {
  const std::string name = appName.empty() ? "1" : std::string(appName);
  // The name is used in the registry key path and to read the copies, so a name that
  // IsPlainAppName rejects ends the search.
  if (!records::IsPlainAppName(name))
    return std::nullopt;
  const std::string windowsDir = platform.files.WindowsDirectory();
  std::optional<InstalledItems> record =
      windowsDir.empty() ? std::nullopt : records::ReadTrustedCopies(platform, windowsDir, name);
  // The copy is used only when its identity is accepted, it names the same product and its main
  // folder is not refused; otherwise the registry entry is tried.
  if (record && !records::RefuseIdentity(*record) && SameName(record->NameOfCopies(), name) &&
      !uninstall::RefusePath(record->mainDir)) {
    EarlierInstallation found{record->mainDir, record->version, std::nullopt};
    found.record = std::move(record);
    return found;
  }
  const auto key = platform.registry.OpenKey(platform::RegRoot::LocalMachine,
                                             std::string(kUninstallKeys) + name);
  if (!key)
    return std::nullopt;
  std::string dir = key->ReadString("InstallLocation").value_or("");
  // Without an InstallLocation, the folder comes from the Uninstall.inf path quoted in
  // UninstallString.
  if (dir.empty())
    dir = FolderOfCommand(key->ReadString("UninstallString").value_or(""));
  if (uninstall::RefusePath(dir))
    return std::nullopt;
  return EarlierInstallation{dir, key->ReadString("DisplayVersion").value_or(""), std::nullopt};
}

std::string UninstallShortcutOf(const InstalledItems& record) {
  return record.programPath + "\\" + core::Trim(record.appName + " " + record.version) +
         " deinstallieren.lnk";
}

Carried EarlierOnly(const InstalledItems& earlier, const InstalledItems& later) {
  Carried carried;
  for (const std::string& file : earlier.files) {
    // Files and extra folders are carried only below the earlier main folder, but links are
    // carried wherever they lie.
    if (IsBelow(file, earlier.mainDir) && !Listed(later.files, file))
      carried.files.push_back(file);
  }
  for (const std::string& dir : earlier.extraDirs) {
    if (IsBelow(dir, earlier.mainDir) && !Listed(later.extraDirs, dir) &&
        !Listed(carried.dirs, dir))
      carried.dirs.push_back(dir);
  }
  const std::vector<RecordedValue> laterValues = ValuesOf(later);
  for (const RecordedValue& value : ValuesOf(earlier)) {
    auto same = [&](const RecordedValue& other) { return SameValue(value, other); };
    if (std::none_of(laterValues.begin(), laterValues.end(), same) &&
        std::none_of(carried.values.begin(), carried.values.end(), same)) {
      carried.values.push_back(value);
    }
  }
  for (const std::string& link : earlier.links) {
    if (!Listed(later.links, link) && !Listed(carried.links, link))
      carried.links.push_back(link);
  }
  // The ProgramID is carried only when the earlier run made a web-update entry and the new record
  // has none.
  if (earlier.marrowlink && earlier.programId && !later.programId)
    carried.programId = earlier.programId;
  return carried;
}

records::UninstallRecord WithCarried(records::UninstallRecord record, const Carried& carried) {
  AddNumbered(record.fileCount, record.files, carried.files);
  // Carried files go into both the files and the extra-files sections, and each section numbers
  // them from its own count.
  AddNumbered(record.extraCount, record.extraFiles, carried.files);
  AddNumbered(record.dirCount, record.dirs, carried.dirs);
  for (const RecordedValue& value : carried.values)
    record.values.push_back({++record.regCount, value});
  if (carried.programId && !record.programId) {
    record.programId = carried.programId;
    record.marrowlink = true;
  }
  for (const std::string& link : carried.links)
    record.links.push_back({++record.linkCount, link});
  return record;
}

}  // namespace engine
