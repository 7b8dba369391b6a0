/*
 * Runs whole installations end to end through RunFixture on a simulated platform. Each test writes
 * a Setup.inf, places a payload fixture, calls StartUp with a target and then Run, which returns
 * how the run ended or throws. The checks cover files placed in the target and the Windows
 * directory, the uninstall records and their copies, and the events sent to the view. They also
 * check that faults, cancels and injected exceptions undo what was placed while the user's files
 * and the payload stay as they were. Several tests loop over cases and call SetupInf, Payload and
 * StartUp again for each pass.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "core/Convert.h"
#include "engine/Directories.h"
#include "tests/support/ExampleUninstallInf.h"
#include "tests/unit/engine/RunFixture.h"
#include "tools/builder/Description.h"
#include "tools/builder/SetupBuilder.h"

namespace engine_test {
namespace {

// One extra folder \Daten below the target, one HKCU value holding the chosen target and one
// shortcut to produkt.exe. StandardReg and CreateUninstallShortcut both lead to an uninstaller
// copy in the Windows directory.
constexpr const char* kExampleInf =
    "[Settings]\r\nAppName=Produkt\r\nVersion=2.1\r\nCompany=Firma\r\nStandardReg=1\r\n"
    "CreateUninstallShortcut=1\r\nMarrowlink=0\r\n"
    "[Directories]\r\nFolderCount=1\r\nFolder1=\\Daten\r\n"
    "[Registry]\r\nRegCount=1\r\n[Reg1]\r\nRoot=HKCU\r\nKey=\\Software\\Firma\\Produkt\r\n"
    "Title=Pfad\r\nValue=%selected%\r\n"
    "[Links]\r\nLinkCount=1\r\n[Link1]\r\nTitle=Produkt\r\nFile=%selected%\\produkt.exe\r\n";
constexpr const char* kExampleTarget = "C:\\Programme\\Firma\\Produkt 2.1";

// Gives several tests the same expected Uninstall.inf bytes, built from the shared support lines
// through AnsiLines.
class PayloadRun : public RunFixture {
 protected:
  // Uninstall.inf of the documented example.
  std::string ExampleUninstallInf() { return AnsiLines(testing_support::ExampleUninstallLines()); }
};

TEST_F(PayloadRun, DocumentedExampleInstallsItsFilesAndWritesUninstallInf) {
  SetupInf(kExampleInf);
  Payload("example.szp");
  StartUp(kExampleTarget);

  ASSERT_EQ(Run(), engine::RunEnd::Completed);
  EXPECT_EQ(Shown(), std::vector<std::string>{});
  EXPECT_EQ(Content("C:\\Programme\\Firma\\Produkt 2.1\\produkt.exe"), "MZ produkt");
  EXPECT_EQ(Content("C:\\Programme\\Firma\\Produkt 2.1\\liesmich.txt"), "Bitte lesen.\r\n");
  EXPECT_TRUE(sim.platform().files.DirectoryExists("C:\\Programme\\Firma\\Produkt 2.1\\Daten"));
  // The uninstaller copy is named Inst_, then AppName, then _remove.exe, in the Windows directory.
  EXPECT_EQ(Content("C:\\Windows\\Inst_Produkt_remove.exe"), "MZ uninstaller image");
  // Neither the extracted uninstaller name nor the temporary entry names 1 and 2 are left in the
  // target.
  for (const char* gone : {"\\in32i$$.ex_", "\\1", "\\2"})
    EXPECT_FALSE(Exists(std::string(kExampleTarget) + gone)) << gone;
  EXPECT_EQ(WorkFolders(), std::vector<std::string>{});
  // The payload in the setup folder stays byte for byte as it was.
  EXPECT_EQ(Content("C:\\Setup\\Setup.szp"), PayloadBytes("example.szp"));

  // Uninstall.inf matches the documented example exactly. UninstallExtra.inf below begins with a
  // UTF-8 byte order mark and lists eight folders: the three of the target path and \Daten, then
  // the four start menu folders leading to the shortcut.
  EXPECT_EQ(Content("C:\\Programme\\Firma\\Produkt 2.1\\Uninstall.inf"), ExampleUninstallInf());
  // The folders the run made, for the uninstaller, in the order made.
  EXPECT_EQ(Content("C:\\Programme\\Firma\\Produkt 2.1\\UninstallExtra.inf"),
            "\xEF\xBB\xBF[Created]\r\nFolderCount=8\r\nFolder1=C:\\Programme\r\n"
            "Folder2=C:\\Programme\\Firma\r\nFolder3=C:\\Programme\\Firma\\Produkt 2.1\r\n"
            "Folder4=C:\\Programme\\Firma\\Produkt 2.1\\Daten\r\n"
            "Folder5=C:\\WINDOWS\\Startmenü\r\nFolder6=C:\\WINDOWS\\Startmenü\\Programme\r\n"
            "Folder7=C:\\WINDOWS\\Startmenü\\Programme\\Firma\r\n"
            "Folder8=C:\\WINDOWS\\Startmenü\\Programme\\Firma\\Produkt\r\n");
  // Copies of both, byte for byte, where only administrators can write.
  EXPECT_EQ(Content("C:\\Windows\\Inst_Produkt_remove.inf"), ExampleUninstallInf());
  EXPECT_EQ(Content("C:\\Windows\\Inst_Produkt_remove_extra.inf"),
            Content("C:\\Programme\\Firma\\Produkt 2.1\\UninstallExtra.inf"));
  // 24 bytes placed: 1 KB begun.
  EXPECT_EQ(sim.RegDWord(platform::RegRoot::LocalMachine,
                         "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Produkt",
                         "EstimatedSize"),
            1u);

  // For each entry the details give its name as spelt in the archive, then the directory update,
  // the copy to the resolved path and the removal of the temporary name. The empty strings enclose
  // the creation of the \Daten tree.
  EXPECT_EQ(Matching("detail "),
            (std::vector<std::string>{
                "Datei \"%selected%\\produkt.exe\" wird extrahiert...",
                "Verzeichnisse aktualisieren...",
                "Datei \"C:\\Programme\\Firma\\Produkt 2.1\\produkt.exe\" wird kopiert...",
                "Datei \"1\" wird entfernt...",
                "Datei \"%SELECTED%\\liesmich.txt\" wird extrahiert...",
                "Verzeichnisse aktualisieren...",
                "Datei \"C:\\Programme\\Firma\\Produkt 2.1\\liesmich.txt\" wird kopiert...",
                "Datei \"2\" wird entfernt...",
                "",
                "Verzeichnisbaum \"\\Daten\" wird erstellt...",
                "",
            }));
  // Two files, so the position moves in two steps of 50.
  EXPECT_EQ(Matching("position "), (std::vector<std::string>{"50", "100"}));
  EXPECT_EQ(events.back(), "status Fertig.");
  EXPECT_FALSE(result.restartPage);
}

TEST_F(PayloadRun, TheExampleMadeByTheSetupBuilderInstallsAlikeWholeOrSplit) {
  namespace fs = std::filesystem;
  // The source files are written to the host folder behind C:\Quelle, so the builder reads real
  // files.
  const fs::path source = sim.HostPath("C:\\Quelle");
  fs::create_directories(source);
  std::ofstream(source / "produkt.exe", std::ios::binary) << "MZ produkt";
  std::ofstream(source / "liesmich.txt", std::ios::binary) << "Bitte lesen.\r\n";
  std::ofstream(source / "uninstall.bin", std::ios::binary) << "MZ uninstaller image";
  // The first pass builds one whole payload. The second adds Media=3, and StartUp must then report
  // a split payload.
  for (const char* split : {"", "Media=3\n"}) {
    SCOPED_TRACE(split);
    const builder::Description description = builder::ParseDescription(
        std::string("[Builder]\nUninstaller=uninstall.bin\n") + split +
            "[Files]\nprodukt.exe=%selected%\\produkt.exe\n"
            "liesmich.txt=%SELECTED%\\liesmich.txt\n"
            "[Settings]\nAppName=Produkt\nVersion=2.1\nCompany=Firma\nStandardReg=1\n"
            "CreateUninstallShortcut=1\nMarrowlink=0\n"
            "[UninstallInfo]\nDisplayName=Produkt 2.1\n"
            "[Directories]\nFolderCount=1\nFolder1=\\Daten\n"
            "[Registry]\nRegCount=1\n[Reg1]\nRoot=HKCU\nKey=\\Software\\Firma\\Produkt\n"
            "Title=Pfad\nValue=%selected%\n"
            "[Links]\nLinkCount=1\n[Link1]\nFolder=%InstStandard%\nTitle=Produkt\n"
            "File=%selected%\\produkt.exe\n",
        source);
    const fs::path setup = sim.HostPath("C:\\Setup");
    // Clearing the output first keeps the first pass's build out of the second.
    fs::remove_all(setup);
    builder::BuildOptions options;
    options.output = setup;
    builder::BuildSetupFolder(description, options);
    // All media in one folder: every part is found where the program is.
    for (const fs::directory_entry& medium : fs::directory_iterator(setup)) {
      if (!medium.is_directory())
        continue;
      // Each medium's files are moved up into C:\Setup, and the emptied subfolder is removed.
      for (const fs::directory_entry& file : fs::directory_iterator(medium.path()))
        fs::rename(file.path(), setup / file.path().filename());
      fs::remove(medium.path());
    }
    sim.PutFile("C:\\Setup\\SZUNPACK.DLL", "");
    StartUp(kExampleTarget);
    // *split is the first character of the Media line, so only the second pass expects
    // SplitPayload.
    ASSERT_EQ(state.SplitPayload, *split != '\0');

    ASSERT_EQ(Run(), engine::RunEnd::Completed);
    EXPECT_EQ(Content("C:\\Programme\\Firma\\Produkt 2.1\\produkt.exe"), "MZ produkt");
    EXPECT_EQ(Content("C:\\Programme\\Firma\\Produkt 2.1\\liesmich.txt"), "Bitte lesen.\r\n");
    EXPECT_EQ(Content("C:\\Windows\\Inst_Produkt_remove.exe"), "MZ uninstaller image");
    EXPECT_EQ(Content("C:\\Programme\\Firma\\Produkt 2.1\\Uninstall.inf"), ExampleUninstallInf());
    EXPECT_EQ(WorkFolders(), std::vector<std::string>{});
  }
}

TEST_F(PayloadRun, DestinationsResolveByPlaceholderOrDriveAndAreLoggedAsPlaced) {
  // Drive D is added as fixed so that the entry bound for D:\Außen can be placed there.
  sim.AddDrive('D', platform::DriveType::Fixed);
  SetupInf(
      "[Settings]\r\nAppName=Mix\r\nStandardReg=1\r\n[Directories]\r\nFolderCount=0\r\n"
      "[Registry]\r\nRegCount=0\r\n[Links]\r\nLinkCount=0\r\n");
  Payload("mixed.szp");
  StartUp("C:\\Ziel");

  ASSERT_EQ(Run(), engine::RunEnd::Completed);
  EXPECT_EQ(Content("C:\\Ziel\\bin\\tool.exe"), "MZ tool");
  EXPECT_EQ(Content("C:\\Daten\\Gemeinsam\\a.txt"), "a");
  // The ini file's content is stored in the system's ANSI encoding, compared here through
  // Utf8ToAnsi.
  EXPECT_EQ(Content("C:\\Windows\\Übersicht.ini"), sim.platform().system.Utf8ToAnsi("[Ü]\r\n"));
  EXPECT_EQ(Content("D:\\Außen\\b.txt"), "b");
  const std::string log = Content("C:\\Ziel\\Uninstall.inf");
  // The Files block lists all four placed paths in entry order, followed by ExtraCount=4.
  EXPECT_NE(
      log.find(AnsiLines({"[Files]", "FileCount=4", "File1=C:\\Ziel\\bin\\tool.exe",
                          "File2=C:\\Daten\\Gemeinsam\\a.txt", "File3=C:\\Windows\\Übersicht.ini",
                          "File4=D:\\Außen\\b.txt", "[ExtraFiles]", "ExtraCount=4"})),
      std::string::npos)
      << log;
  // With FolderCount=0 the ExtraDir block holds only DirCount=0 before ProgramPath.
  EXPECT_NE(log.find(AnsiLines({"[ExtraDir]", "DirCount=0", "[ProgramPath]"})), std::string::npos);
}

TEST_F(PayloadRun, FilesNamedLikeEntriesInTheTargetAreNeitherInstalledNorDeleted) {
  SetupInf(kExampleInf);
  Payload("example.szp");
  // The target already holds files under the temporary entry names 1 and 2, and both must keep
  // their content.
  sim.PutFile("C:\\Ziel\\1", "meine Datei");
  sim.PutFile("C:\\Ziel\\2", "noch eine");
  StartUp("C:\\Ziel");

  ASSERT_EQ(Run(), engine::RunEnd::Completed);
  EXPECT_EQ(Content("C:\\Ziel\\produkt.exe"), "MZ produkt");
  EXPECT_EQ(Content("C:\\Ziel\\liesmich.txt"), "Bitte lesen.\r\n");
  EXPECT_EQ(Content("C:\\Ziel\\1"), "meine Datei");
  EXPECT_EQ(Content("C:\\Ziel\\2"), "noch eine");
}

// Ordinary users may make folders in the Temp folder: one planted under the
// very name the run draws first is passed over, whatever it holds.
TEST_F(PayloadRun, AFolderPlantedUnderTheWorkFoldersNameIsNeitherUsedNorTouched) {
  SetupInf(kExampleInf);
  Payload("example.szp");
  // This is the name the run draws first in this fixture. Its list file points to C:\Fremd and its
  // Setup.szp is another payload; neither may be used.
  const std::string stale = "C:\\Windows\\Temp\\tewol_inst-0000000000000001\\";
  sim.PutFile(stale + "(listfile)", "[Listfile]\r\nFileCount=1\r\n1=C:\\Fremd\\x.txt\r\n");
  sim.PutFile(stale + "Setup.szp", PayloadBytes("mixed.szp"));
  sim.PutFile(stale + "1", "alt");
  StartUp("C:\\Ziel");

  ASSERT_EQ(Run(), engine::RunEnd::Completed);
  EXPECT_EQ(Content("C:\\Ziel\\produkt.exe"), "MZ produkt");
  EXPECT_FALSE(Exists("C:\\Fremd"));
  EXPECT_EQ(Content(stale + "1"), "alt");
  EXPECT_EQ(Content(stale + "Setup.szp"), PayloadBytes("mixed.szp"));
  // Only the folder that was there before remains, since the run used a later name.
  EXPECT_EQ(WorkFolders(), std::vector<std::string>{"tewol_inst-0000000000000001"})
      << "this run's own folder is removed";
}

// Something that lies where an entry is to be extracted is never taken for
// the entry: the run ends in an error and leaves it where it is.
TEST_F(PayloadRun, AFileInTheWayOfAnEntryIsAFaultNeverTheEntry) {
  SetupInf(kExampleInf);
  Payload("example.szp");
  StartUp("C:\\Ziel");
  const std::string planted = "C:\\Windows\\Temp\\tewol_inst-0000000000000001\\1";
  // Before the first extraction, the hook puts a file in the work folder where entry 1 would be
  // extracted.
  view.onEvent = [&](const std::string& event) {
    if (event.ends_with("wird extrahiert...") && !Exists(planted))
      sim.PutFile(planted, "untergeschoben");
  };
  try {
    Run();
    ADD_FAILURE() << "the run did not fail";
  } catch (const engine::EInstallError& error) {
    EXPECT_EQ(error.what(), "Im Arbeitsordner liegt schon \"" + planted +
                                "\", bevor Setup es entpackt hat. Setup verwendet nichts, was "
                                "es nicht selbst entpackt hat");
  }
  // The run is undone, so the target is gone, but the file found in the work folder is not
  // deleted.
  EXPECT_FALSE(Exists("C:\\Ziel"));
  EXPECT_EQ(Content(planted), "untergeschoben");
}

TEST_F(PayloadRun, CancelConfirmedDuringTheRunExtractsNothingMoreAndUndoesWhatWasPlaced) {
  SetupInf(kExampleInf);
  Payload("example.szp");
  StartUp("C:\\Ziel");
  size_t loadsAtCancel = 0;
  // The hook stops the run on the first event about the second entry, liesmich.txt, and counts the
  // libraries loaded by then.
  view.onEvent = [&](const std::string& event) {
    if (!stop.stop_requested() && event.find("liesmich") != std::string::npos) {
      stop.request_stop();  // the cancel question answered Yes
      loadsAtCancel = sim.LoadedLibraries().size();
    }
  };

  EXPECT_EQ(Run(), engine::RunEnd::Stopped);
  ASSERT_GT(loadsAtCancel, 0u);
  // No library is loaded after the stop, so extraction went no further.
  EXPECT_EQ(sim.LoadedLibraries().size(), loadsAtCancel);
  EXPECT_FALSE(Exists("C:\\Ziel")) << "the file placed before the cancel and its folder go";
  EXPECT_FALSE(Exists("C:\\Ziel\\liesmich.txt"));
  EXPECT_FALSE(Exists("C:\\Ziel\\in32i$$.ex_"));
  EXPECT_FALSE(Exists("C:\\Windows\\Inst_Produkt_remove.exe"));
  EXPECT_EQ(WorkFolders(), std::vector<std::string>{});
  EXPECT_FALSE(Exists("C:\\Ziel\\Uninstall.inf"));
}

TEST_F(PayloadRun, AnUndoneRunTakesItsCopiesOfTheRecordsAndPutsBackThoseOfTheRunBefore) {
  SetupInf(kExampleInf);
  Payload("example.szp");
  // A copy left by an earlier installation must be back after the failed run.
  sim.PutFile("C:\\Windows\\Inst_Produkt_remove.inf", "die Installation davor");
  StartUp("C:\\Ziel");
  // Everything is saved when the run fails on its very last step.
  view.onEvent = [](const std::string& event) {
    if (event == "status Fertig.")
      throw std::runtime_error("eingeschleuster Fehler");
  };

  // The exception thrown at the last status event escapes Run, yet everything is undone: the old
  // copy is restored, and the new extra copy and the target are removed.
  EXPECT_THROW(Run(), std::runtime_error);
  EXPECT_TRUE(left.empty());
  EXPECT_EQ(Content("C:\\Windows\\Inst_Produkt_remove.inf"), "die Installation davor");
  EXPECT_FALSE(Exists("C:\\Windows\\Inst_Produkt_remove_extra.inf"));
  EXPECT_FALSE(Exists("C:\\Ziel"));
}

// The start-up refuses such a name; a Setup.inf changed after it still
// places nothing outside the Windows directory.
TEST_F(PayloadRun, AnAppNameThatLeadsOutOfTheWindowsDirectoryPlacesNothingThere) {
  // Names with .., with either slash, or with a drive prefix.
  for (const char* appName : {"x\\..\\..\\Außen", "x/../../Außen", "..", "C:Außen"}) {
    SCOPED_TRACE(appName);
    const std::string rest =
        "\r\nStandardReg=1\r\nCreateUninstallShortcut=1\r\n[Links]\r\nLinkCount=0\r\n";
    SetupInf("[Settings]\r\nAppName=Produkt" + rest);
    Payload("example.szp");
    // StartUp sees a harmless name; Setup.inf is then rewritten with the bad one, so only the run
    // itself can refuse it.
    StartUp("C:\\Ziel");
    SetupInf(std::string("[Settings]\r\nAppName=") + appName + rest);

    ASSERT_EQ(Run(), engine::RunEnd::Completed);
    EXPECT_TRUE(Exists("C:\\Ziel\\Uninstall.inf"));
    for (const char* path : {"C:\\Außen_remove.exe", "C:\\Außen_remove.inf",
                             "C:\\Außen_remove_extra.inf", "C:\\Windows\\Außen_remove.exe"}) {
      EXPECT_FALSE(Exists(path)) << path;
    }
    // No Inst_ copy of any kind is left in the Windows directory.
    for (const platform::DirEntry& entry : sim.platform().files.ListDirectory("C:\\Windows"))
      EXPECT_FALSE(entry.name.starts_with("Inst_")) << entry.name;
    // Resets phases before the next pass reuses the fixture.
    phases.reset();
  }
}

TEST_F(PayloadRun, TheCopiesOfTheRecordsOfAnEmptyAppNameAreNamedAsTheUninstallerLooksForThem) {
  SetupInf("[Settings]\r\nAppName=\r\nStandardReg=1\r\n");
  Payload("example.szp");
  StartUp("C:\\Ziel");

  ASSERT_EQ(Run(), engine::RunEnd::Completed);
  // With AppName empty, the copies carry 1 in its place.
  EXPECT_EQ(Content("C:\\Windows\\Inst_1_remove.inf"), Content("C:\\Ziel\\Uninstall.inf"));
  EXPECT_TRUE(Exists("C:\\Windows\\Inst_1_remove_extra.inf"));
}

struct BrokenCase {
  const char* fixture;
  const char* error;  // empty: the run completes
};

// Each case runs the example Setup.inf against one damaged payload fixture.
class BrokenPayload : public RunFixture, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenPayload, EndsInItsMessageAndLosesNothing) {
  SetupInf(kExampleInf);
  Payload(GetParam().fixture);
  sim.PutFile("C:\\Ziel\\meine.txt", "vom Benutzer");
  StartUp("C:\\Ziel");

  const std::string expected = GetParam().error;
  if (expected.empty()) {
    EXPECT_EQ(Run(), engine::RunEnd::Completed);
  } else {
    try {
      Run();
      ADD_FAILURE() << "the run did not fail";
    } catch (const std::exception& error) {
      EXPECT_EQ(error.what(), expected);
    }
  }
  // Whatever the outcome, the user's file in the target, the payload, the absence of work folders
  // and the absence of a temporary entry 1 are checked.
  EXPECT_EQ(Content("C:\\Ziel\\meine.txt"), "vom Benutzer");
  EXPECT_EQ(Content("C:\\Setup\\Setup.szp"), PayloadBytes(GetParam().fixture));
  EXPECT_EQ(WorkFolders(), std::vector<std::string>{});
  EXPECT_FALSE(Exists("C:\\Ziel\\1"));
}

// The cases in order: no list file, a list leading to a directory that cannot be created, a listed
// entry missing, a damaged checksum, and a destination holding the short name Daten~1.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenPayload,
    ::testing::Values(
        BrokenCase{"no-list.szp",
                   "Die Datei \"C:\\Windows\\Temp\\tewol_inst-0000000000000001\\(listfile)\" kann "
                   "nicht geöffnet werden"},
        BrokenCase{"plain-list.szp", "Das Verzeichnis kann nicht erstellt werden"},
        BrokenCase{"missing-entry.szp",
                   "Die Datei \"%selected%\\zwei.txt\" kann nicht entpackt werden: "
                   "sie fehlt im Installationsarchiv"},
        BrokenCase{"crc-damaged.szp",
                   "Die Datei \"%SELECTED%\\liesmich.txt\" kann nicht entpackt "
                   "werden: das Installationsarchiv ist beschädigt"},
        BrokenCase{"short-name.szp",
                   "Die Datei \"%selected%\\Daten~1.txt\" kann nicht installiert werden: ihr "
                   "Ziel ist nicht zulässig (enthält einen Kurznamen)"}));

TEST_F(PayloadRun, AReadOnlyDestinationOrAFullTargetEndsTheRunWithoutLoss) {
  SetupInf(kExampleInf);
  Payload("example.szp");
  sim.PutFile("C:\\Ziel\\liesmich.txt", "schreibgeschützt");
  // The read-only file must stop the run with a write error and keep its content.
  sim.SetAttributes("C:\\Ziel\\liesmich.txt", platform::attr::ReadOnly);
  StartUp("C:\\Ziel");
  try {
    Run();
    ADD_FAILURE() << "the run did not fail";
  } catch (const engine::EInstallError& error) {
    EXPECT_STREQ(error.what(),
                 "Die Datei \"C:\\Ziel\\liesmich.txt\" kann nicht geschrieben werden");
  }
  EXPECT_EQ(Content("C:\\Ziel\\liesmich.txt"), "schreibgeschützt");

  sim.PutFile("C:\\Voll\\meine.txt", "vom Benutzer");
  // The second run in the same fixture targets a folder where writes are denied; events are
  // cleared so that only this run's events are kept.
  sim.DenyWrites("C:\\Voll");
  state.TargetDir = "C:\\Voll";
  events.clear();
  try {
    Run();
    ADD_FAILURE() << "the run did not fail";
  } catch (const engine::EInstallError& error) {
    EXPECT_STREQ(error.what(), "Die Datei \"C:\\Voll\\produkt.exe\" kann nicht geschrieben werden");
  }
  EXPECT_EQ(Content("C:\\Voll\\meine.txt"), "vom Benutzer");
  // Nothing new is left in the denied folder, and the work folder is gone.
  EXPECT_FALSE(Exists("C:\\Voll\\produkt.exe"));
  EXPECT_EQ(WorkFolders(), std::vector<std::string>{});
}

TEST_F(PayloadRun, NoFilesGiveAnEmptyFilesBlockAndNoProgress) {
  SetupInf(kExampleInf);
  Payload("empty.szp");
  StartUp("C:\\Ziel");

  ASSERT_EQ(Run(), engine::RunEnd::Completed);
  const std::string log = Content("C:\\Ziel\\Uninstall.inf");
  // An empty payload still writes the Files block, with FileCount=0 directly followed by ExtraDir,
  // and sends no position event.
  EXPECT_NE(log.find("[Files]\r\nFileCount=0\r\n[ExtraDir]\r\n"), std::string::npos) << log;
  EXPECT_EQ(Matching("position "), std::vector<std::string>{});
}

TEST_F(PayloadRun, DisplayIconNamesTheInstalledFileOfItsEntry) {
  struct Case {
    const char* line;
    const char* icon;
  };
  // A number picks the installed file of that entry, so 2 gives liesmich.txt. A bracketed value is
  // kept as written. A value that is no number, or no value, gives the first entry's file.
  for (const Case& c : std::vector<Case>{
           {"DisplayIcon=2\r\n", "C:\\Ziel\\liesmich.txt"},
           {"DisplayIcon=[Tessarwolden]\r\n", "[Tessarwolden]"},
           {"DisplayIcon=kein\r\n", "C:\\Ziel\\produkt.exe"},
           {"", "C:\\Ziel\\produkt.exe"},
       }) {
    SetupInf(std::string(kExampleInf) + "[UninstallInfo]\r\n" + c.line);
    Payload("example.szp");
    StartUp("C:\\Ziel");
    ASSERT_EQ(Run(), engine::RunEnd::Completed);
    EXPECT_EQ(phases->Files().DisplayIconPath(), c.icon) << c.line;
  }
}

TEST_F(PayloadRun, ExtraDirectoriesAreMadeBelowOrBesideTheTargetAsWritten) {
  struct Case {
    const char* section;
    std::vector<const char*> made;
    const char* logged;
  };
  // Without a Directories section, one extra directory C:\Ziel1 is made. A folder with a leading
  // backslash goes below the target; one without it is joined straight to the target name, giving
  // C:\ZielDaten.
  for (const Case& c : std::vector<Case>{
           {"", {"C:\\Ziel1"}, "[ExtraDir]\r\nDirCount=1\r\nDir1=C:\\Ziel1\r\n"},
           {"[Directories]\r\nFolderCount=0\r\n", {}, "[ExtraDir]\r\nDirCount=0\r\n[ProgramPath]"},
           {"[Directories]\r\nFolderCount=2\r\nFolder1=\\Daten\\Bilder\r\nFolder2=Daten\r\n",
            {"C:\\Ziel\\Daten\\Bilder", "C:\\ZielDaten"},
            "DirCount=2\r\nDir1=C:\\Ziel\\Daten\\Bilder\r\nDir2=C:\\ZielDaten\r\n"},
       }) {
    SetupInf(std::string("[Settings]\r\nAppName=Produkt\r\nStandardReg=1\r\n[Registry]\r\n"
                         "RegCount=0\r\n[Links]\r\nLinkCount=0\r\n") +
             c.section);
    Payload("example.szp");
    StartUp("C:\\Ziel");
    ASSERT_EQ(Run(), engine::RunEnd::Completed);
    for (const char* dir : c.made)
      EXPECT_TRUE(sim.platform().files.DirectoryExists(dir)) << dir;
    EXPECT_NE(Content("C:\\Ziel\\Uninstall.inf").find(c.logged), std::string::npos) << c.section;
  }
}

TEST_F(PayloadRun, FolderCountThatIsNoNumberEndsTheRunBeforeTheUninstallerIsPlaced) {
  SetupInf(
      "[Settings]\r\nAppName=Produkt\r\nStandardReg=1\r\n[Directories]\r\nFolderCount=zwei\r\n");
  Payload("example.szp");
  StartUp("C:\\Ziel");

  // The conversion error escapes Run, and what was placed is undone before any Uninstall.inf or
  // uninstaller copy exists.
  EXPECT_THROW(Run(), core::EConvertError);
  EXPECT_FALSE(Exists("C:\\Ziel\\Uninstall.inf"));
  EXPECT_FALSE(Exists("C:\\Windows\\Inst_Produkt_remove.exe"));
  EXPECT_FALSE(Exists("C:\\Ziel")) << "undone";
  EXPECT_EQ(WorkFolders(), std::vector<std::string>{});
}

TEST_F(PayloadRun, UninstallerIsCopiedOnlyForTheRegistrationOrTheShortcut) {
  struct Case {
    const char* settings;
    const char* copy;  // empty: none
  };
  // AppName alone gives no copy. CreateUninstallShortcut gives the copy under the AppName.
  // StandardReg without AppName gives the copy under 1. Older copies are put back before each pass
  // and must stay wherever no copy is due.
  for (const Case& c : std::vector<Case>{
           {"AppName=Produkt\r\n", ""},
           {"AppName=Produkt\r\nCreateUninstallShortcut=1\r\n",
            "C:\\Windows\\Inst_Produkt_remove.exe"},
           {"StandardReg=1\r\n", "C:\\Windows\\Inst_1_remove.exe"},
       }) {
    sim.PutFile("C:\\Windows\\Inst_1_remove.exe", "ältere Version");
    sim.PutFile("C:\\Windows\\Inst_Produkt_remove.exe", "ältere Version");
    SetupInf(std::string("[Settings]\r\n") + c.settings);
    Payload("example.szp");
    StartUp("C:\\Ziel");
    ASSERT_EQ(Run(), engine::RunEnd::Completed);
    for (const char* copy :
         {"C:\\Windows\\Inst_1_remove.exe", "C:\\Windows\\Inst_Produkt_remove.exe"}) {
      EXPECT_EQ(Content(copy),
                std::string(copy) == c.copy ? "MZ uninstaller image" : "ältere Version")
          << c.settings << copy;
    }
    // The uninstaller is never left in the target under its extracted name.
    EXPECT_FALSE(Exists("C:\\Ziel\\in32i$$.ex_"));
  }
}

}  // namespace
}  // namespace engine_test
