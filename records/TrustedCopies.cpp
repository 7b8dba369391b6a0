/*
 * Writes the copies of Uninstall.inf and of its created-folders list into the Windows directory,
 * and builds an installation's items from those copies. ReadTrustedRecord reads the given file
 * only to learn the name of its copies. It refuses the file when RefuseIdentity objects, when no
 * copy is found or when the bytes differ. Otherwise it parses the copy, never the given file.
 * Writer and readers all build the names through TrustedCopyPath, so a copy that KeepTrustedCopies
 * wrote is found again under the same AppName.
 */
#include "records/TrustedCopies.h"

#include "records/CreatedFolders.h"

namespace records {

namespace {

// Adds to the reason the advice to install into the same directory again and then remove, or to
// remove by hand. The product is named from the given file, and the record stays empty.
TrustedRecord Refused(std::string reason, const InstalledItems& given) {
  return {std::nullopt, std::move(reason) + "\n\nInstallieren Sie " + given.ProductTitle() +
                            " noch einmal in dasselbe Verzeichnis und entfernen Sie es danach, "
                            "oder entfernen Sie es von Hand."};
}

// The items of the copy of Uninstall.inf, `record`, with the folders its
// companion lists.
InstalledItems CopiedItems(platform::Platform& platform, std::string_view record,
                           std::string_view windowsDir, std::string_view appName) {
  // A missing companion list becomes empty text, so the items then list no created folders rather
  // than failing.
  const std::optional<std::string> created =
      platform.files.ReadFile(TrustedCopyPath(windowsDir, appName, kTrustedCreatedFoldersEnd));
  return ItemsOf(ReadUninstallRecord(record, platform.system),
                 ReadCreatedFolders(created.value_or(""), platform.system));
}

}  // namespace

bool IsPlainAppName(std::string_view appName) {
  // ".." is refused anywhere in the name, not only as a whole path part: "a..b" is not plain.
  if (appName.find("..") != std::string_view::npos)
    return false;
  for (const char c : appName) {
    // The cast makes bytes from 0x80 upward pass, so the UTF-8 bytes of a name like "Büro" count
    // as plain.
    if (static_cast<unsigned char>(c) < 0x20 ||
        std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) {
      return false;
    }
  }
  return true;
}

std::string TrustedCopyPath(std::string_view windowsDir, std::string_view appName,
                            std::string_view end) {
  // "C:\WINDOWS", "Demo" and "_remove.inf" give "C:\WINDOWS\Inst_Demo_remove.inf".
  return std::string(windowsDir) + "\\Inst_" + std::string(appName) + std::string(end);
}

void KeepTrustedCopies(platform::Files& files, std::string_view windowsDir,
                       std::string_view appName, std::string_view record,
                       std::string_view createdFolders) {
  // For such a name neither copy is written, so no path is built from it.
  if (!IsPlainAppName(appName))
    return;
  files.WriteFile(TrustedCopyPath(windowsDir, appName, kTrustedRecordEnd), record);
  files.WriteFile(TrustedCopyPath(windowsDir, appName, kTrustedCreatedFoldersEnd), createdFolders);
}

std::optional<InstalledItems> ReadTrustedCopies(platform::Platform& platform,
                                                std::string_view windowsDir,
                                                std::string_view appName) {
  const std::optional<std::string> record =
      platform.files.ReadFile(TrustedCopyPath(windowsDir, appName, kTrustedRecordEnd));
  // Without the copy of Uninstall.inf, the companion list is not read at all.
  if (!record)
    return std::nullopt;
  return CopiedItems(platform, *record, windowsDir, appName);
}

TrustedRecord ReadTrustedRecord(platform::Platform& platform, const std::string& file,
                                std::string_view windowsDir) {
  // Read only for the name of the copies: nothing else of it is used.
  const std::optional<std::string> bytes = platform.files.ReadFile(file);
  // An unreadable file is parsed as empty text. No created folders are passed, because only the
  // name and identity are needed here.
  const InstalledItems given =
      ItemsOf(ReadUninstallRecord(bytes.value_or(""), platform.system), {});
  if (const auto refused = RefuseIdentity(given))
    return {std::nullopt, *refused};

  // Windows lets only administrators create or change files in the Windows
  // directory itself; Wine does not check that, Windows does.
  const std::string appName = given.NameOfCopies();
  const std::string copy = TrustedCopyPath(windowsDir, appName, kTrustedRecordEnd);
  // An empty Windows directory reads nothing, since the path would begin with "\Inst_". It is
  // treated as a missing copy.
  const std::optional<std::string> trusted =
      windowsDir.empty() ? std::nullopt : platform.files.ReadFile(copy);
  if (!trusted) {
    return Refused("Die geschützte Kopie \"" + copy +
                       "\", die Setup bei jeder Installation im Windows-Ordner ablegt, fehlt. "
                       "Ohne sie lässt sich nicht prüfen, ob die Datei seit der Installation "
                       "verändert wurde. Die Installation stammt vielleicht von einem älteren "
                       "Setup.",
                   given);
  }
  // Comparing the two optionals compares the bytes whole. An unreadable given file (nullopt) never
  // equals a copy that was read.
  if (bytes != trusted) {
    return Refused("Die Datei stimmt nicht mit der geschützten Kopie \"" + copy +
                       "\" überein, die Setup bei der Installation im Windows-Ordner abgelegt "
                       "hat: Sie wurde seit der Installation verändert.",
                   given);
  }
  // The items come from the copy and its companion list, never from `file`. An empty `refused`
  // marks success.
  return {CopiedItems(platform, *trusted, windowsDir, appName), {}};
}

}  // namespace records
