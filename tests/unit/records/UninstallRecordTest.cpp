/*
 * Tests reading and writing the uninstall record, an INI-like text in the ANSI code page with CRLF
 * line ends. ExampleRecord builds the documented example in memory, and it must convert to and
 * from the example lines byte for byte. ItemsOf turns a record into the installed items the
 * uninstaller handles. RunShapes checks how records of unusual runs are written, and Tolerance how
 * damaged or hand-written files are read without inventing entries. The last tests cover refusal
 * by identity and paths the code page cannot hold.
 */
#include "records/UninstallRecord.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/sim/SimPlatform.h"
#include "tests/support/ExampleUninstallInf.h"

namespace {

using records::InstalledItems;
using records::UninstallRecord;

// Ends every line, the last included, with CRLF, the line end the record uses.
std::string Text(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += line + "\r\n";
  return text;
}

constexpr const char* kMain = "C:\\Programme\\Firma\\Produkt 2.1";
constexpr const char* kMenu = "C:\\WINDOWS\\Startmenü\\Programme\\Firma\\Produkt";

// Builds a path inside the example's main folder.
std::string In(const std::string& relative) {
  return std::string(kMain) + "\\" + relative;
}

// The documented example run: Produkt 2.1 by Firma with two files, one
// extra folder, one registry value, one shortcut and the uninstall shortcut.
UninstallRecord ExampleRecord() {
  // Counts are kept beside the lists because a run may write a count larger than the entries it
  // wrote. The reader visits entries by count, starting from 1.
  UninstallRecord record;
  record.copiesName = "Produkt";
  record.appName = "Produkt";
  record.company = "Firma";
  record.version = "2.1";
  record.standardReg = true;
  record.mainDir = kMain;
  record.fileCount = 2;
  record.files = {{1, In("produkt.exe")}, {2, In("liesmich.txt")}};
  record.extraCount = 2;
  // The extra files repeat the files, yet ItemsOf names each path only once.
  record.extraFiles = record.files;
  record.dirCount = 1;
  record.dirs = {{1, In("Daten")}};
  record.regCount = 1;
  // A value is root, key and title, and the key keeps its leading backslash.
  record.values = {{1, {"HKCU", "\\Software\\Firma\\Produkt", "Pfad"}}};
  record.linkCount = 2;
  record.links = {{1, std::string(kMenu) + "\\Produkt.lnk"},
                  {2, std::string(kMenu) + "\\Produkt 2.1 deinstallieren.lnk"}};
  record.programPath = kMenu;
  return record;
}

class UninstallRecordFile : public testing::Test {
 protected:
  platform::System& System() { return sim_.platform().system; }

