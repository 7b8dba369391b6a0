/*
 * Checks the text conversions of the records module: single-byte tables for code page 1252 and the
 * OEM pages 850 and 437, and UTF-8 and UTF-16 coding in both directions. Each table gives the
 * UTF-16 character of bytes 0x80 to 0xFF at index byte minus 0x80, while lower bytes pass through
 * as ASCII. The tests pin round trips and the handling of the five bytes code page 1252 leaves
 * unassigned. They also pin how broken input is refused by the decoders or replaced with U+FFFD by
 * the converters.
 */
#include "records/CodePages.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// Covers from through to inclusive: AllBytes(0, 255) gives 256 bytes, with values above 127 stored
// through the char cast.
std::string AllBytes(int from, int to) {
  std::string bytes;
  for (int b = from; b <= to; ++b)
    bytes += static_cast<char>(b);
  return bytes;
}

TEST(Cp1252, EveryByteComesBackFromItsCharacter) {
  // A full round trip of all 256 bytes shows the table loses no byte, the unassigned ones
  // included; the last check ties the direct Cp1252ToUtf8 to the route through UTF-16.
  const std::string bytes = AllBytes(0, 255);
  const std::u16string wide = records::SingleByteToUtf16(bytes, records::Cp1252High());
  ASSERT_EQ(wide.size(), 256u);
  EXPECT_EQ(records::Utf16ToCp1252(wide), bytes);
  EXPECT_EQ(records::Utf16ToUtf8(wide), records::Cp1252ToUtf8(bytes));
}

TEST(Cp1252, TheFiveUnassignedBytesAreTheirC1Controls) {
  struct Case {
    uint8_t byte;
    char16_t character;
  };
  for (const Case& c : std::vector<Case>{{0x80, u'€'},
                                         {0x81, 0x0081},
                                         {0x8A, u'Š'},
                                         {0x8D, 0x008D},
                                         {0x8F, 0x008F},
                                         {0x90, 0x0090},
                                         {0x9D, 0x009D},
                                         {0x9F, u'Ÿ'},
                                         {0xA0, 0x00A0},
                                         {0xE4, u'ä'}}) {
    // The index is the byte minus 0x80, so byte 0xE4 reads entry 0x64.
    EXPECT_EQ(records::Cp1252High()[c.byte - 0x80], c.character) << int{c.byte};
  }
  for (int b = 0x80; b <= 0xFF; ++b) {
    // An unassigned byte maps to the C1 control of the same value; the b < 0xA0 bound keeps 0xA0,
    // which also maps to itself, from counting as unassigned.
    const bool unassigned = records::Cp1252High()[b - 0x80] == b && b < 0xA0;
    EXPECT_EQ(records::IsUnassignedCp1252(static_cast<uint8_t>(b)), unassigned) << b;
  }
}

TEST(Cp1252, CharactersOutsideTheCodePageHaveNoByte) {
  EXPECT_EQ(records::CharToCp1252(U'€'), '\x80');
  EXPECT_EQ(records::CharToCp1252(U'ÿ'), '\xFF');
  // The unassigned bytes come back from their C1 controls, which is what lets the 256-byte round
  // trip above close.
  EXPECT_EQ(records::CharToCp1252(0x0081), '\x81');
  // U+0080 is no character of the code page: its byte is the euro sign's.
  EXPECT_EQ(records::CharToCp1252(0x0080), std::nullopt);
  for (const char32_t c : {U'Ω', U'ő', U'✓', char32_t{0x1F600}})
    EXPECT_EQ(records::CharToCp1252(c), std::nullopt) << static_cast<uint32_t>(c);
  // A character without a byte becomes '?', while € still becomes 0x80.
  EXPECT_EQ(records::Utf16ToCp1252(u"Ωmega ő €"), "?mega ? \x80");
}

TEST(OemCodePages, MapTheirHighHalvesToDistinctCharacters) {
  EXPECT_EQ(
      records::SingleByteToUtf8("\x81\x84\x9B\x9D\xB5\xE1\xE9\xD5 ASCII", records::Cp850High()),
      "üäøØÁßÚı ASCII");
  EXPECT_EQ(
      records::SingleByteToUtf8("\x81\x84\x9B\x9D\xB5\xE1\xE9\xD5 ASCII", records::Cp437High()),
      "üä¢¥╡ßΘ╒ ASCII");
  for (const records::HighHalf* high :
       {&records::Cp1252High(), &records::Cp850High(), &records::Cp437High()}) {
    // 128 distinct entries per table mean no two bytes share a character, so turning characters
    // back into bytes is unambiguous.
    EXPECT_EQ(std::set<char16_t>(high->begin(), high->end()).size(), 128u);
  }
  // Code page 850 holds every character of Latin-1's upper half.
  const std::set<char16_t> cp850(records::Cp850High().begin(), records::Cp850High().end());
  // Any character of the Latin-1 upper half therefore has a byte in code page 850.
  for (char16_t c = 0xA0; c <= 0xFF; ++c)
    EXPECT_TRUE(cp850.contains(c)) << static_cast<int>(c);
}

