#pragma once

// Which names Windows will not create or find as written. The builder
// refuses them in a description, the installation run refuses them in a
// destination, the uninstaller skips a recorded path holding one, and the
// unzip library skips an entry named so: all ask this one rule, so that
// nothing is installed that the uninstaller would leave behind.

#include <optional>
#include <string>
#include <string_view>

namespace records {

enum class NameFault {
  /// No name at all.
  Empty,
  /// "." or "..": the folder itself or its parent.
  DotName,
  /// A character below 0x20.
  ControlCharacter,
  /// One of < > : " / \ | ? *
  ReservedCharacter,
  /// Windows drops a final dot or blank, so the file would have another name.
  TrailingDotOrBlank,
  /// "~" and a digit, as in "PROGRA~1": such a name may be the short name of
  /// another file.
  ShortName,
  /// CON, PRN, AUX, NUL, CLOCK$, CONIN$, CONOUT$, COM1 to COM9, LPT1 to LPT9
  /// and COM or LPT with ¹ ² ³, in any case, with any extension: Windows
  /// finds these devices in every folder.
  DeviceName,
  /// COM0 or LPT0, with any extension. Windows documents them as reserved
  /// for devices, yet creates files of these names; the setup's programs
  /// keep away from them as from devices, the unzip library does not.
  PortZero,
};

/// Why Windows cannot take `name` (UTF-8, a single name without any path)
/// as the name of a file or folder of the setup's; nullopt when it can. When
/// a name has several faults, the first in the order above is given.
std::optional<NameFault> WindowsNameFault(std::string_view name);

/// The first fault of the names between the backslashes of `names` ("a\b",
/// never a drive), an empty one included: "a\\b" and "" hold one.
std::optional<NameFault> NamesFault(std::string_view names);

/// The first fault of the names in `path`, a folder as a user gives it
/// ("C:\\Programme\\Firma" or a program folder "Firma\\Produkt"): each name
/// between backslashes, a leading drive ("C:") and the backslashes before the
/// first name (a network path) and after the last passed over; nullopt when
/// Windows takes every one.
std::optional<NameFault> FolderPathFault(std::string_view path);

/// The first character of `text` that no Windows name may hold (a control
/// character or a reserved one); nullopt when there is none.
std::optional<char> ForbiddenCharacter(std::string_view text);

/// The fault in German, as a clause about the path that holds the name
/// ("... enthält einen Kurznamen").
std::string NameFaultText(NameFault fault);

}  // namespace records
