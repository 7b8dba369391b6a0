/*
 * Tests how an update deals with an earlier installation. EarlierOnly picks what only the earlier
 * Uninstall.inf record lists, WithCarried merges those items into the new record's numbered
 * sections, and FindEarlierInstallation locates the earlier installation. Records are built as
 * text by RecordLines, then parsed and reduced to items the way a run reads them, so the helpers
 * must write sections in the order and numbering the parser expects. A SimPlatform supplies the
 * files and registry values each detection case sees.
 */
#include "engine/EarlierInstallation.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/sim/SimPlatform.h"
#include "records/UninstallRecord.h"
#include "tests/support/ExampleUninstallInf.h"

namespace {

using platform::RegRoot;
using records::RecordedValue;

// The uninstall key under HKLM that the detection cases fill; its last component matches the
// product name passed to FindEarlierInstallation.
constexpr const char* kEntry = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Produkt";
// The folder every built record names as MainDir; In() builds paths under it, and files outside it
// are never taken over.
constexpr const char* kMain = "C:\\Programme\\Firma\\Produkt 1.2";

// What a record names, in the order Uninstall.inf lists it.
struct Items {
  std::string version = "1.2";
  std::string company = "Firma";
  // Sets the header flag; with it, the record implies vendor key values under HKLM whose key ends
  // in `version`, as the vendor key cases show.
  bool standardReg = false;
  std::vector<std::string> files{};
  std::vector<std::string> dirs{};
  std::vector<RecordedValue> values{};
  // Besides writing its own section, the presence of a program id sets the matching header flag
  // through ProduktHeaderLines.
  std::optional<std::string> programId{};
  std::vector<std::string> links{};
};

// Uninstall.inf as the run writes it for `items` in kMain.
std::vector<std::string> RecordLines(const Items& items) {
  // The header comes from the shared support helper; it is told whether a program id exists, so
  // the header flag agrees with the section written further down.
  std::vector<std::string> lines = testing_support::ProduktHeaderLines(
      items.company, items.version, items.standardReg, items.programId.has_value(), kMain);
  // FileCount is written even when it is zero, whereas the Registry and Links sections are left
  // out entirely when they are empty.
  lines.insert(lines.end(), {"[Files]", "FileCount=" + std::to_string(items.files.size())});
  // Writes key1=value, key2=value and so on, numbered from 1 in list order; for example two files
  // give File1 and File2.
  auto numbered = [&](std::string_view key, const std::vector<std::string>& values) {
    for (size_t n = 0; n < values.size(); ++n)
      lines.push_back(std::string(key) + std::to_string(n + 1) + "=" + values[n]);
  };
  numbered("File", items.files);
  // Each file is listed a second time, as ExFile under ExtraFiles, with its own count.
  if (!items.files.empty()) {
    lines.push_back("[ExtraFiles]");
    lines.push_back("ExtraCount=" + std::to_string(items.files.size()));
    numbered("ExFile", items.files);
  }
  lines.push_back("[ExtraDir]");
  lines.push_back("DirCount=" + std::to_string(items.dirs.size()));
  numbered("Dir", items.dirs);
  if (!items.values.empty()) {
    lines.push_back("[Registry]");
    lines.push_back("RegCount=" + std::to_string(items.values.size()));
    for (size_t n = 0; n < items.values.size(); ++n) {
      const RecordedValue& value = items.values[n];
      // Each value gets its own [RegN] section after the count, with N counted from 1.
      lines.insert(lines.end(), {"[Reg" + std::to_string(n + 1) + "]", "Root=" + value.root,
                                 "Key=" + value.key, "Title=" + value.title});
    }
  }
  if (items.programId)
    lines.insert(lines.end(), {"[Marrowlink]", "ProgramID=" + *items.programId});
  if (!items.links.empty()) {
    lines.push_back("[Links]");
    lines.push_back("LinkCount=" + std::to_string(items.links.size()));
    for (size_t n = 0; n < items.links.size(); ++n)
      lines.insert(lines.end(),
                   {"[Link" + std::to_string(n + 1) + "]", "Path=\"" + items.links[n] + "\""});
  }
  // The program path is the same in every built record, so it never differs between earlier and
  // later.
  lines.insert(lines.end(), {"[ProgramPath]", "Path=\"C:\\Startmenü\\Firma\""});
  return lines;
}

// Appends CRLF after every line, including the last, matching the text UninstallRecordText
// produces in the merge test.
std::string Text(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += line + "\r\n";
  return text;
}

records::InstalledItems RecordOf(const Items& items) {
  // Goes through text and parser rather than filling InstalledItems directly, so the cases also
  // exercise parsing; the second argument to ItemsOf is left empty.
  return records::ItemsOf(records::ParseUninstallRecordText(Text(RecordLines(items))), {});
}

// For example In("a.exe") gives kMain followed by a backslash and a.exe.
std::string In(std::string_view relative) {
  return std::string(kMain) + "\\" + std::string(relative);
}

// Flattens each value to "root key title" so rows can state their expectations as strings; for
// example kPfad becomes "HKCU \Software\Firma\Produkt Pfad".
std::vector<std::string> Names(const std::vector<RecordedValue>& values) {
  std::vector<std::string> names;
  for (const RecordedValue& value : values)
    names.push_back(value.root + " " + value.key + " " + value.title);
  return names;
}

// One EarlierOnly row; expectation fields left empty mean nothing is taken over of that kind.
struct UnionCase {
  std::string name;
  Items earlier{};
  Items later{};
  // What the new record takes over of the earlier one.
  std::vector<std::string> files{};
  std::vector<std::string> dirs{};
  std::vector<std::string> values{};
  std::vector<std::string> links{};
  std::optional<std::string> programId{};
};

// gtest prints a row through this PrintTo, so a failure shows the row name rather than raw bytes.
void PrintTo(const UnionCase& row, std::ostream* out) {
  *out << row.name;
}

class RecordUnion : public testing::TestWithParam<UnionCase> {};

TEST_P(RecordUnion, TakesOverWhatOnlyTheEarlierInstallationRecords) {
  const UnionCase& row = GetParam();
  // The earlier items come first and the later ones second; the result holds what only the earlier
  // record lists.
  const engine::Carried carried = engine::EarlierOnly(RecordOf(row.earlier), RecordOf(row.later));
  EXPECT_EQ(carried.files, row.files);
  EXPECT_EQ(carried.dirs, row.dirs);
  EXPECT_EQ(Names(carried.values), row.values);
  EXPECT_EQ(carried.links, row.links);
  EXPECT_EQ(carried.programId, row.programId);
}

// kPfad and kAnsicht share root and title prefix but differ in key, so they count as distinct
// values.
const RecordedValue kPfad{"HKCU", "\\Software\\Firma\\Produkt", "Pfad"};
const RecordedValue kAnsicht{"HKCU", "\\Software\\Firma\\Produkt\\Alt", "Ansicht"};
constexpr const char* kDesktopLink = "C:\\Users\\Anna\\Desktop\\Produkt Hilfe.lnk";
constexpr const char* kMenuLink = "C:\\Startmenü\\Firma\\Produkt.lnk";

// Each row's name is also its test name through the lambda at the end. Files match regardless of
// case, even for non-ASCII letters. HKEY_CURRENT_USER equals HKCU, and key case, outer backslashes
// and title case are ignored, but another root makes a different value. Vendor key values carry
// over only when the version differs. With no company, both candidate keys carry over. A program
// id carries over only if the later record has none.
INSTANTIATE_TEST_SUITE_P(
    Update, RecordUnion,
    testing::Values(
        UnionCase{.name = "TheSameInstallationAgain",
                  .earlier = {.files = {In("a.exe")}, .values = {kPfad}, .links = {kMenuLink}},
                  .later = {.files = {In("a.exe")}, .values = {kPfad}, .links = {kMenuLink}}},
        UnionCase{.name = "AFileOnlyTheEarlierPlaced",
                  .earlier = {.files = {In("a.exe"), In("Hilfe\\alt.txt")}},
                  .later = {.version = "1.3", .files = {In("a.exe"), In("neu.txt")}},
                  .files = {In("Hilfe\\alt.txt")}},
        UnionCase{.name = "FilesAreComparedAsWindowsComparesNames",
                  .earlier = {.files = {In("LIESMICH.txt"), In("Übersicht.txt")}},
                  .later = {.files = {In("liesmich.TXT"), In("übersicht.txt")}}},
        // The uninstaller removes no file outside the installation folder.
        UnionCase{.name = "AFileOutsideTheInstallationFolder",
                  .earlier = {.files = {"C:\\Windows\\alt.dll", "C:\\Programme\\Firma\\x.txt"}}},
        UnionCase{.name = "AnExtraFolderOnlyTheEarlierMade",
                  .earlier = {.dirs = {In("Alt"), In("Daten")}},
                  .later = {.dirs = {In("Daten")}},
                  .dirs = {In("Alt")}},
        UnionCase{.name = "AShortcutOnlyTheEarlierMade",
                  .earlier = {.links = {kMenuLink, kDesktopLink}},
                  .later = {.links = {kMenuLink}},
                  .links = {kDesktopLink}},
        UnionCase{.name = "AValueOnlyTheEarlierWrote",
                  .earlier = {.values = {kPfad, kAnsicht}},
                  .later = {.values = {kPfad}},
                  .values = {"HKCU \\Software\\Firma\\Produkt\\Alt Ansicht"}},
        UnionCase{
            .name = "AValueNamedOtherwiseButTheSame",
            .earlier = {.values = {{"HKEY_CURRENT_USER", "Software\\FIRMA\\Produkt\\", "pfad"}}},
            .later = {.values = {kPfad}}},
        UnionCase{.name = "AValueOfAnotherRoot",
                  .earlier = {.values = {{"HKLM", "\\Software\\Firma\\Produkt", "Pfad"}}},
                  .later = {.values = {kPfad}},
                  .values = {"HKLM \\Software\\Firma\\Produkt Pfad"}},
        UnionCase{.name = "TheEarlierVersionsVendorKey",
                  .earlier = {.standardReg = true},
                  .later = {.version = "1.3", .standardReg = true},
                  .values = {"HKLM \\Software\\Firma\\Produkt\\1.2 Company",
                             "HKLM \\Software\\Firma\\Produkt\\1.2 Name"}},
        UnionCase{.name = "TheSameVersionsVendorKey",
                  .earlier = {.standardReg = true},
                  .later = {.standardReg = true}},
        // Left blank or missing in Setup.inf: either key may be the one.
        UnionCase{.name = "AVendorKeyWithoutCompany",
                  .earlier = {.company = "", .standardReg = true},
                  .later = {.version = "1.3", .company = "", .standardReg = true},
                  .values = {"HKLM \\Software\\<unknown company>\\Produkt\\1.2 Company",
                             "HKLM \\Software\\<unknown company>\\Produkt\\1.2 Name",
                             "HKLM \\Software\\1\\Produkt\\1.2 Company",
                             "HKLM \\Software\\1\\Produkt\\1.2 Name"}},
        UnionCase{.name = "AWebUpdateEntryTheLaterMakesNone",
                  .earlier = {.programId = "PRD-12"},
                  .programId = "PRD-12"},
        UnionCase{.name = "AWebUpdateEntryTheLaterUpdates",
                  .earlier = {.programId = "PRD-12"},
                  .later = {.programId = "PRD-13"}}),
    [](const testing::TestParamInfo<UnionCase>& info) { return info.param.name; });

// The items go into the sections Uninstall.inf lists their kinds in, counted
// there: also into sections the new run wrote none of, in their place.
TEST(RecordUnion, ItemsGoIntoTheirSectionsNumberedOnFromTheCounts) {
  records::UninstallRecord later;
  later.mainDir = kMain;
  // One folder is already counted and listed, so the carried folder must become Dir2 and DirCount
  // 2.
  later.dirCount = 1;
  later.dirs = {{1, In("Daten")}};
  later.programPath = "C:\\Startmenü\\(kein)";
  // One item of each kind is carried while the later record has none of files, values, links or
  // program id. WithCarried must therefore create those sections in the positions the record
  // format gives them.
  engine::Carried carried;
  carried.files = {In("alt.txt")};
  carried.dirs = {In("Alt")};
  carried.values = {kAnsicht};
  carried.links = {kDesktopLink};
  carried.programId = "PRD-12";
  // The header fields are empty because the later record sets only mainDir and programPath. The
  // program id flag reads 1 because a program id is carried, and the carried file also appears
  // under ExtraFiles, as RecordLines writes it.
  EXPECT_EQ(records::UninstallRecordText(engine::WithCarried(later, carried)),
            Text({
                ";Manuelle Deinstallation:",
                ";Ziehen Sie diese Datei auf \"Inst_1_remove.exe\" im Windows-Ordner.",
                ";",
                "[Settings]",
                "Signature=\"#$Meravlunx_Tessarwolden$#\"",
                "AppName=\"\"",
                "Company=\"\"",
                "Version=\"\"",
                "StandardReg=0",
                "Marrowlink=1",
                "[Directories]",
                std::string("MainDir=") + kMain,
                "[Files]",
                "FileCount=1",
                "File1=" + In("alt.txt"),
                "[ExtraFiles]",
                "ExtraCount=1",
                "ExFile1=" + In("alt.txt"),
                "[ExtraDir]",
                "DirCount=2",
                "Dir1=" + In("Daten"),
                "Dir2=" + In("Alt"),
                "[Registry]",
                "RegCount=1",
                "[Reg1]",
                "Root=HKCU",
                "Key=\\Software\\Firma\\Produkt\\Alt",
                "Title=Ansicht",
                "[Marrowlink]",
                "ProgramID=PRD-12",
                "[Links]",
                "LinkCount=1",
                "[Link1]",
                "Path=\"" + std::string(kDesktopLink) + "\"",
                "[ProgramPath]",
                "Path=\"C:\\Startmenü\\(kein)\"",
            }));

  // A registry region that failed at its second entry of three counts three
  // entries and lists one: the values taken over come after the count.
  std::vector<std::string> failed = RecordLines({.files = {In("a.exe")}, .values = {kPfad}});
  // Raising the count to 3 while keeping the single [Reg1] section produces the record of a
  // registry region that stopped after its first entry.
  for (std::string& line : failed) {
    if (line == "RegCount=1")
      line = "RegCount=3";
  }
  engine::Carried more;
  more.files = {In("b.txt")};
  more.values = {kAnsicht};
  const std::string mergedText = records::UninstallRecordText(
      engine::WithCarried(records::ParseUninstallRecordText(Text(failed)), more));
  // New values are numbered on from the stated count, not from the sections present: 3 + 1 gives
  // RegCount=4 and the section [Reg4], not [Reg2].
  EXPECT_NE(mergedText.find("RegCount=4\r\n[Reg1]\r\n"), std::string::npos);
  EXPECT_NE(mergedText.find("[Reg4]\r\nRoot=HKCU\r\n"), std::string::npos);
  // Reparsing shows that the parser reads Reg1 and Reg4 and passes over the numbers that have no
  // section.
  const records::InstalledItems merged =
      records::ItemsOf(records::ParseUninstallRecordText(mergedText), {});
  // Carried files are appended after the files the record already lists.
  EXPECT_EQ(merged.files, (std::vector<std::string>{In("a.exe"), In("b.txt")}));
  EXPECT_EQ(Names(merged.values),
            (std::vector<std::string>{"HKCU \\Software\\Firma\\Produkt Pfad",
                                      "HKCU \\Software\\Firma\\Produkt\\Alt Ansicht"}));
}

struct FoundCase {
  std::string name;
  // The run's copy of Uninstall.inf in the Windows directory; none when empty.
  std::vector<std::string> copy{};
  // Values of the product's uninstall entry.
  std::vector<std::pair<std::string, std::string>> entry{};
  // Where the installation is found; nullopt when it is not.
  std::optional<std::string> dir{};
  // The expected DisplayVersion or record version; empty when the entry gives none.
  std::string version{};
  // Whether the result carries the parsed record; among these rows, only the run's copy provides
  // one.
  bool recorded = false;
};

void PrintTo(const FoundCase& row, std::ostream* out) {
  *out << row.name;
}

class Detection : public testing::TestWithParam<FoundCase> {};

TEST_P(Detection, FindsTheInstallationByTheRunsCopyOrItsUninstallEntryOnly) {
  const FoundCase& row = GetParam();
  // A fresh simulation for each row, so no file or registry value leaks between rows.
  platform::sim::SimPlatform sim;
  // A record in the folder alone tells nothing: any user may have put it there.
  sim.PutFile(In("Uninstall.inf"), "");
  if (!row.copy.empty()) {
    std::string text;
    for (const std::string& line : row.copy)
      text += line + "\r\n";
    // The copy is stored through Utf8ToAnsi, so the detector must read it in that code page; the
    // record's program path contains a non-ASCII character.
    sim.PutFile("C:\\Windows\\Inst_Produkt_remove.inf", sim.platform().system.Utf8ToAnsi(text));
  }
  for (const auto& [name, value] : row.entry)
    sim.PutRegString(RegRoot::LocalMachine, kEntry, name, value);

  const auto found = engine::FindEarlierInstallation(sim.platform(), "Produkt");
  // ASSERT so that found is never dereferenced when no installation was detected.
  ASSERT_EQ(found.has_value(), row.dir.has_value());
  if (!found)
    return;
  EXPECT_EQ(found->dir, *row.dir);
  EXPECT_EQ(found->version, row.version);
  EXPECT_EQ(found->record.has_value(), row.recorded);
}

// Returns a valid one-file record with every line that starts with `start` replaced by `line`, to
// spoil exactly one field.
std::vector<std::string> CopyWith(const std::string& start, const std::string& line) {
  std::vector<std::string> lines = RecordLines({.files = {In("a.exe")}});
  for (std::string& each : lines) {
    if (each.starts_with(start))
      each = line;
  }
  return lines;
}

// A valid copy wins over the entry even when the entry names another folder and version. Without a
// copy, InstallLocation and DisplayVersion are used. An UninstallString alone yields the folder of
// its quoted Uninstall.inf path and no version. A copy with another signature or AppName, or with
// a relative MainDir, is rejected, as is a relative InstallLocation. None of these rejecting rows
// has an entry to fall back on.
INSTANTIATE_TEST_SUITE_P(
    Update, Detection,
    testing::Values(
        FoundCase{.name = "TheRunsCopy",
                  .copy = RecordLines({.files = {In("a.exe")}}),
                  .entry = {{"InstallLocation", "C:\\Anderswo"}, {"DisplayVersion", "9.9"}},
                  .dir = kMain,
                  .version = "1.2",
                  .recorded = true},
        FoundCase{.name = "TheUninstallEntryOfAnOlderSetup",
                  .entry = {{"InstallLocation", "C:\\Alt\\Produkt"}, {"DisplayVersion", "1.0"}},
                  .dir = "C:\\Alt\\Produkt",
                  .version = "1.0"},
        FoundCase{.name = "TheUninstallStringAlone",
                  .entry = {{"UninstallString",
                             "\"C:\\Windows\\Inst_Produkt_remove.exe\" \"C:\\Alt\\Produkt\\"
                             "Uninstall.inf\""}},
                  .dir = "C:\\Alt\\Produkt"},
        FoundCase{.name = "ACopyWithoutTheSignature",
                  .copy = CopyWith("Signature=", "Signature=\"gefälscht\"")},
        FoundCase{.name = "ACopyOfAnotherProduct",
                  .copy = CopyWith("AppName=", "AppName=\"Anders\"")},
        FoundCase{.name = "ACopyWithARelativeFolder",
                  .copy = CopyWith("MainDir=", "MainDir=Produkt")},
        FoundCase{.name = "AnEntryWithARelativeFolder", .entry = {{"InstallLocation", "Produkt"}}},
        FoundCase{.name = "NeitherCopyNorEntry"}),
    [](const testing::TestParamInfo<FoundCase>& info) { return info.param.name; });

}  // namespace
