#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace unpack {

/// How entry names with bytes from 128 up are read when the archive does not
/// mark them as UTF-8.
enum class NameCodePage { Auto, None, Oem };

/// General-purpose flag bit: name and comment are UTF-8.
inline constexpr uint16_t kFlagUtf8 = 0x0800;

/// True when a name written by a tool with this "version made by" field is in
/// the OEM code page: always for OS/2 (6) and for NTFS (11) with version
/// byte 50, for MS-DOS (0) under Auto, for everything under Oem.
bool NameIsOem(uint16_t versionMadeBy, NameCodePage codePage);

/// Text in the system's OEM code page to UTF-8; every byte yields a
/// character.
using OemDecoder = std::function<std::string(std::string_view)>;

/// An entry name or comment as UTF-8: taken as it is when the UTF-8 flag is
/// set and it is valid UTF-8, read by `oemToUtf8` when NameIsOem says so,
/// otherwise as Windows-1252. ASCII is never changed.
std::string EntryTextToUtf8(std::string_view raw, uint16_t versionMadeBy, uint16_t flags,
                            NameCodePage codePage, const OemDecoder& oemToUtf8);

}  // namespace unpack

namespace unpack {

/// The file name an entry is written under: the part of its UTF-8 name after
/// the last slash or backslash. nullopt when Windows cannot take that part
/// as a name (records::WindowsNameFault): empty, "." or "..", a forbidden
/// character, a final dot or blank, a short name such as "DATEN~1.TXT",
/// which may stand for another file in the folder, or a device name such as
/// CON, CLOCK$, LPT1 or COM¹, with or without extension, in any case.
std::optional<std::string> FlatFileName(std::string_view name);

}  // namespace unpack
