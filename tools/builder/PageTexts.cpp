/*
 * Checks the page texts License.txt and Information.txt and warns about lines wider than
 * kPageTextWidth characters. A file in UTF-8 without a byte-order mark is converted to
 * Windows-1252 into file.converted. If one of its lines cannot be converted, the problem is
 * recorded with that line's number. Files with a byte-order mark, files that are pure ASCII and
 * files that are not valid UTF-8 only get the width check.
 */
#include "tools/builder/PageTexts.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "records/CodePages.h"
#include "tools/builder/Cp1252.h"
#include "tools/builder/Text.h"

namespace builder {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The lines of a text, split at CR, LF or CR LF.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    // CR LF counts as one break, and a lone CR or LF as one too. The loop stops at the end of the
    // text, so a final line break adds no empty line.
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

// The number of characters of a line: UTF-8 continuation bytes do not count.
size_t Characters(std::string_view line, bool utf8) {
  size_t count = 0;
  for (char c : line) {
    // Without UTF-8, each byte is one character, as in a single-byte code page.
    if (!utf8 || (static_cast<uint8_t>(c) & 0xC0) != 0x80)
      ++count;
  }
  return count;
}

void WarnLongLines(const MediaFile& file, std::string_view text, bool utf8,
                   std::vector<Problem>& warnings) {
  const std::vector<std::string_view> lines = Lines(text);
  size_t first = 0;
  size_t longest = 0;
  size_t count = 0;
  for (size_t k = 0; k < lines.size(); ++k) {
    const size_t length = Characters(lines[k], utf8);
    if (length <= kPageTextWidth)
      continue;
    // Only the first over-wide line gives the 1-based line number and the length for the message;
    // later ones only raise count.
    if (count++ == 0) {
      first = k + 1;
      longest = length;
    }
  }
  if (count == 0)
    return;
  std::string message = file.name + ": Zeile " + std::to_string(first) + " der Datei hat " +
                        std::to_string(longest) + " Zeichen";
  if (count > 1)
    message += " (und " + std::to_string(count - 1) + " weitere Zeilen über " +
               std::to_string(kPageTextWidth) + ")";
  message += "; das Textfeld bricht nicht um, der Leser muss seitwärts rollen. Zeilen bis " +
             std::to_string(kPageTextWidth) + " Zeichen passen";
  // The warning points at the description line that named the file, not at a line inside the file.
  warnings.push_back({file.source.line, message});
}

}  // namespace

void ConvertPageText(MediaFile& file, std::vector<Problem>& warnings, Problems& problems) {
  if (!SameAscii(file.name, "License.txt") && !SameAscii(file.name, "Information.txt"))
    return;
  std::ifstream in(file.source.path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.starts_with(kByteOrderMark)) {
    // The mark is left out of the width count, and the file is kept unconverted.
    WarnLongLines(file, std::string_view(bytes).substr(kByteOrderMark.size()), true, warnings);
    return;
  }
  // ASCII reads the same in both code pages, and invalid UTF-8 is counted byte by byte as ANSI.
  if (records::IsAscii(bytes) || !records::IsValidUtf8(bytes)) {
    WarnLongLines(file, bytes, false, warnings);
    return;
  }
  WarnLongLines(file, bytes, true, warnings);
  const std::vector<std::string_view> lines = Lines(bytes);
  // Converting line by line lets the problem name the file line it occurs in.
  for (size_t k = 0; k < lines.size(); ++k) {
    std::string problem;
    if (!Utf8ToCp1252(lines[k], &problem)) {
      problems.Add(file.source.line,
                   file.name + " ist UTF-8 ohne Byte-Order-Mark, und Setup liest es als ANSI: " +
                       problem + " (Zeile " + std::to_string(k + 1) +
                       " der Datei). Das Zeichen ersetzen oder die Datei als UTF-8 mit "
                       "Byte-Order-Mark speichern");
      return;
    }
  }
  // Every line has already converted and the line breaks are ASCII, so converting the whole text
  // here keeps the breaks and does not fail.
  file.converted = Utf8ToCp1252(bytes);
}

}  // namespace builder
