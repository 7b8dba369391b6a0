// The programs that meet the same names must judge them alike: the builder
// must refuse every destination whose file the installation run would not
// place or the uninstaller would leave on the disk.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/SpecialFolders.h"
#include "platform/sim/SimPlatform.h"
#include "records/Placeholders.h"
#include "records/WindowsNames.h"
#include "tools/builder/Cp1252.h"
#include "tools/builder/WindowsPath.h"
#include "uninstall/PathRules.h"
#include "unpack/EntryName.h"

namespace {

using records::NameFault;

// One row of the table: a file or folder name and the fault WindowsNameFault must report for it,
// or none when the name is allowed.
struct NameCase {
  std::string name;
  std::optional<NameFault> fault;
};

// Lets gtest print a row as its quoted name in failure messages and parameter listings.
void PrintTo(const NameCase& c, std::ostream* out) {
  *out << '"' << c.name << '"';
}

// Every name here must convert to Windows-1252, as the test asserts, so each row reaches all
// checks. Allowed names such as Console, COM10 and 1~Daten.txt sit beside faulty ones to show
// where each rule stops. The escaped bytes are UTF-8 characters.
const std::vector<NameCase> kNames = {
    {"Daten.txt", std::nullopt},
    {"Äpfel & Birnen (2) €.txt", std::nullopt},
    {"Console", std::nullopt},
    {"COM10", std::nullopt},
    {"LPT\xC2\xB4.txt", std::nullopt},  // ´ is no digit
    {"Daten~.txt", std::nullopt},
    {"1~Daten.txt", std::nullopt},
    {"Daten~a.txt", std::nullopt},
    {".profil", std::nullopt},
    {"", NameFault::Empty},
    {".", NameFault::DotName},
    {"..", NameFault::DotName},
    {"Tab\tName", NameFault::ControlCharacter},
    {"\x01", NameFault::ControlCharacter},
    {"a\x1F.txt", NameFault::ControlCharacter},
    {"a<b", NameFault::ReservedCharacter},
    {"a>b", NameFault::ReservedCharacter},
    {"a:b", NameFault::ReservedCharacter},
    {"a\"b", NameFault::ReservedCharacter},
    {"a|b", NameFault::ReservedCharacter},
    {"Wer?.txt", NameFault::ReservedCharacter},
    {"*.txt", NameFault::ReservedCharacter},
    {"Daten.", NameFault::TrailingDotOrBlank},
    {"Daten ", NameFault::TrailingDotOrBlank},
    {"Daten.txt..", NameFault::TrailingDotOrBlank},
    {"DATEN~1.TXT", NameFault::ShortName},
    {"Daten~1.txt", NameFault::ShortName},
    {"PROGRA~12", NameFault::ShortName},
    {"CON", NameFault::DeviceName},
    {"con", NameFault::DeviceName},
    {"nul.txt", NameFault::DeviceName},
    {"nul .txt", NameFault::DeviceName},
    {"Prn.tar.gz", NameFault::DeviceName},
    {"AUX", NameFault::DeviceName},
    {"COM1", NameFault::DeviceName},
    {"LPT9.log", NameFault::DeviceName},
    {"com\xC2\xB9.txt", NameFault::DeviceName},
    {"LPT\xC2\xB3", NameFault::DeviceName},
    {"CLOCK$", NameFault::DeviceName},
    {"CONIN$", NameFault::DeviceName},
    {"conout$.txt", NameFault::DeviceName},
    {"COM0", NameFault::PortZero},
    {"lpt0.txt", NameFault::PortZero},
};

class SharedNameRule : public ::testing::TestWithParam<NameCase> {};

TEST_P(SharedNameRule, GivesOneVerdictInEveryProgram) {
  const NameCase& c = GetParam();
  EXPECT_EQ(records::WindowsNameFault(c.name), c.fault);
  // A name is refused by each program exactly when the table gives it a fault. Only
  // WindowsNameFault and FolderPathFault are compared on the fault itself.
  const bool refused = c.fault.has_value();

  // The name follows the %selected% placeholder, so the builder and the run judge it as a name
  // added to the folder.
  const std::string destination = "%selected%\\" + c.name;
  // The builder works on Windows-1252 bytes, so the UTF-8 destination is converted first. ASSERT
  // stops the row here if conversion fails, because the builder's check would then have nothing to
  // judge.
  const std::optional<std::string> ansi = builder::Utf8ToCp1252(destination);
  ASSERT_TRUE(ansi) << "every name of the table is one of Windows-1252";
  EXPECT_EQ(builder::DestinationProblem(*ansi).has_value(), refused) << "builder";
  EXPECT_EQ(engine::RefuseDestination(destination).has_value(), refused) << "run";
  // The uninstaller is given a full path under the product folder rather than a placeholder
  // destination.
  EXPECT_EQ(uninstall::RefusePath("C:\\Programme\\Produkt\\" + c.name).has_value(), refused)
      << "uninstaller";
  // Placed as a folder in the middle of a path, the name must give the same fault, so the rule
  // holds for every part of the path and not only the last.
  EXPECT_EQ(records::FolderPathFault("C:\\Programme\\" + c.name + "\\Produkt\\"), c.fault)
      << "a folder the user gives";
  // The unzip library writes what Windows creates, and Windows creates COM0
  // and LPT0 as files.
  EXPECT_EQ(!unpack::FlatFileName("daten/" + c.name).has_value(),
            refused && c.fault != NameFault::PortZero)
      << "unzip library";
}

// Runs the test once for each row of kNames.
INSTANTIATE_TEST_SUITE_P(Names, SharedNameRule, ::testing::ValuesIn(kNames));

// The run's and the uninstaller's records come in the ANSI code page, so
// they never hold a character outside it; only the builder, which reads a
// UTF-8 description, meets one, and it cannot write it into its files.
TEST(SharedNameRule, CharactersOutsideWindows1252AreTheBuildersOwnLimit) {
  // Ω and ő are outside Windows-1252. The shared rule allows them, but conversion fails and sets
  // the problem text.
  for (const std::string name : {"Ωmega.txt", "Győr.txt"}) {
    EXPECT_EQ(records::WindowsNameFault(name), std::nullopt) << name;
    std::string problem;
    EXPECT_EQ(builder::Utf8ToCp1252("%selected%\\" + name, &problem), std::nullopt) << name;
    EXPECT_TRUE(problem.ends_with("gibt es in Windows-1252 nicht")) << problem;
  }
  // € is in Windows-1252 although not in Latin-1, so this destination converts and the builder
  // finds no problem with it.
  ASSERT_TRUE(builder::Utf8ToCp1252("%selected%\\Preis €.txt"));
  EXPECT_EQ(builder::DestinationProblem(*builder::Utf8ToCp1252("%selected%\\Preis €.txt")),
            std::nullopt);
}

TEST(SharedNameRule, TheRunChecksEveryNameItAddsToTheFolder) {
  // The message names the whole destination and the rule it breaks. A short name is refused as a
  // folder part, not only as the file name.
  EXPECT_EQ(engine::RefuseDestination("%selected%\\Daten~1\\a.txt"),
            "Die Datei \"%selected%\\Daten~1\\a.txt\" kann nicht installiert werden: ihr Ziel ist "
            "nicht zulässig (enthält einen Kurznamen)");
  // A device name used as a folder is refused, and so is the empty part left by a doubled
  // backslash.
  EXPECT_TRUE(engine::RefuseDestination("C:\\Daten\\CON\\a.txt"));
  EXPECT_TRUE(engine::RefuseDestination("%selected%\\Daten\\\\a.txt"));
  // The placeholder, or the part a destination without one has in its place,
  // is no name of the path.
  EXPECT_EQ(engine::RefuseDestination("%SELECTED%\\Daten\\a.txt"), std::nullopt);
  // The drive part C: stands where a placeholder would stand and is not checked as a name, so its
  // colon passes. A relative start is treated the same way, and placeholder case does not matter.
  EXPECT_EQ(engine::RefuseDestination("C:\\Daten\\a.txt"), std::nullopt);
  EXPECT_EQ(engine::RefuseDestination("Unter\\a.txt"), std::nullopt);
}

TEST(SharedPlaceholders, TheBuilderTakesExactlyThePlaceholdersTheRunResolves) {
  platform::sim::SimPlatform sim;
  engine::RunSettings settings;
  settings.TargetDir = "C:\\Apps";
  for (const records::Placeholder& placeholder : records::Placeholders()) {
    // Both the listed spelling and a copy with a–z capitalised must be known to the builder and to
    // the run, so both match placeholders without regard to case.
    std::string upper(placeholder.name);
    for (char& c : upper)
      c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    for (const std::string& name : {std::string(placeholder.name), upper}) {
      EXPECT_TRUE(builder::IsKnownPlaceholder(name)) << name;
      EXPECT_TRUE(engine::GetSpecialFolderPath(sim.platform(), settings, name)) << name;
    }
  }
  // Near misses must be refused by both: an unlisted name, a missing percent sign, a trailing
  // backslash, parentheses and an inner blank.
  for (const char* name :
       {"%temp%", "%selected", "selected%", "%windir%\\", "%programfiles(x86)%", "%Windir %"}) {
    EXPECT_FALSE(builder::IsKnownPlaceholder(name)) << name;
    EXPECT_FALSE(engine::GetSpecialFolderPath(sim.platform(), settings, name)) << name;
  }
}

}  // namespace
