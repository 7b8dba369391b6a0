#pragma once

// The code pages the programs meet in files and names: Windows-1252 (the ANSI
// code page of a German Windows, which the control file, the payload lists
// and Uninstall.inf are written in), the OEM code pages 850 and 437 of ZIP
// entry names, and UTF-8, which every program uses inside.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace records {

/// What a broken UTF-8 sequence or an unpaired surrogate turns into.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

/// The characters of the bytes 0x80 to 0xFF of a single-byte code page.
using HighHalf = std::array<char16_t, 128>;

/// Windows-1252. The five bytes the code page leaves unassigned (0x81, 0x8D,
/// 0x8F, 0x90, 0x9D) map to the C1 control of the same number, as Windows
/// converts them.
const HighHalf& Cp1252High();
/// Code page 850, the OEM code page of a German or Western Windows.
const HighHalf& Cp850High();
/// Code page 437, the American OEM code page.
const HighHalf& Cp437High();

/// True when `byte` is one of the five that Windows-1252 leaves unassigned.
bool IsUnassignedCp1252(uint8_t byte);
/// The Windows-1252 byte of `c`; nullopt when the code page lacks it. The
/// C1 controls of the unassigned bytes give those bytes back.
std::optional<char> CharToCp1252(char32_t c);

/// The code point at `pos`, advancing `pos` past it. nullopt, with `pos`
/// unchanged, for a broken or truncated sequence, an overlong form, a
/// surrogate or a value above U+10FFFF.
std::optional<char32_t> DecodeUtf8(std::string_view text, size_t& pos);
/// Appends `c` (at most U+10FFFF) in UTF-8.
void AppendUtf8(std::string& out, char32_t c);
/// True when DecodeUtf8 takes the whole of `text`.
bool IsValidUtf8(std::string_view text);
/// True when no byte of `text` is 128 or above.
bool IsAscii(std::string_view text);

/// UTF-8 to UTF-16; each byte that starts no valid sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
/// UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

/// Single-byte text to UTF-16 / UTF-8: bytes below 128 stay, the others are
/// the characters `high` gives for them.
std::u16string SingleByteToUtf16(std::string_view text, const HighHalf& high);
std::string SingleByteToUtf8(std::string_view text, const HighHalf& high);
/// SingleByteToUtf8 with Windows-1252.
std::string Cp1252ToUtf8(std::string_view text);
/// UTF-16 to Windows-1252; every code unit the code page lacks becomes '?'.
std::string Utf16ToCp1252(std::u16string_view utf16);

}  // namespace records
