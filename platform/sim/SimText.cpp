#include "platform/sim/SimText.h"

#include <array>
#include <cstdint>

#include "records/CodePages.h"

namespace platform::sim {

char16_t FoldCase(char16_t c) {
  if (c < 0x80)
    return (c >= 'A' && c <= 'Z') ? static_cast<char16_t>(c + 0x20) : c;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
      (c >= 0x410 && c <= 0x42F)) {
    return static_cast<char16_t>(c + 0x20);
  }
  if (c >= 0x400 && c <= 0x40F)
    return static_cast<char16_t>(c + 0x50);
  if (c == 0x178)
    return 0xFF;
  // Latin Extended-A pairs capital and small letters as even and odd code
  // points, except in the two runs where the capital is the odd one.
  const bool oddCapital = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
  if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 &&
      c != 0x17F) {
    if (oddCapital && (c & 1) == 1)
      return static_cast<char16_t>(c + 1);
    if (!oddCapital && (c & 1) == 0)
      return static_cast<char16_t>(c + 1);
  }
  return c;
}

std::string FoldCase(std::string_view utf8) {
  std::u16string wide = records::Utf8ToUtf16(utf8);
  for (char16_t& c : wide)
    c = FoldCase(c);
  return records::Utf16ToUtf8(wide);
}

}  // namespace platform::sim

namespace platform::sim {

namespace {

// The base letters of Latin-1's accented letters from U+00C0 on, lower case;
// "ae", "ss" and "th" where the letter sorts as two; "" where the character
// is no letter and sorts as itself.
constexpr std::array<std::u16string_view, 64> kLatin1Base = {
    u"a", u"a", u"a", u"a", u"a",  u"a",  u"ae", u"c", u"e", u"e", u"e",  u"e", u"i",
    u"i", u"i", u"i", u"d", u"n",  u"o",  u"o",  u"o", u"o", u"o", u"",   u"o", u"u",
    u"u", u"u", u"u", u"y", u"th", u"ss", u"a",  u"a", u"a", u"a", u"a",  u"a", u"ae",
    u"c", u"e", u"e", u"e", u"e",  u"i",  u"i",  u"i", u"i", u"d", u"n",  u"o", u"o",
    u"o", u"o", u"o", u"",  u"o",  u"u",  u"u",  u"u", u"u", u"y", u"th", u"y"};

std::u16string PrimaryKey(std::u16string_view name) {
  std::u16string key;
  for (char16_t c : name) {
    if (c >= 0xC0 && c <= 0xFF && !kLatin1Base[c - 0xC0].empty())
      key += kLatin1Base[c - 0xC0];
    else
      key += FoldCase(c);
  }
  return key;
}

std::u16string SecondaryKey(std::u16string_view name) {
  std::u16string key(name);
  for (char16_t& c : key)
    c = FoldCase(c);
  return key;
}

}  // namespace

int CompareNamesForUser(std::u16string_view a, std::u16string_view b) {
  if (int primary = PrimaryKey(a).compare(PrimaryKey(b)); primary != 0)
    return primary;
  return SecondaryKey(a).compare(SecondaryKey(b));
}

}  // namespace platform::sim
