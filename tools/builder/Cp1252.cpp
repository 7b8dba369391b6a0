/*
 * Converts UTF-8 text to Windows-1252 bytes one code point at a time, and lowercases text that is
 * already in that code page. Utf8ToCp1252 stops at the first character it cannot convert and can
 * describe it in a message. ToCp1252 turns that failure into a BuildError that carries a
 * description line number.
 */
#include "tools/builder/Cp1252.h"

#include <cstdint>
#include <cstdio>

#include "records/CodePages.h"
#include "tools/builder/BuildError.h"

namespace builder {
namespace {

// The five bytes Windows-1252 leaves unassigned would come back from Windows
// as C1 controls, not as the characters the description meant.
std::optional<char> EncodeCp1252(char32_t c) {
  const std::optional<char> byte = records::CharToCp1252(c);
  // A mapping can still return one of the unassigned bytes, so that byte is rejected here as well.
  if (!byte || records::IsUnassignedCp1252(static_cast<uint8_t>(*byte)))
    return std::nullopt;
  return byte;
}

}  // namespace

std::optional<std::string> Utf8ToCp1252(std::string_view utf8, std::string* problem) {
  std::string out;
  // Each code point becomes one byte and takes at least one UTF-8 byte, so the output never
  // outgrows the input.
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    // DecodeUtf8 advances pos, so start keeps the character's first byte for the messages below.
    const size_t start = pos;
    const std::optional<char32_t> cp = records::DecodeUtf8(utf8, pos);
    if (!cp) {
      if (problem != nullptr) {
        char byte[8];
        std::snprintf(byte, sizeof byte, "0x%02X", static_cast<uint8_t>(utf8[start]));
        *problem = std::string("Kein gültiges UTF-8 (Byte ") + byte + ")";
      }
      return std::nullopt;
    }
    const std::optional<char> encoded = EncodeCp1252(*cp);
    if (!encoded) {
      if (problem != nullptr) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(*cp));
        *problem = "Das Zeichen \"" + std::string(utf8.substr(start, pos - start)) + "\" (" + code +
                   ") gibt es in Windows-1252 nicht";
      }
      return std::nullopt;
    }
    out += *encoded;
  }
  return out;
}

std::string ToCp1252(int line, std::string_view utf8) {
  std::string problem;
  std::optional<std::string> converted = Utf8ToCp1252(utf8, &problem);
  if (!converted)
    throw BuildError(line, problem);
  return *std::move(converted);
}

std::string Cp1252Lower(std::string_view cp1252) {
  std::string out(cp1252);
  for (char& c : out) {
    const auto b = static_cast<uint8_t>(c);
    // ASCII capitals and the Latin-1 capitals 0xC0 to 0xDE, except the multiplication sign 0xD7,
    // lie 0x20 below their small letters: 0xC4 (Ä) becomes 0xE4 (ä).
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7)) {
      c = static_cast<char>(b + 0x20);
    } else if (b == 0x8A || b == 0x8C || b == 0x8E) {  // Š Œ Ž
      // These capitals lie 0x10 below their small letters: 0x8A becomes 0x9A.
      c = static_cast<char>(b + 0x10);
    } else if (b == 0x9F) {  // Ÿ
      c = static_cast<char>(0xFF);
    }
  }
  return out;
}

}  // namespace builder
