/*
 * Checks the paths and names the uninstaller takes from its record, and decides which folders it
 * must never remove. The free functions compare paths in folded form, and a path counts as below a
 * folder only when it goes on past a backslash. ProtectedFolders collects folded system, program,
 * temporary, shell and profile folders once, when it is built, from the platform's files, registry
 * and shell. Covers and InWindowsDirectory then answer from these lists alone.
 */
#include "uninstall/PathRules.h"

#include <algorithm>

#include "records/WindowsNames.h"

namespace uninstall {

namespace {

// Keeps at least three characters, so "C:\" keeps its backslash while "C:\Windows\\" becomes
// "C:\Windows".
std::string WithoutTrailingBackslash(std::string path) {
  while (path.size() > 3 && path.back() == '\\')
    path.pop_back();
  return path;
}

}  // namespace

std::optional<std::string> RefuseName(std::string_view name) {
  if (const std::optional<records::NameFault> fault = records::WindowsNameFault(name))
    return records::NameFaultText(*fault);
  return std::nullopt;
}

std::optional<std::string> RefusePath(std::string_view path) {
  const bool letter = path.size() >= 3 &&
                      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  // The size test inside letter comes first, so path[1] and path[2] are only read once three
  // characters exist.
  if (!letter || path[1] != ':' || path[2] != '\\')
    return "kein vollständiger Pfad mit Laufwerk";
  const std::string_view rest = path.substr(3);
  // A bare drive root such as "C:\" is accepted here; Covers still protects it.
  if (rest.empty())
    return std::nullopt;
  if (const std::optional<records::NameFault> fault = records::NamesFault(rest))
    return records::NameFaultText(*fault);
  return std::nullopt;
}

bool Listed(const std::vector<std::string>& paths, std::string_view path) {
  return std::any_of(paths.begin(), paths.end(),
                     [&](const std::string& listed) { return SameName(listed, path); });
}

// Both sides are folded and the folder gets one trailing backslash, so "C:\A\B" lies below "C:\A"
// but "C:\AB" and "C:\A" itself do not; an empty folder holds nothing.
bool IsBelow(std::string_view path, std::string_view folder) {
  if (folder.empty())
    return false;
  std::string prefix = FoldName(folder);
  if (prefix.back() != '\\')
    prefix += '\\';
  const std::string folded = FoldName(path);
  return folded.size() > prefix.size() && folded.starts_with(prefix);
}

// A root parent keeps its backslash: "C:\A" gives "C:\" and "C:\A\B" gives "C:\A", while "C:\" or
// a path without a backslash gives an empty string.
std::string ParentOf(std::string_view path) {
  const size_t slash = path.rfind('\\');
  if (slash == std::string_view::npos || path.size() <= 3)
    return {};
  return std::string(path.substr(0, slash == 2 ? 3 : slash));
}

size_t Depth(std::string_view path) {
  return static_cast<size_t>(std::count(path.begin(), path.end(), '\\'));
}

ProtectedFolders::ProtectedFolders(platform::Platform& platform) {
  windows_ = WithoutTrailingBackslash(platform.files.WindowsDirectory());
  // Drive letter with colon, such as "C:"; empty when the Windows directory is unknown, which also
  // skips the fixed folders below.
  const std::string drive = windows_.substr(0, 2);
  if (!windows_.empty()) {
    Add(windows_);
    Add(windows_ + "\\System32");
    Add(windows_ + "\\SysWOW64");
    Add(windows_ + "\\Temp");
    Add(drive + "\\Program Files");
    Add(drive + "\\Program Files (x86)");
    Add(drive + "\\ProgramData");
    Add(drive + "\\Users");
    profiles_.push_back(FoldName(drive + "\\Users"));
    profiles_.push_back(FoldName(drive + "\\Documents and Settings"));
  }
  Add(WithoutTrailingBackslash(platform.files.TempDirectory()));
  if (const auto key = platform.registry.OpenKey(platform::RegRoot::LocalMachine,
                                                 "Software\\Microsoft\\Windows\\CurrentVersion")) {
    for (const char* name : {"ProgramFilesDir", "ProgramFilesDir (x86)", "ProgramW6432Dir",
                             "CommonFilesDir", "CommonFilesDir (x86)", "CommonW6432Dir"}) {
      Add(WithoutTrailingBackslash(key->ReadString(name).value_or("")));
    }
  }
  // Profiles moved to another place are found where Windows notes them.
  if (const auto key = platform.registry.OpenKey(
          platform::RegRoot::LocalMachine,
          "Software\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList")) {
    // A REG_EXPAND_SZ value, "%SystemDrive%\Users" as Windows writes it.
    constexpr std::string_view kSystemDrive = "%SystemDrive%";
    std::string profiles = key->ReadString("ProfilesDirectory").value_or("");
    // With drive empty, the replacement leaves "\Users", which RefusePath refuses below, so no
    // profiles folder is added.
    if (SameName(profiles.substr(0, kSystemDrive.size()), kSystemDrive))
      profiles.replace(0, kSystemDrive.size(), drive);
    if (!RefusePath(WithoutTrailingBackslash(profiles))) {
      Add(WithoutTrailingBackslash(profiles));
      profiles_.push_back(FoldName(WithoutTrailingBackslash(profiles)));
    }
  }
  using platform::SpecialFolder;
  for (SpecialFolder folder :
       {SpecialFolder::Programs, SpecialFolder::Desktop, SpecialFolder::Personal,
        SpecialFolder::SendTo, SpecialFolder::Recent, SpecialFolder::AppData,
        SpecialFolder::Favorites, SpecialFolder::MyMusic, SpecialFolder::MyPictures,
        SpecialFolder::MyVideo, SpecialFolder::Startup}) {
    // Each listed shell folder gets an entry in shell_, even an empty path, so ShellFolder answers
    // empty for it; Add skips the empty one.
    std::string path = WithoutTrailingBackslash(platform.shell.SpecialFolderPath(folder));
    Add(path);
    shell_.emplace_back(folder, std::move(path));
  }
}

const std::string& ProtectedFolders::ShellFolder(platform::SpecialFolder folder) const {
  // Static, so the returned reference stays valid for a folder that is not found.
  static const std::string kUnknown;
  for (const auto& [which, path] : shell_) {
    if (which == folder)
      return path;
  }
  return kUnknown;
}

void ProtectedFolders::Add(std::string path) {
  if (!path.empty())
    folders_.push_back(FoldName(path));
}

// With the profiles folder "C:\USERS", both "C:\USERS\U" and "C:\USERS\U\DESKTOP" match through
// parent or grandparent. "C:\USERS\U\APPDATA\LOCAL" matches through above, and
// "C:\USERS\U\DESKTOP\X" matches nothing. The "\APPDATA" literal is compared with folded text.
bool ProtectedFolders::InProfileTop(const std::string& folded) const {
  const std::string parent = ParentOf(folded);
  const std::string grandparent = ParentOf(parent);
  const std::string above = ParentOf(grandparent);
  for (const std::string& profiles : profiles_) {
    if (folded == profiles || parent == profiles || grandparent == profiles)
      return true;
    // Local, LocalLow and Roaming of a profile's AppData.
    if (above == profiles && parent.ends_with("\\APPDATA"))
      return true;
  }
  return false;
}

bool ProtectedFolders::Covers(std::string_view path) const {
  std::string folded = FoldName(path);
  while (folded.size() > 3 && folded.back() == '\\')
    folded.pop_back();
  // Anything of three characters or fewer, both drive roots and empty input, counts as covered.
  if (folded.size() <= 3 || InProfileTop(folded))
    return true;
  for (const std::string& folder : folders_) {
    // IsBelow(folder, folded) asks whether the protected folder lies below the path, which makes a
    // path above a protected folder covered too.
    if (folder == folded || IsBelow(folder, folded))
      return true;
  }
  return false;
}

bool ProtectedFolders::InWindowsDirectory(std::string_view path) const {
  // An unknown Windows directory puts every path outside it.
  return !windows_.empty() && (SameName(path, windows_) || IsBelow(path, windows_));
}

}  // namespace uninstall