TEST(Utf8, TheShortestFormOfEveryRangeDecodesAndEncodesAlike) {
  struct Case {
    std::string bytes;
    char32_t c;
  };
  // The cases sit at the edges of each UTF-8 length and on both sides of the surrogate gap, 0xD7FF
  // and 0xE000.
  for (const Case& c : std::vector<Case>{{"\x7F", 0x7F},
                                         {"\xC2\x80", 0x80},
                                         {"\xDF\xBF", 0x7FF},
                                         {"\xE0\xA0\x80", 0x800},
                                         {"\xED\x9F\xBF", 0xD7FF},
                                         {"\xEE\x80\x80", 0xE000},
                                         {"\xEF\xBF\xBF", 0xFFFF},
                                         {"\xF0\x90\x80\x80", 0x10000},
                                         {"\xF4\x8F\xBF\xBF", 0x10FFFF}}) {
    size_t pos = 0;
    // DecodeUtf8 reads one character at pos and moves pos just past it.
    EXPECT_EQ(records::DecodeUtf8(c.bytes, pos), c.c) << c.bytes;
    EXPECT_EQ(pos, c.bytes.size());
    std::string encoded;
    records::AppendUtf8(encoded, c.c);
    EXPECT_EQ(encoded, c.bytes);
    EXPECT_TRUE(records::IsValidUtf8(c.bytes));
  }
}

TEST(Utf8, BrokenOverlongSurrogateAndOutOfRangeSequencesAreRefused) {
  for (const std::string bytes : {
           "\x80",                  // a continuation byte alone
           "\xC3",                  // cut short
           "\xE2\x82",              // cut short
           "\xC3\x28",              // no continuation
           "\xC0\xAF",              // overlong "/"
           "\xC1\xBF",              // overlong
           "\xE0\x80\xAF",          // overlong
           "\xF0\x80\x80\xAF",      // overlong
           "\xED\xA0\x80",          // surrogate
           "\xED\xBF\xBF",          // surrogate
           "\xF4\x90\x80\x80",      // past U+10FFFF
           "\xF8\x88\x80\x80\x80",  // five bytes
           "\xFF",
       }) {
    size_t pos = 0;
    // A refused sequence leaves pos at 0, so the caller still knows where decoding stopped;
    // IsValidUtf8 fails the whole text even behind a valid "ok" prefix.
    EXPECT_EQ(records::DecodeUtf8(bytes, pos), std::nullopt) << bytes;
    EXPECT_EQ(pos, 0u) << bytes;
    EXPECT_FALSE(records::IsValidUtf8("ok" + bytes)) << bytes;
  }
}

TEST(Utf16, EveryByteThatStartsNoCharacterBecomesOneReplacement) {
  // Each byte that cannot begin a character gives its own U+FFFD. 0xC0 and then the lone 0xAF
  // count as two, the cut E2 82 also gives two, and in the last case only 0xFC is replaced before
  // ß decodes.
  EXPECT_EQ(records::Utf8ToUtf16("a\xC0\xAF"
                                 "b"),
            u"a\uFFFD\uFFFDb");
  EXPECT_EQ(records::Utf8ToUtf16("\xE2\x82"
                                 "x"),
            u"\uFFFD\uFFFDx");
  EXPECT_EQ(records::Utf8ToUtf16("Gr\xFC\xC3\x9F"), u"Gr\uFFFDß");
  // A character beyond U+FFFF becomes a surrogate pair.
  EXPECT_EQ(records::Utf8ToUtf16("\xF0\x9F\x98\x80"), u"\U0001F600");
}

TEST(Utf16, UnpairedSurrogatesBecomeReplacements) {
  EXPECT_EQ(records::Utf16ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
  // A high surrogate not followed by a low one, and a lone low one, each give the three UTF-8
  // bytes of U+FFFD; a low before a high is two replacements, not a pair.
  EXPECT_EQ(records::Utf16ToUtf8(std::u16string{0xD83D, u'x'}), "\xEF\xBF\xBDx");
  EXPECT_EQ(records::Utf16ToUtf8(std::u16string{u'x', 0xDE00}), "x\xEF\xBF\xBD");
  EXPECT_EQ(records::Utf16ToUtf8(std::u16string{0xDE00, 0xD83D}), "\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(records::Utf16ToUtf8(u"Größe €"), "Größe €");
}

TEST(Ascii, IsTextWithoutAByteFrom128Up) {
  EXPECT_TRUE(records::IsAscii(""));
  // 0x7F still counts as ASCII and the empty string passes; only a byte of 128 or more fails.
  EXPECT_TRUE(records::IsAscii("Setup\x7F"));
  EXPECT_FALSE(records::IsAscii("\x80"));
  EXPECT_FALSE(records::IsAscii("Größe"));
}

}  // namespace
