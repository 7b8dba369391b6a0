/*
 * Turns raw ZIP entry names into UTF-8 and picks the last part of such a name as a file name
 * Windows accepts.
 */
#include "unpack/EntryName.h"

#include "records/CodePages.h"
#include "records/WindowsNames.h"

namespace unpack {

bool NameIsOem(uint16_t versionMadeBy, NameCodePage codePage) {
  unsigned host = versionMadeBy >> 8;
  unsigned version = versionMadeBy & 0xFF;
  if (codePage == NameCodePage::Oem)
    return true;
  if (host == 6)
    return true;
  // With NameCodePage::None an MS-DOS name (0x0014) is read as Windows-1252, under Auto as OEM;
  // OS/2 and NTFS 50 are OEM under every setting.
  if (host == 11 && version == 50)
    return true;
  return host == 0 && codePage == NameCodePage::Auto;
}

std::string EntryTextToUtf8(std::string_view raw, uint16_t versionMadeBy, uint16_t flags,
                            NameCodePage codePage, const OemDecoder& oemToUtf8) {
  if (records::IsAscii(raw))
    return std::string(raw);
  // A name flagged UTF-8 but not valid as such falls through to the code-page rules.
  if ((flags & kFlagUtf8) && records::IsValidUtf8(raw))
    return std::string(raw);
  if (NameIsOem(versionMadeBy, codePage))
    return oemToUtf8(raw);
  return records::Cp1252ToUtf8(raw);
}

std::optional<std::string> FlatFileName(std::string_view name) {
  // Both separators count, so "dir/sub\a.txt" gives "a.txt", and "dir/" gives an empty part, which
  // is refused.
  size_t cut = name.find_last_of("/\\");
  std::string_view base = cut == std::string_view::npos ? name : name.substr(cut + 1);
  // Windows creates a file named COM0 or LPT0, and an archive may hold one.
  const std::optional<records::NameFault> fault = records::WindowsNameFault(base);
  if (fault && *fault != records::NameFault::PortZero)
    return std::nullopt;
  return std::string(base);
}

}  // namespace unpack