  platform::sim::SimPlatform sim_;
};

TEST_F(UninstallRecordFile, TheDocumentedExampleReadsAndWritesByteForByte) {
  const std::string bytes = System().Utf8ToAnsi(Text(testing_support::ExampleUninstallLines()));
  // The bytes must be in the ANSI code page: no UTF-8 byte-order mark, and the ü of Startmenü
  // written as a single byte.
  ASSERT_EQ(bytes.find("\xEF\xBB\xBF"), std::string::npos) << "no byte-order mark";
  ASSERT_NE(bytes.find("Startmen\xFC"), std::string::npos) << "the ANSI code page, not UTF-8";

  EXPECT_EQ(records::ReadUninstallRecord(bytes, System()), ExampleRecord());
  EXPECT_EQ(records::WriteUninstallRecord(ExampleRecord(), System()), bytes);
}

TEST_F(UninstallRecordFile, TheExampleNamesWhatTheRunInstalledEachPathOnce) {
  // The second argument lists folders the run created, and ItemsOf returns it as createdFolders.
  const InstalledItems items = records::ItemsOf(ExampleRecord(), {In("Daten")});
  EXPECT_EQ(items.files, (std::vector<std::string>{In("produkt.exe"), In("liesmich.txt")}));
  EXPECT_EQ(items.extraDirs, (std::vector<std::string>{In("Daten")}));
  ASSERT_EQ(items.values.size(), 1u);
  EXPECT_EQ(items.values[0].key, "\\Software\\Firma\\Produkt");
  EXPECT_EQ(items.links.size(), 2u);
  EXPECT_EQ(items.programPath, kMenu);
  EXPECT_EQ(items.createdFolders, (std::vector<std::string>{In("Daten")}));
  // The title joins the app name and the version with a blank.
  EXPECT_EQ(items.ProductTitle(), "Produkt 2.1");
  EXPECT_EQ(items.NameOfCopies(), "Produkt");
  // A real record passes the identity check.
  EXPECT_FALSE(records::RefuseIdentity(items));
}

// Records as runs that end unusually write them: each is written as the run
// writes it and read back unchanged.
struct RunCase {
  std::string name;
  UninstallRecord record;
  // Lines the file holds, in this order.
  std::vector<std::string> lines{};
  // Lines the file lacks.
  std::vector<std::string> absent{};
  // Whether the reader gives the record back: it visits the items a count
  // counts, from 1.
  bool readsBack = true;
};

void PrintTo(const RunCase& row, std::ostream* out) {
  *out << row.name;
}

// Applies one change to the example, so each case differs from it only where the lambda says.
UninstallRecord Changed(void (*change)(UninstallRecord&)) {
  UninstallRecord record = ExampleRecord();
  change(record);
  return record;
}

class RunShapes : public UninstallRecordFile, public testing::WithParamInterface<RunCase> {};

TEST_P(RunShapes, AreWrittenAsTheRunWritesThemAndReadBack) {
  const RunCase& row = GetParam();
  // The lines are searched before conversion to the code page, so literals such as Startmenü match
  // as written.
  const std::string text = records::UninstallRecordText(row.record);
  size_t at = 0;
  for (const std::string& line : row.lines) {
    // Each line must stand whole between CRLFs. Starting the next search one past this match keeps
    // the order strict and still lets the next line begin with this line's closing CRLF.
    const size_t found = text.find("\r\n" + line + "\r\n", at);
    ASSERT_NE(found, std::string::npos) << line << " (in order)";
    at = found + 1;
  }
  for (const std::string& line : row.absent)
    EXPECT_EQ(text.find("\r\n" + line + "\r\n"), std::string::npos) << line;
  // The round trip goes through the code-page bytes, as a file on disk would.
  const UninstallRecord read =
      records::ReadUninstallRecord(records::WriteUninstallRecord(row.record, System()), System());
  EXPECT_EQ(read == row.record, row.readsBack);
}

INSTANTIATE_TEST_SUITE_P(
    Record, RunShapes,
    testing::Values(
        RunCase{.name = "NoAppName",
                .record = Changed([](UninstallRecord& r) {
                  // The comment line names the copies by copiesName, so it shows Inst_1_remove.exe
                  // while AppName is empty quotes.
                  r.copiesName = "1";
                  r.appName = "";
                }),
                .lines = {";Ziehen Sie diese Datei auf \"Inst_1_remove.exe\" im Windows-Ordner.",
                          "AppName=\"\""}},
        RunCase{.name = "RegistryRegionFailedAtItsFirstEntryOfThree",
                .record = Changed([](UninstallRecord& r) {
                  // Three values are counted but only one was written. RegCount=3 stays, only
                  // [Reg1] appears, and the links region is still written after it.
                  r.regCount = 3;
                  r.linkCount = 3;
                  r.links.push_back({3, std::string(kMenu) + "\\Hilfe.lnk"});
                }),
                .lines = {"RegCount=3", "[Reg1]", "Title=Pfad", "[Links]", "LinkCount=3"},
                .absent = {"[Reg2]"}},
        RunCase{.name = "NoRegistryEntries",
                .record = Changed([](UninstallRecord& r) {
                  // Without values the whole registry region is left out, not written with a zero
                  // count.
                  r.regCount = 0;
                  r.values.clear();
                }),
                .absent = {"[Registry]", "RegCount=0"}},
        RunCase{.name = "NoFoldersAndNoFiles",
                .record = Changed([](UninstallRecord& r) {
                  // [Files] and [ExtraDir] are still written with zero counts, while [ExtraFiles]
                  // is left out.
                  r.dirCount = 0;
                  r.dirs.clear();
                  r.fileCount = 0;
                  r.files.clear();
                  r.extraCount = 0;
                  r.extraFiles.clear();
                }),
                .lines = {"[Files]", "FileCount=0", "[ExtraDir]", "DirCount=0", "[Registry]"},
                .absent = {"[ExtraFiles]", "ExtraCount=0"}},
        RunCase{.name = "AShortcutSkippedForWantOfAProgramFolder",
                .record = Changed([](UninstallRecord& r) {
                  // A link without a path still gets its [Link1] header, and ProgramPath keeps the
                  // folder given.
                  r.links = {{1, std::nullopt}};
                  r.linkCount = 1;
                  r.programPath = "C:\\WINDOWS\\Startmenü\\Programme\\(kein)";
                }),
                .lines = {"LinkCount=1", "[Link1]", "[ProgramPath]",
                          "Path=\"C:\\WINDOWS\\Startmenü\\Programme\\(kein)\""}},
        RunCase{
            .name = "AWebUpdateEntry",
            .record = Changed([](UninstallRecord& r) {
              // Marrowlink=1 comes before the registry value's Title line, and the [Marrowlink]
              // section with the ID comes before [Links].
              r.marrowlink = true;
              r.programId = "PRD-21";
            }),
            .lines = {"Marrowlink=1", "Title=Pfad", "[Marrowlink]", "ProgramID=PRD-21", "[Links]"}},
        RunCase{.name = "OnlyTheUninstallShortcutOfANegativeLinkCount",
                .record = Changed([](UninstallRecord& r) {
                  // The uninstall shortcut is numbered 0 with a zero count. [Link0] is written
                  // without a [Links] header, and the reader, which counts from 1, drops it, so
                  // the record does not read back.
                  r.linkCount = 0;
                  r.links = {{0, std::string(kMenu) + "\\Produkt 2.1 deinstallieren.lnk"}};
                }),
                .lines = {"[Link0]"},
                .absent = {"[Links]"},
                .readsBack = false}),
    [](const testing::TestParamInfo<RunCase>& info) { return info.param.name; });

// Files damaged, cut short or written by hand: what is missing is left out,
// nothing is made up.
struct ToleranceCase {
  std::string name;
  // The record's lines without line ends, which Text adds. The lists after it are the items
  // ItemsOf must give, in order, and are empty by default.
  std::vector<std::string> lines;
  std::vector<std::string> files{};
  std::vector<std::string> dirs{};
  std::vector<std::string> values{};
  std::vector<std::string> links{};
};

void PrintTo(const ToleranceCase& row, std::ostream* out) {
  *out << row.name;
}

// Flattens each value to "root key title", so a missing part shows as an empty field, as the two
// blanks in "HKCU  C" show.
std::vector<std::string> Names(const std::vector<records::RecordedValue>& values) {
  std::vector<std::string> names;
  for (const records::RecordedValue& value : values)
    names.push_back(value.root + " " + value.key + " " + value.title);
  return names;
}

class Tolerance : public UninstallRecordFile, public testing::WithParamInterface<ToleranceCase> {};

TEST_P(Tolerance, ReadsWhatThereIsAndNoMore) {
  const ToleranceCase& row = GetParam();
  // Reads through the code-page bytes and passes no created folders.
  const InstalledItems items = records::ItemsOf(
      records::ReadUninstallRecord(System().Utf8ToAnsi(Text(row.lines)), System()), {});
  EXPECT_EQ(items.files, row.files);
  EXPECT_EQ(items.extraDirs, row.dirs);
  EXPECT_EQ(Names(items.values), row.values);
  EXPECT_EQ(items.links, row.links);
}

// Counts bound what is read. FileCount=5 with File1 and File3 yields both, and a huge count does
// not reach File9 of a four-line file. Counts that are not numbers, negative or missing yield
// nothing. Extra files equal to a file in another case are dropped. Empty entries and sections
// without Path or Title are skipped, a missing Root reads as HKLM, and a missing Key stays empty.
// Sections and keys match in any case and order, with blanks around values trimmed.
INSTANTIATE_TEST_SUITE_P(
    Record, Tolerance,
    testing::Values(
        ToleranceCase{.name = "Empty", .lines = {}},
        ToleranceCase{.name = "CountsLargerThanTheLinesPresent",
                      .lines = {"[Files]", "FileCount=5", "File1=C:\\A\\a.txt",
                                "File3=C:\\A\\c.txt", "[ExtraDir]", "DirCount=9", "Dir2=C:\\A\\D"},
                      .files = {"C:\\A\\a.txt", "C:\\A\\c.txt"},
                      .dirs = {"C:\\A\\D"}},
        ToleranceCase{.name = "AHugeCountEndsAtTheLinesTheFileHas",
                      .lines = {"[Files]", "FileCount=2147483647", "File1=C:\\A\\a.txt",
                                "File9=C:\\A\\i.txt"},
                      .files = {"C:\\A\\a.txt"}},
        ToleranceCase{.name = "CountsThatAreNoNumbersOrNegative",
                      .lines = {"[Files]", "FileCount=zwei", "File1=C:\\A\\a.txt", "[ExtraDir]",
                                "DirCount=-1", "Dir1=C:\\A\\D"}},
        ToleranceCase{
            .name = "CountsMissing",
            .lines = {"[Files]", "File1=C:\\A\\a.txt", "[Links]", "[Link1]", "Path=\"C:\\A.lnk\""}},
        ToleranceCase{
            .name = "ExtraFilesRepeatFilesInAnyCase",
            .lines = {"[Files]", "FileCount=1", "File1=C:\\A\\Übersicht.TXT", "[ExtraFiles]",
                      "ExtraCount=2", "ExFile1=C:\\a\\übersicht.txt", "ExFile2=C:\\A\\b.txt"},
            .files = {"C:\\A\\Übersicht.TXT", "C:\\A\\b.txt"}},
        ToleranceCase{
            .name = "EmptyEntriesNameNothing",
            .lines = {"[Files]", "FileCount=2", "File1=", "File2=C:\\A\\b.txt", "[ExtraDir]",
                      "DirCount=1", "Dir1=", "[Links]", "LinkCount=1", "[Link1]", "Path=\"\""},
            .files = {"C:\\A\\b.txt"}},
        ToleranceCase{.name = "RegistrySectionsCutShort",
                      .lines = {"[Registry]", "RegCount=4", "[Reg1]", "Key=\\Software\\A",
                                "Title=B", "[Reg2]", "Root=HKCU", "[Reg3]", "Root=HKCU", "Title=C"},
                      .values = {"HKLM \\Software\\A B", "HKCU  C"}},
        ToleranceCase{
            .name = "ALinkSectionWithoutPath",
            .lines = {"[Links]", "LinkCount=3", "[Link1]", "[Link2]", "Path=\"C:\\B.lnk\""},
            .links = {"C:\\B.lnk"}},
        ToleranceCase{.name = "SectionsAndKeysInAnyCaseAndOrder",
                      .lines = {"[extradir]", "dir1=C:\\A\\D", "dircount=1", "[FILES]",
                                "file1 = C:\\A\\a.txt ", "FILECOUNT=1"},
                      .files = {"C:\\A\\a.txt"},
                      .dirs = {"C:\\A\\D"}}),
    [](const testing::TestParamInfo<ToleranceCase>& info) { return info.param.name; });

TEST_F(UninstallRecordFile, AFileThatIsNoRecordIsRefusedByItsIdentity) {
  const std::string example = Text(testing_support::ExampleUninstallLines());
  // An empty text has no identity marker and must be refused.
  EXPECT_TRUE(records::RefuseIdentity(records::ItemsOf(records::ParseUninstallRecordText(""), {})));
  // Changing the identity marker, or giving an app name that is not a plain name, makes an
  // otherwise complete record refused.
  for (const auto& [from, to] : {std::pair{"#$Meravlunx_Tessarwolden$#", "anders"},
                                 std::pair{"AppName=\"Produkt\"", "AppName=\"..\\Produkt\""}}) {
    std::string text = example;
    text.replace(text.find(from), std::string(from).size(), to);
    EXPECT_TRUE(
        records::RefuseIdentity(records::ItemsOf(records::ParseUninstallRecordText(text), {})))
        << to;
  }
}

TEST_F(UninstallRecordFile, APathOutsideTheAnsiCodePageCannotBeRecorded) {
  // Größe converts to the simulated ANSI code page, so the path can be recorded and is not
  // refused.
  EXPECT_FALSE(
      records::RefuseUnrecordable(System(), "Das Zielverzeichnis", "C:\\Programme\\Größe"));
  // Ω does not convert, and the refusal text begins with the given description followed by the
  // quoted path.
  const auto refused = records::RefuseUnrecordable(System(), "Das Zielverzeichnis", "C:\\Ω");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->find("Das Zielverzeichnis \"C:\\Ω\""), 0u);
}

}  // namespace
