#pragma once

// Uninstall.inf: what one installation run installed. The run writes it into
// the target directory at its end; the uninstaller reads it, and so does the
// next run of the same product, which installs over it or removes it. The
// file is an INI file in the ANSI code page, CR LF after every line, without
// byte-order mark.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/System.h"

namespace records {

/// The [Settings] signature of every Uninstall.inf the run writes.
inline constexpr std::string_view kSignature = "#$Meravlunx_Tessarwolden$#";

/// One value of [Registry]: root name as written, key path and value name.
struct RecordedValue {
  std::string root;
  std::string key;
  std::string title;

  bool operator==(const RecordedValue&) const = default;
};

/// A numbered line of a list: "<key><number>=<path>".
struct NumberedPath {
  int number = 0;
  std::string path;

  bool operator==(const NumberedPath&) const = default;
};

/// A section "[Reg<number>]" with its Root, Key and Title lines.
struct RegistrySection {
  int number = 0;
  RecordedValue value;

  bool operator==(const RegistrySection&) const = default;
};

/// A section "[Link<number>]"; a shortcut the run skipped has no Path line.
struct LinkSection {
  int number = 0;
  std::optional<std::string> path;

  bool operator==(const LinkSection&) const = default;
};

/// Everything Uninstall.inf holds, in the order the file holds it. The
/// counts are those of Setup.inf and the payload list, not the number of
/// items present: a run that stops early, or whose registry region fails,
/// lists fewer. Items carry their numbers, since those need not run from 1
/// without gaps.
struct UninstallRecord {
  /// The AppName in the name of the uninstaller's copy that the comment
  /// lines tell the user about: Setup.inf's AppName with the default "1".
  std::string copiesName = "1";

  // [Settings]
  std::string signature{kSignature};
  std::string appName;
  std::string company;
  std::string version;
  bool standardReg = false;
  bool marrowlink = false;

  // [Directories]
  std::string mainDir;

  // [Files]
  int fileCount = 0;
  std::vector<NumberedPath> files;

  /// [ExtraFiles]: the section and its count stand when the count is not 0.
  int extraCount = 0;
  std::vector<NumberedPath> extraFiles;

  // [ExtraDir]
  int dirCount = 0;
  std::vector<NumberedPath> dirs;

  /// [Registry]: the section and its count stand when the count is not 0.
  int regCount = 0;
  std::vector<RegistrySection> values;

  /// [Marrowlink] ProgramID; nullopt: no such section.
  std::optional<std::string> programId;

  /// [Links]: the section and its count stand when the count is not 0.
  int linkCount = 0;
  std::vector<LinkSection> links;

  // [ProgramPath]
  std::string programPath;

  bool operator==(const UninstallRecord&) const = default;
};

/// The file's text in UTF-8: its lines, CR LF after every line.
std::string UninstallRecordText(const UninstallRecord& record);
/// The bytes of the file: UninstallRecordText in the ANSI code page.
std::string WriteUninstallRecord(const UninstallRecord& record, platform::System& system);

/// The record that the UTF-8 text of an Uninstall.inf holds, read as the
/// profile-string service reads the file. Whatever is missing keeps its
/// default; an item whose lines are missing is left out, so that a count
/// larger than the lines present does no harm; no count is taken above the
/// number of lines the text has. Counts that are no numbers read as 0.
UninstallRecord ParseUninstallRecordText(std::string_view text);
/// The same for the bytes of the file, in the ANSI code page.
UninstallRecord ReadUninstallRecord(std::string_view bytes, platform::System& system);

/// What a record says the run installed, as the uninstaller removes it and
/// as the next run of the product compares it with its own.
struct InstalledItems {
  std::string signature;
  std::string appName;
  std::string company;
  std::string version;
  bool standardReg = false;
  bool marrowlink = false;
  std::string mainDir;
  /// [Files] and [ExtraFiles] together, in the order of writing, each path once.
  std::vector<std::string> files;
  std::vector<std::string> extraDirs;
  std::vector<RecordedValue> values;
  /// [Marrowlink] ProgramID; nullopt when the section has none.
  std::optional<std::string> programId;
  /// The Path lines of [Links]; an entry without one (a skipped shortcut)
  /// gives nothing.
  std::vector<std::string> links;
  std::string programPath;
  /// The folders the run created, parents before children, as the list of
  /// created folders names them; empty when it names none.
  std::vector<std::string> createdFolders;

  /// "<AppName> <Version>", or a word for the product when both are empty.
  std::string ProductTitle() const;
  /// The AppName the run made the names of the uninstaller's copy and of
  /// its uninstall entry with: it reads AppName with the default "1", the
  /// file records it with an empty default, so an empty name stands for "1".
  std::string NameOfCopies() const;
};

/// The items of `record`, with `createdFolders` beside them. Empty paths
/// name nothing; a [Reg<n>] section with neither Key nor Title names no value.
InstalledItems ItemsOf(const UninstallRecord& record, std::vector<std::string> createdFolders);

/// Why `items` are no record of this setup, or one whose AppName names no
/// plain file name for the uninstaller's copy (a "..\" would lead out of the
/// Windows directory), in German; nullopt when they are neither.
std::optional<std::string> RefuseIdentity(const InstalledItems& items);

/// Why `path` cannot be installed to, in German: Uninstall.inf holds its
/// paths in the ANSI code page, and a character outside it would make the
/// product impossible to remove. `what` names the path for the user ("Das
/// Zielverzeichnis"). nullopt when every character can be recorded.
std::optional<std::string> RefuseUnrecordable(platform::System& system, std::string_view what,
                                              std::string_view path);
/// Why `path` cannot be installed to, in German: a name in it that Windows
/// takes for another or for none (a short name such as "PROGRA~1", a device,
/// a name ending in a dot) would be recorded as it was typed, and the
/// uninstaller acts on no path holding one, so the product could not be
/// removed. Trailing blanks of the whole path are passed over: the run drops
/// them. nullopt when every name is plain.
std::optional<std::string> RefuseUnremovable(std::string_view what, std::string_view path);
/// RefuseUnrecordable, then RefuseUnremovable: what a folder the user gives
/// for the run must pass.
std::optional<std::string> RefuseInstallPath(platform::System& system, std::string_view what,
                                             std::string_view path);

}  // namespace records
