/*
 * Text helpers for the rest of the program: a strict integer parser with a throwing wrapper,
 * trimming, single-slot formatting, line splitting, ASCII-only case handling, and shaping of paths
 * and messages. All of them work on single bytes, so bytes of 0x80 and above are never trimmed,
 * folded or read as digits.
 */
#include "core/Convert.h"

#include <algorithm>
#include <cstdint>

namespace core {

namespace {

bool IsBlankOrControl(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::optional<int32_t> TryStrToInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ')
    ++i;
  std::string_view rest = text.substr(i);
  if (rest.empty())
    return std::nullopt;

  // hexStart counts the prefix characters to skip: one for "$", "x" or "X", two for "0x" or "0X".
  // A sign before a prefix is not accepted: "-$10" takes the decimal branch, where '$' is no
  // digit.
  size_t hexStart = 0;
  if (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X') {
    hexStart = 1;
  } else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
    hexStart = 2;
  }
  if (hexStart > 0) {
    std::string_view digits = rest.substr(hexStart);
    if (digits.empty())
      return std::nullopt;
    uint64_t value = 0;
    for (char c : digits) {
      int d = HexDigit(c);
      if (d < 0)
        return std::nullopt;
      value = value * 16 + static_cast<uint64_t>(d);
      // The limit applies to the value and not to the digit count, so leading zeros pass.
      // "$80000000" becomes INT32_MIN through the unsigned cast.
      if (value > 0xFFFFFFFFull)
        return std::nullopt;
    }
    return static_cast<int32_t>(static_cast<uint32_t>(value));
  }

  bool negative = false;
  if (rest[0] == '-' || rest[0] == '+') {
    negative = rest[0] == '-';
    rest.remove_prefix(1);
  }
  if (rest.empty())
    return std::nullopt;
  int64_t value = 0;
  for (char c : rest) {
    if (c < '0' || c > '9')
      return std::nullopt;
    value = value * 10 + (c - '0');
    // The limit is the magnitude of INT32_MIN. "-2147483648" passes here and is negated.
    // "2147483648" also passes here but is refused by the INT32_MAX check. A trailing blank fails
    // the digit test above.
    if (value > 0x80000000ll)
      return std::nullopt;
  }
  if (negative)
    value = -value;
  if (value > INT32_MAX)
    return std::nullopt;
  return static_cast<int32_t>(value);
}

int32_t StrToInt(std::string_view text) {
  if (auto value = TryStrToInt(text))
    return *value;
  throw EConvertError("'" + std::string(text) + "' ist kein gültiger Integerwert");
}

std::string Trim(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsBlankOrControl(text[begin]))
    ++begin;
  while (end > begin && IsBlankOrControl(text[end - 1]))
    --end;
  return std::string(text.substr(begin, end - begin));
}

std::string TrimRight(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && IsBlankOrControl(text[end - 1]))
    --end;
  return std::string(text.substr(0, end));
}

std::string FormatText(std::string_view format, std::string_view value) {
  std::string out;
  out.reserve(format.size() + value.size());
  bool filled = false;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size()) {
      if (format[i + 1] == '%') {
        out += '%';
        ++i;
        continue;
      }
      // Only the first "%s" is filled; a later one and a lone "%" at the end are copied unchanged.
      // For example, "%s of %s" with "3" gives "3 of %s".
      if (format[i + 1] == 's' && !filled) {
        out += value;
        filled = true;
        ++i;
        continue;
      }
    }
    out += format[i];
  }
  return out;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\r' || text[i] == '\n') {
      lines.emplace_back(text.substr(start, i - start));
      // A CR directly followed by LF counts as one break, so "a\r\nb\n" gives "a" and "b". An
      // empty text gives no lines, and "\n" alone gives one empty line.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
        ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  if (start < text.size())
    lines.emplace_back(text.substr(start));
  return lines;
}

bool SameTextIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i]))
      return false;
  }
  return true;
}

std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::string DirectoryOf(std::string_view path) {
  // "C:\App\x.exe" gives "C:\App\". "C:x.exe" gives "C:", which gets a backslash appended to
  // become "C:\".
  size_t slash = path.find_last_of("\\/:");
  if (slash == std::string_view::npos)
    return {};
  std::string dir(path.substr(0, slash + 1));
  if (dir.back() == ':')
    dir += '\\';
  return dir;
}

std::string ErrorDisplayText(std::string_view message) {
  std::string text(message);
  // An empty message stays empty and gets no full stop.
  if (!text.empty() && text.back() != '.')
    text += '.';
  return text;
}

}  // namespace core
