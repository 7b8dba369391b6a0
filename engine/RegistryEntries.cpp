/*
 * Turns the control file's numbered Reg sections into registry values and supplies helpers that
 * other registration code uses. WriteRegistryEntries records each section in the run's record and
 * passes its type, root, key, name and data to MakeRegEntrie. MakeRegEntrie creates the key and
 * writes a string with its first placeholder replaced by a special folder, an 8-byte little-endian
 * double, a 0/1 DWORD, or an 8-byte integer scaled by 10,000. The numeric types go through
 * ParseDecimal, which uses the user's decimal separator. RequireKey and RequireWritten turn a
 * missing key or a failed write into ERegistryError.
 */
#include "engine/RegistryEntries.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <vector>

#include "core/Convert.h"
#include "engine/SpecialFolders.h"
#include "records/RegistryRoots.h"

namespace engine {

namespace {

using platform::RegRoot;

// Each parse failure in this file ends here with core::EConvertError quoting the whole original
// text.
[[noreturn]] void NoFloat(std::string_view text) {
  throw core::EConvertError("'" + std::string(text) + "' ist kein gültiger Gleitkommawert");
}

// A decimal number taken apart: its digits without leading zeros and the
// power of ten they are scaled by.
struct Decimal {
  bool negative = false;
  // Leading zeros are dropped but trailing ones kept: "1,50" gives digits "150" with exponent -2.
  std::string digits;
  int64_t exponent = 0;
};

// The number syntax of the user's locale: blanks, an optional sign, digits
// with at most one decimal separator (at least one digit in all), an
// optional exponent "E"/"e" with sign and digits, blanks.
Decimal ParseDecimal(std::string_view text, std::string_view separator) {
  std::string_view rest = text;
  // Only spaces are trimmed, not tabs or other white space.
  auto blank = [](char c) { return c == ' '; };
  while (!rest.empty() && blank(rest.front()))
    rest.remove_prefix(1);
  while (!rest.empty() && blank(rest.back()))
    rest.remove_suffix(1);
  Decimal number;
  if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
    number.negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  bool anyDigit = false;
  bool afterSeparator = false;
  while (!rest.empty()) {
    const char c = rest.front();
    if (c >= '0' && c <= '9') {
      anyDigit = true;
      // A zero before the first nonzero digit adds no digit but, after the separator, still lowers
      // the exponent: "0,05" gives digits "5", exponent -2.
      if (!(number.digits.empty() && c == '0'))
        number.digits += c;
      if (afterSeparator)
        --number.exponent;
      rest.remove_prefix(1);
    } else if (!afterSeparator && !separator.empty() && rest.starts_with(separator)) {
      afterSeparator = true;
      rest.remove_prefix(separator.size());
    } else {
      break;
    }
  }
  // A text with only a sign or a separator, such as "-" or ",", has no digit and is refused.
  if (!anyDigit)
    NoFloat(text);
  if (!rest.empty()) {
    if (rest.front() != 'E' && rest.front() != 'e')
      NoFloat(text);
    rest.remove_prefix(1);
    bool negativeExponent = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
      negativeExponent = rest.front() == '-';
      rest.remove_prefix(1);
    }
    int64_t exponent = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), exponent);
    // from_chars accepts no sign here, so the sign is read before; "1E" with no exponent digits,
    // trailing characters, or an exponent above 100000 are all refused.
    if (error != std::errc() || end != rest.data() + rest.size() || rest.empty() ||
        exponent > 100000) {
      NoFloat(text);
    }
    number.exponent += negativeExponent ? -exponent : exponent;
  }
  return number;
}

std::vector<uint8_t> LittleEndian(uint64_t bits) {
  // Byte 0 holds the lowest 8 bits, the order in which the binary values are stored.
  std::vector<uint8_t> bytes(8);
  for (int i = 0; i < 8; ++i)
    bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
  return bytes;
}

}  // namespace

void RequireWritten(bool written, std::string_view valueName) {
  if (!written)
    throw ERegistryError("Fehler beim Setzen der Daten für '" + std::string(valueName) + "'");
}

platform::RegistryKey& RequireKey(const std::unique_ptr<platform::RegistryKey>& opened,
                                  std::string_view path) {
  if (!opened)
    throw ERegistryError("Der Schlüssel '" + std::string(path) + "' kann nicht erstellt werden");
  return *opened;
}

std::string SubstituteFirstPlaceholder(RunContext& run, std::string_view data) {
  // Only the first %...% token is replaced; with data "a%X%b%Y%", "%X%" is looked up and "%Y%"
  // stays as written.
  const size_t first = data.find('%');
  if (first == std::string_view::npos)
    return std::string(data);
  const size_t second = data.find('%', first + 1);
  // Without a closing percent sign the token runs to the end of the data.
  const size_t end = second == std::string_view::npos ? data.size() : second + 1;
  const std::string folder =
      GetSpecialFolderPath(run.platform, run.settings, data.substr(first, end - first))
          .value_or("");
  return std::string(data.substr(0, first)) + folder + std::string(data.substr(end));
}

