/*
 * Decides whether Windows takes a name or folder path as written, and returns the first NameFault
 * it finds. FolderPathFault strips leading and trailing backslashes and a drive, then hands the
 * rest to NamesFault. NamesFault splits at each backslash and asks WindowsNameFault about every
 * part. WindowsNameFault tests in the enum's order and ends with DeviceFault. NameFaultText turns
 * a fault into a German clause.
 */
#include "records/WindowsNames.h"

#include <algorithm>
#include <array>

#include "records/NameFolding.h"

namespace records {

namespace {

// Control characters are caught by their value in ForbiddenCharacter; this list holds the
// printable reserved ones.
constexpr std::string_view kReserved = "<>:\"/\\|?*";

constexpr std::array<std::string_view, 7> kDevices = {"CON",    "PRN",    "AUX",    "NUL",
                                                      "CLOCK$", "CONIN$", "CONOUT$"};

std::optional<NameFault> DeviceFault(std::string_view name) {
  // Windows also takes "nul .txt" for the device.
  std::string base = FoldName(name.substr(0, name.find('.')));
  // Blanks are trimmed from the end of the part before the first dot, so "nul .txt" is compared
  // with the devices as its folded "nul".
  while (!base.empty() && base.back() == ' ')
    base.pop_back();
  for (std::string_view device : kDevices) {
    if (base == device)
      return NameFault::DeviceName;
  }
  // COM and LPT are matched by prefix only; what follows must then be exactly one of the port
  // forms below.
  if (!base.starts_with("COM") && !base.starts_with("LPT"))
    return std::nullopt;
  // A port number; Windows also takes the superscript digits, which UTF-8
  // writes as two bytes.
  const std::string_view number = std::string_view(base).substr(3);
  // COM0 and LPT0 get their own fault. Two digits, as in COM10, match no case and pass.
  if (number == "0")
    return NameFault::PortZero;
  if (number.size() == 1 && number[0] >= '1' && number[0] <= '9')
    return NameFault::DeviceName;
  if (number == "\xC2\xB9" || number == "\xC2\xB2" || number == "\xC2\xB3")
    return NameFault::DeviceName;
  return std::nullopt;
}

bool HasShortNameMark(std::string_view name) {
  // Each '~' is looked at in turn, and only a digit right after it counts: "a~b" passes,
  // "PROGRA~1" fails.
  for (size_t k = name.find('~'); k != std::string_view::npos; k = name.find('~', k + 1)) {
    if (k + 1 < name.size() && name[k + 1] >= '0' && name[k + 1] <= '9')
      return true;
  }
  return false;
}

}  // namespace

std::optional<char> ForbiddenCharacter(std::string_view text) {
  // The cast makes UTF-8 bytes of 0x80 and above count as ordinary characters instead of control
  // characters.
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || kReserved.find(c) != std::string_view::npos)
      return c;
  }
  return std::nullopt;
}

std::optional<NameFault> FolderPathFault(std::string_view path) {
  // Backslashes before the first name (a network path) and after the last
  // (the folder as a user often types it) stand for no name.
  const size_t first = path.find_first_not_of('\\');
  if (first == std::string_view::npos)
    return std::nullopt;
  // Cuts the backslashes at both ends: "\\srv\share\" becomes "srv\share".
  path = path.substr(first, path.find_last_not_of('\\') - first + 1);
  // A drive counts only when no backslash came before it and the letter is ASCII. "C:x" is no
  // drive, so its ':' is later reported as a reserved character.
  const bool drive = first == 0 && path.size() >= 2 && path[1] == ':' &&
                     ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
                     (path.size() == 2 || path[2] == '\\');
  // min keeps a bare "C:" of two characters from being cut past its end.
  if (drive)
    path.remove_prefix(std::min<size_t>(path.size(), 3));
  // A bare "C:\" leaves nothing, so it has no fault.
  return path.empty() ? std::nullopt : NamesFault(path);
}

std::optional<NameFault> NamesFault(std::string_view names) {
  while (true) {
    // An empty part between two backslashes, as in "a\\b", reaches WindowsNameFault and returns
    // Empty.
    const size_t end = names.find('\\');
    if (const std::optional<NameFault> fault = WindowsNameFault(names.substr(0, end)))
      return fault;
    if (end == std::string_view::npos)
      return std::nullopt;
    names.remove_prefix(end + 1);
  }
}

std::optional<NameFault> WindowsNameFault(std::string_view name) {
  if (name.empty())
    return NameFault::Empty;
  // This test comes before the trailing-dot test, so "." and ".." are reported as DotName, not as
  // names ending in a dot.
  if (name == "." || name == "..")
    return NameFault::DotName;
  if (const std::optional<char> c = ForbiddenCharacter(name)) {
    return static_cast<unsigned char>(*c) < 0x20 ? NameFault::ControlCharacter
                                                 : NameFault::ReservedCharacter;
  }
  if (name.back() == '.' || name.back() == ' ')
    return NameFault::TrailingDotOrBlank;
  if (HasShortNameMark(name))
    return NameFault::ShortName;
  return DeviceFault(name);
}

std::string NameFaultText(NameFault fault) {
  switch (fault) {
    case NameFault::Empty:
      return "leerer Name";
    case NameFault::DotName:
      return "enthält \".\" oder \"..\"";
    case NameFault::ControlCharacter:
    case NameFault::ReservedCharacter:
      return "enthält unzulässige Zeichen";
    case NameFault::TrailingDotOrBlank:
      return "ein Name endet mit Punkt oder Leerzeichen";
    case NameFault::ShortName:
      return "enthält einen Kurznamen";
    case NameFault::DeviceName:
    case NameFault::PortZero:
      return "nennt ein Gerät";
  }
  return {};
}

}  // namespace records
