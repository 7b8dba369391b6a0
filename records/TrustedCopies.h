#pragma once

// Ordinary users may often change the files in the target directory, and
// the uninstaller runs with administrative rights. So the run keeps copies
// of Uninstall.inf and of the list of created folders beside the
// uninstaller's copy Inst_<AppName>_remove.exe in the Windows directory,
// where only administrators can write; the uninstaller acts only on an
// Uninstall.inf that equals its copy there, and reads the created folders
// from the copy alone. The next run of the product finds the earlier
// installation by the same copies.

#include <optional>
#include <string>
#include <string_view>

#include "platform/Platform.h"
#include "records/UninstallRecord.h"

namespace records {

/// The end of the name of the copy of Uninstall.inf, byte for byte.
inline constexpr std::string_view kTrustedRecordEnd = "_remove.inf";
/// The end of the name of the copy of UninstallExtra.inf, byte for byte.
inline constexpr std::string_view kTrustedCreatedFoldersEnd = "_remove_extra.inf";

/// Whether "Inst_" + `appName` + "_remove.exe" and the names of the copies
/// are plain file names in the Windows directory: `appName` holds no control
/// character, none of \ / : * ? " < > | and no "..". Any other AppName would
/// name a file elsewhere, or none.
bool IsPlainAppName(std::string_view appName);

/// `windowsDir` + "\Inst_" + `appName` + `end`, for one of the ends above;
/// `appName` is to be plain.
std::string TrustedCopyPath(std::string_view windowsDir, std::string_view appName,
                            std::string_view end);

/// Writes `record` (the bytes of Uninstall.inf) and `createdFolders` (those
/// of the list of created folders) as the copies for `appName` in
/// `windowsDir`, replacing older ones; nothing when `appName` is not plain.
/// Fails silently (the Windows directory of a user without administrative
/// rights): the uninstaller then refuses the installation and says why.
void KeepTrustedCopies(platform::Files& files, std::string_view windowsDir,
                       std::string_view appName, std::string_view record,
                       std::string_view createdFolders);

/// What the copies for `appName` in `windowsDir` record; nullopt when there
/// is no copy of Uninstall.inf. A missing or unreadable list of created
/// folders lists none.
std::optional<InstalledItems> ReadTrustedCopies(platform::Platform& platform,
                                                std::string_view windowsDir,
                                                std::string_view appName);

struct TrustedRecord {
  /// Read from the run's copies; nullopt when there is none to trust.
  std::optional<InstalledItems> record;
  /// Why not, in German.
  std::string refused;
};

/// The record of the installation whose Uninstall.inf is `file`, read from
/// the run's copies in `windowsDir`. Refused: a file that is no record of
/// this setup or whose AppName is no plain file name (the copies are found
/// by it), one without a copy (an installation older than the copies, or
/// one whose copy is gone) and one that differs from its copy byte for byte.
TrustedRecord ReadTrustedRecord(platform::Platform& platform, const std::string& file,
                                std::string_view windowsDir);

}  // namespace records