double StrToFloat(std::string_view text, std::string_view separator) {
  const Decimal number = ParseDecimal(text, separator);
  // All-zero input such as "-0,0" gives a signed zero without going through from_chars.
  if (number.digits.empty())
    return number.negative ? -0.0 : 0.0;
  const std::string scientific = number.digits + "e" + std::to_string(number.exponent);
  double value = 0;
  const auto [end, error] =
      std::from_chars(scientific.data(), scientific.data() + scientific.size(), value);
  // A result outside the range of double makes from_chars report an error, so such a text is
  // refused rather than turned into infinity.
  if (error != std::errc() || end != scientific.data() + scientific.size())
    NoFloat(text);
  return number.negative ? -value : value;
}

int64_t StrToCurrency(std::string_view text, std::string_view separator) {
  const Decimal number = ParseDecimal(text, separator);
  if (number.digits.empty())
    return 0;
  // The value is fixed-point with four decimals: "12,345" has digits "12345", exponent -3, scale
  // 1, so whole becomes "123450", that is 12.345 times 10,000.
  const int64_t scale = number.exponent + 4;
  std::string whole = number.digits;
  std::string dropped;
  if (scale >= 0) {
    // More than 19 appended zeros cannot fit in 64 bits, so the text is refused before building
    // the string.
    if (scale > 19)
      NoFloat(text);
    whole.append(static_cast<size_t>(scale), '0');
  } else if (static_cast<size_t>(-scale) >= whole.size()) {
    dropped = std::string(static_cast<size_t>(-scale) - whole.size(), '0') + whole;
    whole = "0";
  } else {
    dropped = whole.substr(whole.size() - static_cast<size_t>(-scale));
    whole.resize(whole.size() - static_cast<size_t>(-scale));
  }
  uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(whole.data(), whole.data() + whole.size(), magnitude);
  if (error != std::errc())
    NoFloat(text);
  // Halves go to the even neighbour.
  if (!dropped.empty() && dropped.front() >= '5') {
    // An exact half rounds to even: "0,00005" stays 0, while "0,00015" goes from 1 to 2.
    const bool half =
        dropped.front() == '5' && dropped.find_first_not_of('0', 1) == std::string::npos;
    if (!half || magnitude % 2 == 1)
      ++magnitude;
  }
  const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  // The negative side allows one more, so the int64 minimum is accepted.
  if (magnitude > limit + (number.negative ? 1 : 0))
    NoFloat(text);
  return number.negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

void MakeRegEntrie(RunContext& run, std::string_view typeName, std::string_view rootName,
                   std::string_view keyPath, std::string_view valueName, std::string_view data) {
  // The key is created before the type is examined, so an unknown type still creates the key but
  // writes no value.
  std::unique_ptr<platform::RegistryKey> key =
      run.platform.registry.CreateKey(records::RootOf(rootName), keyPath);
  const std::string type = core::UpperAscii(typeName);
  if (type == "STRING") {
    RequireWritten(
        RequireKey(key, keyPath).WriteString(valueName, SubstituteFirstPlaceholder(run, data)),
        valueName);
  } else if (type == "FLOAT") {
    const double value = StrToFloat(data, run.platform.system.DecimalSeparator());
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    RequireWritten(RequireKey(key, keyPath).WriteBinary(valueName, LittleEndian(bits)), valueName);
  } else if (type == "BOOLEAN" || typeName == "BOOL") {
    const std::string answer = core::UpperAscii(data);
    // Any boolean text other than TRUE or FALSE (any case) writes nothing and raises no error.
    if (answer == "TRUE" || answer == "FALSE")
      RequireWritten(RequireKey(key, keyPath).WriteDWord(valueName, answer == "TRUE" ? 1 : 0),
                     valueName);
  } else if (type == "CURRENCY") {
    const int64_t value = StrToCurrency(data, run.platform.system.DecimalSeparator());
    RequireWritten(
        RequireKey(key, keyPath).WriteBinary(valueName, LittleEndian(static_cast<uint64_t>(value))),
        valueName);
  }
}

void WriteRegistryEntries(RunContext& run) {
  const int count =
      core::EntriesToVisit(core::StrToInt(run.control.ReadString("Registry", "RegCount", "1")),
                           run.control.LastNumberedSection("Reg"));
  run.record.regCount = count;
  // The loop ends early once the run has ended; regCount still holds the full count.
  for (int n = 1; n <= count && !run.Ended(); ++n) {
    const std::string section = "Reg" + std::to_string(n);
    // Recorded before it is written: a failing entry is listed too.
    run.record.values.push_back({n,
                                 {run.control.ReadString(section, "Root", "HKLM"),
                                  run.control.ReadString(section, "Key", ""),
                                  run.control.ReadString(section, "Title", "")}});
    MakeRegEntrie(
        run, run.control.ReadString(section, "Data", "String"),
        run.control.ReadString(section, "Root", "HKLM"), run.control.ReadString(section, "Key", ""),
        run.control.ReadString(section, "Title", ""), run.control.ReadString(section, "Value", ""));
  }
}

}  // namespace engine
