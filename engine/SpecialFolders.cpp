/*
 * Turns placeholders and path values into folders. A placeholder name is found in the records
 * table and answered from the Windows directory, the chosen target, the ProgramFilesDir registry
 * value, or the current user's Shell Folders key, with the shell as fallback. A folder found for a
 * placeholder ends in a backslash unless it is empty. PlaceholderPaths keeps the folder of the
 * last known placeholder as its base, and MakeReadyPath grafts later values onto it. FolderPart
 * and NamePart split a path at its last backslash or colon.
 */
#include "engine/SpecialFolders.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "records/Placeholders.h"
#include "records/WindowsNames.h"

namespace engine {

namespace {

constexpr std::string_view kShellFolders =
    "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

using platform::SpecialFolder;

// Gives the shell's special folder to ask when Shell Folders lacks the value; Programs also covers
// every kind not listed.
platform::SpecialFolder ShellFolderOf(records::PlaceholderFolder folder) {
  using records::PlaceholderFolder;
  switch (folder) {
    case PlaceholderFolder::Desktop:
      return SpecialFolder::Desktop;
    case PlaceholderFolder::Personal:
      return SpecialFolder::Personal;
    case PlaceholderFolder::SendTo:
      return SpecialFolder::SendTo;
    case PlaceholderFolder::Recent:
      return SpecialFolder::Recent;
    case PlaceholderFolder::AppData:
      return SpecialFolder::AppData;
    case PlaceholderFolder::Favorites:
      return SpecialFolder::Favorites;
    case PlaceholderFolder::MyMusic:
      return SpecialFolder::MyMusic;
    case PlaceholderFolder::MyPictures:
      return SpecialFolder::MyPictures;
    case PlaceholderFolder::MyVideo:
      return SpecialFolder::MyVideo;
    case PlaceholderFolder::Startup:
      return SpecialFolder::Startup;
    case PlaceholderFolder::Programs:
    default:
      // Windows, Selected and ProgramFiles are no shell folders: the caller
      // finds them itself.
      return SpecialFolder::Programs;
  }
}

// An empty folder stays empty, so an unknown folder yields "" and not "\".
std::string WithBackslash(std::string folder) {
  if (!folder.empty() && folder.back() != '\\')
    folder += '\\';
  return folder;
}

// Empty when the CurrentVersion key below HKEY_LOCAL_MACHINE or its ProgramFilesDir value cannot
// be read.
std::string ProgramFilesDir(platform::Registry& registry) {
  const std::unique_ptr<platform::RegistryKey> key = registry.OpenKey(
      platform::RegRoot::LocalMachine, "\\Software\\Microsoft\\Windows\\CurrentVersion");
  if (!key)
    return {};
  return key->ReadString("ProgramFilesDir").value_or("");
}

}  // namespace

std::string FolderPart(std::string_view path) {
  // For "C:\Apps\x.exe" last is 7, giving "C:\Apps\"; for "C:x.exe" the colon gives "C:".
  const size_t last = path.find_last_of("\\:");
  return last == std::string_view::npos ? std::string() : std::string(path.substr(0, last + 1));
}

std::string NamePart(std::string_view path) {
  const size_t last = path.find_last_of("\\:");
  return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

std::string MakeReadyPath(std::string_view base, std::string_view path) {
  // For base "C:\Prog\" and "%windir%\sys\a.dll" the first backslash is at 8, so the result is
  // "C:\Prog\sys\a.dll".
  const size_t first = path.find('\\');
  return std::string(base) +
         std::string(first == std::string_view::npos ? path : path.substr(first + 1));
}

std::optional<std::string> RefuseDestination(std::string_view value) {
  // A list without the destination is broken, and the run fails on it when
  // it comes to place the file.
  if (value.empty())
    return std::nullopt;
  // The names that end up in the path, as Resolve grafts them: those after
  // the drive, or after the first backslash (the placeholder's or the
  // base's).
  std::string_view names = value;
  // "C:\Tools\a.exe" is checked from index 3 on, as "Tools\a.exe"; the min turns a bare "C:" into
  // an empty name list instead of running past its end.
  if (value.size() >= 2 && value[1] == ':')
    names = value.substr(std::min<size_t>(3, value.size()));
  else if (const size_t first = value.find('\\'); first != std::string_view::npos)
    names = value.substr(first + 1);
  const std::optional<records::NameFault> fault = records::NamesFault(names);
  if (!fault)
    return std::nullopt;
  return "Die Datei \"" + std::string(value) +
         "\" kann nicht installiert werden: ihr Ziel ist nicht zulässig (" +
         records::NameFaultText(*fault) + ")";
}

std::string ShellFolderValue(platform::Registry& registry, std::string_view name) {
  const std::unique_ptr<platform::RegistryKey> key =
      registry.OpenKey(platform::RegRoot::CurrentUser, kShellFolders);
  if (!key)
    return {};
  return key->ReadString(name).value_or("");
}

std::string ShellFolder(platform::Platform& platform, std::string_view valueName,
                        SpecialFolder folder) {
  // The stored value wins; the shell is asked only when that value is empty or cannot be read.
  std::string path = ShellFolderValue(platform.registry, valueName);
  if (path.empty())
    path = platform.shell.SpecialFolderPath(folder);
  return path;
}

std::string ProgramsFolder(platform::Platform& platform) {
  return ShellFolder(platform, "Programs", SpecialFolder::Programs);
}

std::optional<std::string> GetSpecialFolderPath(platform::Platform& platform,
                                                const RunSettings& settings,
                                                std::string_view name) {
  // The name arrives with both percent signs, as Resolve cuts it.
  const records::Placeholder* placeholder = records::FindPlaceholder(name);
  if (placeholder == nullptr)
    return std::nullopt;
  // These three kinds never reach the Shell Folders lookup below.
  switch (placeholder->folder) {
    case records::PlaceholderFolder::Windows:
      return WithBackslash(platform.files.WindowsDirectory());
    case records::PlaceholderFolder::Selected:
      return WithBackslash(settings.TargetDir.Path());
    case records::PlaceholderFolder::ProgramFiles:
      return WithBackslash(ProgramFilesDir(platform.registry));
    default:
      break;
  }
  std::string folder;
  // The placeholder's value names are tried in order, and the first non-empty reading is kept;
  // empty names are skipped.
  for (std::string_view value : placeholder->shellFolderValues) {
    if (folder.empty() && !value.empty())
      folder = ShellFolderValue(platform.registry, value);
  }
  // A profile whose Shell Folders key lacks the value still has the folder;
  // the shell knows where it is.
  if (folder.empty())
    folder = platform.shell.SpecialFolderPath(ShellFolderOf(placeholder->folder));
  return WithBackslash(folder);
}

std::string PlaceholderPaths::Resolve(std::string_view value) {
  // Without a closing "%" the whole value is taken as the name. An unknown placeholder leaves the
  // earlier base in place.
  if (!value.empty() && value.front() == '%') {
    const size_t second = value.find('%', 1);
    const std::string_view name =
        second == std::string_view::npos ? value : value.substr(0, second + 1);
    if (std::optional<std::string> folder = GetSpecialFolderPath(platform_, settings_, name))
      base_ = std::move(*folder);
  }
  // A drive path such as "D:\x" is returned as written, without the base.
  if (value.size() >= 2 && value[1] == ':')
    return std::string(value);
  // With base "C:\Windows\", "%windir%\help\a.hlp" gives "C:\Windows\help\a.hlp", and a later
  // "b.hlp" without a backslash gives "C:\Windows\b.hlp".
  return MakeReadyPath(base_, value);
}

}  // namespace engine
