/*
 * Checks names, relative paths, destination folders and file destinations from a setup
 * description, and returns a German message for the first fault or nullopt when there is none.
 * Folders and destinations must start with a drive "X:\" or a known %placeholder%. The rest goes
 * to RelativePathProblem, which splits it at backslashes and checks each part with NameProblem.
 * NameProblem converts the Windows-1252 name to UTF-8 and turns the fault from
 * records::WindowsNameFault into a message.
 */
#include "tools/builder/WindowsPath.h"

#include <cstdint>

#include "records/CodePages.h"
#include "records/Placeholders.h"
#include "records/WindowsNames.h"

namespace builder {
namespace {

bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Checks the part behind the drive or placeholder and its backslash.
std::optional<std::string> FilePathProblem(std::string_view path) {
  // The path is the part after "X:\" or "%placeholder%\", so empty means nothing follows the
  // separator.
  if (path.empty())
    return "Der Pfad nach dem Laufwerk oder Platzhalter fehlt";
  if (path.back() == '\\')
    return "Das Ziel endet mit \"\\\" statt mit einem Dateinamen";
  // A trailing backslash is caught above, where it gets a clearer message than the empty last part
  // RelativePathProblem would report.
  return RelativePathProblem(path);
}

}  // namespace

bool IsKnownPlaceholder(std::string_view placeholder) {
  return records::FindPlaceholder(placeholder) != nullptr;
}

std::optional<std::string> CharacterProblem(std::string_view text) {
  const std::optional<char> c = records::ForbiddenCharacter(text);
  if (!c)
    return std::nullopt;
  // Bytes below 0x20 cannot be shown in the message, so they get a general one.
  if (static_cast<uint8_t>(*c) < 0x20)
    return "Steuerzeichen im Namen";
  return std::string("Das Zeichen \"") + *c + "\" ist in Windows-Namen nicht erlaubt";
}

std::optional<std::string> RelativePathProblem(std::string_view path) {
  size_t start = 0;
  while (true) {
    // An empty path, a leading backslash or a doubled one as in "a\\b" all produce an empty
    // segment, which is reported below.
    const size_t end = path.find('\\', start);
    const std::string_view segment =
        path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (segment.empty())
      return "Leerer Pfadteil (\"\\\\\")";
    if (std::optional<std::string> problem = NameProblem(segment))
      return problem;
    if (end == std::string_view::npos)
      return std::nullopt;
    start = end + 1;
  }
}

std::optional<std::string> NameProblem(std::string_view name) {
  // The rule the installation run and the uninstaller apply: a name they
  // would refuse must not get into a setup.
  const std::optional<records::NameFault> fault =
      records::WindowsNameFault(records::Cp1252ToUtf8(name));
  if (!fault)
    return std::nullopt;
  switch (*fault) {
    case records::NameFault::Empty:
      return "Leerer Name";
    case records::NameFault::DotName:
      return "Der Pfadteil \"" + std::string(name) + "\" ist nicht erlaubt";
    case records::NameFault::ControlCharacter:
    case records::NameFault::ReservedCharacter:
      // Both faults go to CharacterProblem, which finds the character so the message can name it.
      return CharacterProblem(name);
    case records::NameFault::TrailingDotOrBlank:
      // Windows drops these when it creates the file, which would then not
      // be found under the name the setup knows.
      return "Ein Name darf nicht mit Punkt oder Leerzeichen enden";
    case records::NameFault::ShortName:
      return "Der Name hat die Form eines Windows-Kurznamens (\"~\" und eine Ziffer, wie "
             "\"DATEN~1.TXT\") und könnte für eine andere Datei stehen; das "
             "Deinstallationsprogramm ließe die Datei liegen. \"~\" weglassen oder nicht vor "
             "eine Ziffer setzen (etwa \"Daten-1.txt\")";
    case records::NameFault::DeviceName:
    case records::NameFault::PortZero:
      // A '$' marks the names CLOCK$, CONIN$ and CONOUT$, so the message lists those instead of
      // the numbered ones.
      if (name.find('$') != std::string_view::npos)
        return "Der Name ist unter Windows einem Gerät vorbehalten (CLOCK$, CONIN$, CONOUT$, auch "
               "mit Endung)";
      return "Der Name ist unter Windows einem Gerät vorbehalten (CON, PRN, AUX, NUL, COM0 bis "
             "COM9, COM¹ bis COM³, LPT0 bis LPT9, LPT¹ bis LPT³, auch mit Endung)";
  }
  return std::nullopt;
}

std::optional<std::string> DriveFolderProblem(std::string_view folder) {
  // "C:\" alone is a drive root and is accepted.
  if (folder.size() < 3 || !IsAsciiLetter(folder[0]) || folder[1] != ':' || folder[2] != '\\')
    return "Ein Ordner auf einem Laufwerk beginnt mit Laufwerk, \":\" und \"\\\" (\"C:\\Daten\")";
  if (folder.size() == 3)
    return std::nullopt;
  return RelativePathProblem(folder.substr(3));
}

std::optional<std::string> DestinationFolderProblem(std::string_view folder) {
  if (!folder.empty() && folder[0] == '%') {
    // For "%selected%\App", close is 9, the placeholder is "%selected%" and the relative part
    // starts at index 11.
    const size_t close = folder.find('%', 1);
    if (close == std::string_view::npos)
      return "Der Platzhalter ist nicht mit \"%\" abgeschlossen";
    if (!IsKnownPlaceholder(folder.substr(0, close + 1)))
      return "Unbekannter Platzhalter";
    // A folder may be a placeholder alone, while a file destination must go on with a name.
    if (folder.size() == close + 1)
      return std::nullopt;
    if (folder[close + 1] != '\\')
      return "Nach dem Platzhalter muss \"\\\" folgen";
    return RelativePathProblem(folder.substr(close + 2));
  }
  if (folder.size() >= 2 && IsAsciiLetter(folder[0]) && folder[1] == ':')
    return DriveFolderProblem(folder);
  return "Der Zielordner beginnt weder mit einem Laufwerk (\"C:\\\") noch mit einem Platzhalter "
         "(\"%selected%\")";
}

std::optional<std::string> DestinationProblem(std::string_view destination) {
  // The limit counts bytes of the raw text and is checked before any other rule.
  if (destination.size() > kMaxDestinationLength)
    return "Das Ziel ist länger als " + std::to_string(kMaxDestinationLength) + " Zeichen";
  if (destination.size() >= 2 && IsAsciiLetter(destination[0]) && destination[1] == ':') {
    // "C:" and "C:Daten" are drive-relative and are refused.
    if (destination.size() < 3 || destination[2] != '\\')
      return "Nach dem Laufwerk muss \"\\\" folgen";
    return FilePathProblem(destination.substr(3));
  }
  if (!destination.empty() && destination[0] == '%') {
    const size_t close = destination.find('%', 1);
    if (close == std::string_view::npos)
      return "Der Platzhalter ist nicht mit \"%\" abgeschlossen";
    const std::string_view placeholder = destination.substr(0, close + 1);
    if (!IsKnownPlaceholder(placeholder))
      return "Unbekannter Platzhalter";
    if (destination.size() == close + 1 || destination[close + 1] != '\\')
      return "Nach dem Platzhalter muss \"\\\" folgen";
    return FilePathProblem(destination.substr(close + 2));
  }
  return "Das Ziel beginnt weder mit einem Laufwerk (\"C:\\\") noch mit einem Platzhalter "
         "(\"%selected%\\\")";
}

}  // namespace builder
