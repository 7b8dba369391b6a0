/*
 * Tests app::Startup, which reads Setup.inf beside the module, fills the shared SetupState and the
 * forms' texts, reports the library directory and decides whether the program goes on, along with
 * HoldSingleInstance, FirstPage, MayCloseMainWindow and ExitCodeOf. The fixture places Setup.exe
 * in C:\Setup on a SimPlatform, writes settings under a [Settings] header and builds a fresh
 * Startup for every run over the same state and RecordingUi. Table tests reset state before each
 * case because Startup writes into it, and tests that compare UI lines across runs reset ui too.
 * Expected texts are the program's German captions and box texts, compared exactly.
 */
#include "app/Startup.h"

#include "app/ExitCode.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/sim/SimPlatform.h"
#include "records/UnfinishedRuns.h"
#include "tests/support/RecordingUi.h"

namespace {

using core::WindowId;
using platform::RegRoot;
using platform::sim::SimPlatform;
using testing_support::RecordingUi;

// Key holding RegisteredOwner, RegisteredOrganization and ProgramFilesDir; it takes precedence
// over the NT key for user data.
constexpr std::string_view kCurrentVersion = "Software\\Microsoft\\Windows\\CurrentVersion";
// Second source of owner and organization, used only when the first key has neither.
constexpr std::string_view kNtCurrentVersion = "Software\\Microsoft\\Windows NT\\CurrentVersion";
// Its Programs value under the current user gives the folder whose subfolders fill the program
// folder list.
constexpr std::string_view kShellFolders =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

class StartupTest : public ::testing::Test {
 protected:
  // Setup.inf, License.txt and Information.txt are looked up in the module's folder, C:\Setup,
  // which is also the library directory reported.
  StartupTest() { sim.SetModulePath("C:\\Setup\\Setup.exe"); }

  void WriteSettings(std::string_view lines) {
    // Prepends the section header; callers end each line with CRLF.
    sim.PutFile("C:\\Setup\\Setup.inf", "[Settings]\r\n" + std::string(lines));
  }

  bool RunStartup() {
    // The callback records the directory handed on for loading the library; it stays empty when
    // Startup stops before that step.
    app::Startup startup(sim.platform(), state, ui,
                         [this](std::string_view dir) { libraryDir = std::string(dir); });
    return startup.Run();
  }

  SimPlatform sim;
  core::SetupState state;
  RecordingUi ui;
  std::string libraryDir;
};

// The first call takes the lock without a box; a second machine on which the lock is held
// elsewhere gets false, a single box and the AlreadyRunning outcome.
TEST_F(StartupTest, OnlyOneSetupRunsAtATime) {
  EXPECT_TRUE(app::HoldSingleInstance(sim.platform(), state));
  EXPECT_TRUE(sim.Messages().empty());

  platform::sim::SimPlatform other;
  other.HoldLockElsewhere(records::kSingleInstanceLock);
  EXPECT_FALSE(app::HoldSingleInstance(other.platform(), state));
  ASSERT_EQ(other.Messages().size(), 1u);
  EXPECT_EQ(other.Messages()[0].caption, "Setup");
  // A lone CR separates the lines of box texts here and below.
  EXPECT_EQ(other.Messages()[0].text,
            "Setup wird bereits ausgeführt.\rBitte warten Sie, bis das laufende Setup beendet "
            "ist, und starten Sie es dann erneut.");
  EXPECT_EQ(state.Outcome, core::RunOutcome::AlreadyRunning);
}

TEST_F(StartupTest, MissingControlFileStopsWithTheErrorAndEndsTheProgram) {
  EXPECT_FALSE(RunStartup());

  ASSERT_EQ(sim.Messages().size(), 1u);
  const auto& box = sim.Messages()[0];
  EXPECT_EQ(box.caption, "Fehler beim Initialisieren");
  EXPECT_EQ(box.text,
            "Die Steuerdatei \"Setup.inf\" wurde nicht gefunden. Setup kann nicht ausgeführt "
            "werden.\rWenden Sie sich bitte an den Hersteller des zu installierenden Programms, "
            "um Hilfe zu erhalten!");
  EXPECT_EQ(box.icon, platform::MsgIcon::Error);
  EXPECT_EQ(box.buttons, platform::MsgButtons::Ok);
  // ExitState -1 marks the program as ended, and the posted quit ends the message loop.
  EXPECT_EQ(state.ExitState, -1);
  EXPECT_EQ(state.Outcome, core::RunOutcome::ControlFileMissing);
  EXPECT_TRUE(sim.QuitPosted());
  EXPECT_TRUE(ui.Log().empty()) << "no other step may run";
  EXPECT_TRUE(libraryDir.empty());
}

// An empty AppName with Version 1.0 gives the title " 1.0" with a leading blank: the main window,
// installation form and finish page show it as is, hence two blanks after für, while the wizard
// pages and ProductTitle use the trimmed 1.0.
TEST_F(StartupTest, TitleIsFormattedUntrimmedIntoTheFirstCaptionsAndTrimmedLater) {
  WriteSettings("AppName=\r\nVersion=1.0\r\n");
  ASSERT_TRUE(RunStartup());

  EXPECT_EQ(ui.Text(WindowId::Hauptprogramm, "Label1"), "Setup für  1.0");
  EXPECT_EQ(ui.Text(WindowId::Install, "Label12"),
            " 1.0 Setup führt die gewünschten Operationen aus.");
  EXPECT_EQ(ui.Text(WindowId::Ready, "Label1"), "Die Installation von  1.0 wurde beendet.");
  EXPECT_EQ(ui.Text(WindowId::Schritt1, "Label1"),
            "Willkommen zum Tessarwolden-Assistenten für 1.0");
  EXPECT_EQ(ui.Text(WindowId::Schritt1, "Label2"),
            "Es wird jetzt 1.0 auf Ihrem Computer installiert.");
  EXPECT_EQ(ui.Text(WindowId::Schritt4, "Label4"),
            "Bitte geben Sie an, in welchem Verzeichnis Sie 1.0 installieren wollen:");
  EXPECT_EQ(state.ProductTitle, "1.0");
}

// With no keys the defaults keep a literal %s in the title, company and program folder.
TEST_F(StartupTest, MissingTitleKeysGiveTheDefaults) {
  WriteSettings("");
  ASSERT_TRUE(RunStartup());
  EXPECT_EQ(state.ProductTitle, "%s 2.0");
  EXPECT_EQ(ui.Text(WindowId::Hauptprogramm, "Label1"), "Setup für %s 2.0");
  EXPECT_EQ(state.Company, "%s");
  EXPECT_EQ(state.ProgramFolder, "%s");
  EXPECT_EQ(ui.Text(WindowId::Schritt6, "Edit1"), "%s");
}

// AppName "  Demo" with Version 1.0 gives the title Demo 1.0, which becomes the program folder
// when the trimmed company is empty; blanks and a tab around the company are cut.
TEST_F(StartupTest, CompanyIsTrimmedAndAnEmptyCompanyMakesTheTitleTheProgramFolder) {
  struct Case {
    std::string line;
    std::string company;
    std::string folder;
  };
  for (const Case& c : std::vector<Case>{
           {"Company=  Firma GmbH \t\r\n", "Firma GmbH", "Firma GmbH"},
           {"Company=\r\n", "", "Demo 1.0"},
           {"Company=   \r\n", "", "Demo 1.0"},
       }) {
    SCOPED_TRACE(c.line);
    WriteSettings("AppName=  Demo\r\nVersion=1.0\r\n" + c.line);
    state = {};
    ASSERT_TRUE(RunStartup());
    EXPECT_EQ(state.Company, c.company);
    EXPECT_EQ(state.ProgramFolder, c.folder);
  }
}

// Reboot and Splitted match only lowercase true, while License and Information match it in any
// case; both kinds accept a quoted true and one with a trailing blank, and reject numbers and
// other words.
TEST_F(StartupTest, TextFlagsAcceptOnlyTheirOwnSpelling) {
  struct Case {
    std::string value;
    bool exactFlag;    // Reboot, Splitted: "true" only
    bool anyCaseFlag;  // License, Information: "True" in any case
  };
  for (const Case& c : std::vector<Case>{
           {"true", true, true},
           {"True", false, true},
           {"TRUE", false, true},
           {"tRUE", false, true},
           {"\"true\"", true, true},
           {"1", false, false},
           {"yes", false, false},
           {"true ", true, true},
           {"", false, false},
       }) {
    SCOPED_TRACE(c.value);
    WriteSettings("Reboot=" + c.value + "\r\nSplitted=" + c.value + "\r\nLicense=" + c.value +
                  "\r\nInformation=" + c.value + "\r\n");
    state = {};
    ASSERT_TRUE(RunStartup());
    EXPECT_EQ(state.RebootRequired, c.exactFlag);
    EXPECT_EQ(state.SplitPayload, c.exactFlag);
    EXPECT_EQ(state.LicensePage, c.anyCaseFlag);
    EXPECT_EQ(state.InformationPage, c.anyCaseFlag);
  }
}

// Each value must be a whole number, decimal, hex after 0x or 0X, or hex after $, and is true when
// not zero, so -1 and 0x10 count and 0X0 does not; words, empty values, 1 0 with a blank and 0x
// with no digits read false.
TEST_F(StartupTest, BooleanKeysTakeNumbersNotWords) {
  struct Case {
    std::string value;
    bool expected;
  };
  for (const Case& c : std::vector<Case>{
           {"1", true},
           {"0", false},
           {"0x10", true},
           {"0X0", false},
           {"$1", true},
           {"-1", true},
           {"true", false},
           {"yes", false},
           {"", false},
           {"1 0", false},
           {"0x", false},
       }) {
    SCOPED_TRACE(c.value);
    WriteSettings("CreateUninstallShortcut=" + c.value + "\r\nExtendedUninstall=" + c.value +
                  "\r\nStandardReg=" + c.value + "\r\nMarrowlink=" + c.value + "\r\n");
    state = {};
    ASSERT_TRUE(RunStartup());
    EXPECT_EQ(state.CreateUninstallShortcut, c.expected);
    EXPECT_EQ(state.ExtendedUninstall, c.expected);
    EXPECT_EQ(state.StandardReg, c.expected);
    EXPECT_EQ(state.Marrowlink, c.expected);
  }
}

// Without the exact Splitted=true the count stays 0 whatever SplitFileCount says; with it, an
// unreadable count gives 1 and readable ones are taken as they are, -2 included, with 0x10 and $10
// both giving 16.
TEST_F(StartupTest, SplitFileCountIsReadOnlyForASplitPayload) {
  struct Case {
    std::string lines;
    int32_t count;
  };
  for (const Case& c : std::vector<Case>{
           {"Splitted=true\r\n", 1},
           {"Splitted=true\r\nSplitFileCount=3\r\n", 3},
           {"Splitted=true\r\nSplitFileCount=0x10\r\n", 16},
           {"Splitted=true\r\nSplitFileCount=$10\r\n", 16},
           {"Splitted=true\r\nSplitFileCount=-2\r\n", -2},
           // A bare "x" is no prefix here, though the strict conversion of
           // the counts takes it.
           {"Splitted=true\r\nSplitFileCount=x10\r\n", 1},
           {"Splitted=true\r\nSplitFileCount=X1\r\n", 1},
           {"Splitted=true\r\nSplitFileCount=0x\r\n", 1},
           {"Splitted=true\r\nSplitFileCount=drei\r\n", 1},
           {"Splitted=false\r\nSplitFileCount=5\r\n", 0},
           {"Splitted=True\r\nSplitFileCount=5\r\n", 0},
       }) {
    SCOPED_TRACE(c.lines);
    WriteSettings(c.lines);
    state = {};
    ASSERT_TRUE(RunStartup());
    EXPECT_EQ(state.SplitFileCount, c.count);
  }
}

// The first run finds neither value in the first key and takes both from the NT key, which also
// fill the two edits on page 5; the second run adds only an owner to the first key.
TEST_F(StartupTest, UserDataComesFromTheSecondKeyOnlyWhenTheFirstHasNeither) {
  WriteSettings("");
  sim.PutRegString(RegRoot::LocalMachine, kNtCurrentVersion, "RegisteredOwner", "NT Besitzer");
  sim.PutRegString(RegRoot::LocalMachine, kNtCurrentVersion, "RegisteredOrganization", "NT Firma");

  ASSERT_TRUE(RunStartup());
  EXPECT_EQ(state.UserName, "NT Besitzer");
  EXPECT_EQ(state.UserCompany, "NT Firma");
  EXPECT_EQ(ui.Text(WindowId::Schritt5, "Edit1"), "NT Besitzer");
  EXPECT_EQ(ui.Text(WindowId::Schritt5, "Edit2"), "NT Firma");

  sim.PutRegString(RegRoot::LocalMachine, kCurrentVersion, "RegisteredOwner", "Besitzer");
  state = {};
  ASSERT_TRUE(RunStartup());
  EXPECT_EQ(state.UserName, "Besitzer");
  EXPECT_EQ(state.UserCompany, "") << "one value in the first key keeps the second unread";
}

// An expand-string value keeps its %USERNAME% unexpanded, and ProgramFilesDir becomes the tree
// path; once the local machine root refuses access, owner, organization and the tree path all read
// as empty strings.
TEST_F(StartupTest, RegistryValuesAreTakenAsStoredAndRefusedKeysReadEmpty) {
  WriteSettings("");
  sim.PutRegString(RegRoot::LocalMachine, kCurrentVersion, "RegisteredOwner", "%USERNAME%",
                   platform::RegType::ExpandString);
  sim.PutRegString(RegRoot::LocalMachine, kCurrentVersion, "ProgramFilesDir", "C:\\Programme");
  sim.PutFile("C:\\Programme\\keep.txt", "");
  ASSERT_TRUE(RunStartup());
  EXPECT_EQ(state.UserName, "%USERNAME%");
  EXPECT_EQ(ui.TreePaths(), std::vector<std::string>{"C:\\Programme"});

  sim.DenyRegistryRoot(RegRoot::LocalMachine);
  state = {};
  ASSERT_TRUE(RunStartup());
  EXPECT_EQ(state.UserName, "");
  EXPECT_EQ(state.UserCompany, "");
  EXPECT_EQ(ui.TreePaths().back(), "");
}

// Hidden and system folders and the plain file Datei.lnk are left out. The order ignores case and
// ranks umlauts with their base letter: äpfel comes before Autostart since p precedes u, and
// Übersetzer sorts among the U words after beta.
TEST_F(StartupTest, ProgramFolderListShowsVisibleSubfoldersSortedWithoutRegardToCase) {
  WriteSettings("");
  sim.PutRegString(RegRoot::CurrentUser, kShellFolders, "Programs", "C:\\Startmenue\\Programme");
  for (std::string_view dir :
       {"zubehör", "Übersetzer", "Autostart", "äpfel", "beta", "Versteckt", "System"}) {
    sim.PutFile("C:\\Startmenue\\Programme\\" + std::string(dir) + "\\x.lnk", "");
  }
  sim.PutFile("C:\\Startmenue\\Programme\\Datei.lnk", "");
  sim.SetAttributes("C:\\Startmenue\\Programme\\Versteckt",
                    platform::attr::Directory | platform::attr::Hidden);
  sim.SetAttributes("C:\\Startmenue\\Programme\\System",
                    platform::attr::Directory | platform::attr::System);

  ASSERT_TRUE(RunStartup());
  EXPECT_EQ(ui.Lines(WindowId::Schritt6, "ListBox1"),
            (std::vector<std::string>{"äpfel", "Autostart", "beta", "Übersetzer", "zubehör"}));
}

// With no Programs value the list shows the subfolders of the current directory.
TEST_F(StartupTest, WithoutProgramsPathTheListShowsTheStartDirectory) {
  WriteSettings("");
  sim.PutFile("C:\\Arbeit\\Eins\\x", "");
  sim.SetCurrentDirectory("C:\\Arbeit");
  ASSERT_TRUE(RunStartup());
  EXPECT_EQ(ui.Lines(WindowId::Schritt6, "ListBox1"), std::vector<std::string>{"Eins"});
}

// CRLF, a lone CR and a lone LF each end a line; a missing Information.txt puts the fallback text
// on page 3.
TEST_F(StartupTest, LicenceAndInformationTextsLoadOnlyWhenAskedFor) {
  sim.PutFile("C:\\Setup\\License.txt", "Zeile 1\r\nZeile 2\rZeile 3\nZeile \xE4");
  WriteSettings("License=TRUE\r\nInformation=True\r\n");
  ASSERT_TRUE(RunStartup());
  EXPECT_EQ(ui.Lines(WindowId::Schritt2, "Memo1"),
            (std::vector<std::string>{"Zeile 1", "Zeile 2", "Zeile 3", "Zeile ä"}));
  EXPECT_EQ(ui.Lines(WindowId::Schritt3, "Memo1"),
            std::vector<std::string>{"Setup konnte keine Informationen finden."});

  sim.PutFile("C:\\Setup\\Information.txt", "Info");
  // With a UTF-8 byte order mark the text is read as UTF-8 and the mark itself is not shown.
  sim.PutFile("C:\\Setup\\License.txt", "\xEF\xBB\xBFUTF-8 \xC3\xBC");
  WriteSettings("License=True\r\nInformation=false\r\n");
  // A fresh RecordingUi, since the memo lines of the previous run would still be there.
  ui = RecordingUi();
  ASSERT_TRUE(RunStartup());
  EXPECT_EQ(ui.Lines(WindowId::Schritt2, "Memo1"), std::vector<std::string>{"UTF-8 ü"});
  EXPECT_TRUE(ui.Lines(WindowId::Schritt3, "Memo1").empty()) << "not read without the flag";

  sim.PutFile("C:\\Setup\\License.txt", "");
  std::filesystem::remove(sim.HostPath("C:\\Setup\\License.txt"));
  ui = RecordingUi();
  ASSERT_TRUE(RunStartup());
  EXPECT_EQ(ui.Lines(WindowId::Schritt2, "Memo1"),
            std::vector<std::string>{"Setup konnte keine Lizenzangaben finden."});
}

// The log is filtered to window 0's Label3 texts, progress positions and repaints.
TEST_F(StartupTest, StatusTextsAndProgressRunInOrderToFull) {
  WriteSettings("AppName=Demo\r\nVersion=1.0\r\n");
  ASSERT_TRUE(RunStartup());

  std::vector<std::string> steps;
  for (const std::string& entry : ui.Log()) {
    if (entry.starts_with("SetText 0 Label3=") || entry.starts_with("SetPosition 0 ") ||
        entry.starts_with("Repaint 0")) {
      // Keeps what follows the second blank: in SetPosition 0 ProgressBar1=10 the first blank is
      // at index 11 and the next at 13, leaving ProgressBar1=10.
      steps.push_back(entry.substr(entry.find(' ', entry.find(' ') + 1) + 1));
    }
  }
  // Each status text comes before the positions that follow it, and 60 is skipped between 50 and
  // 70.
  EXPECT_EQ(steps, (std::vector<std::string>{
                       "",  // the repaint after the first captions
                       "Label3=Setup initialisiert Steuerdatei...",
                       "ProgressBar1=10",
                       "ProgressBar1=20",
                       "Label3=Setup liest Anwendungsname...",
                       "ProgressBar1=30",
                       "Label3=Setup liest Optionen...",
                       "ProgressBar1=40",
                       "Label3=Setup erstellt Dateilisten...",
                       "ProgressBar1=50",
                       "ProgressBar1=70",
                       "ProgressBar1=80",
                       "ProgressBar1=90",
                       "Label3=Setup startet...",
                       "ProgressBar1=100",
                   }));
  // The library directory is the module's folder with its trailing backslash.
  EXPECT_EQ(libraryDir, "C:\\Setup\\");
  EXPECT_EQ(state.ExitState, 0);
  EXPECT_FALSE(sim.QuitPosted());
}

// The finish page takes its picture from the welcome page, eight other forms take theirs from the
// main window, and no other copy happens.
TEST_F(StartupTest, PicturesAreCopiedFromTheStartupFormAndTheWelcomePage) {
  WriteSettings("");
  ASSERT_TRUE(RunStartup());
  std::map<WindowId, WindowId> expected = {{WindowId::Ready, WindowId::Schritt1}};
  for (WindowId w :
       {WindowId::Schritt2, WindowId::Schritt3, WindowId::Schritt4, WindowId::Schritt5,
        WindowId::Schritt6, WindowId::Schritt7, WindowId::Install, WindowId::RebootForm}) {
    expected[w] = WindowId::Hauptprogramm;
  }
  EXPECT_EQ(ui.PictureSources(), expected);
}

// Only an exact /ready as the first argument opens the finish page; a dash, another case, a
// trailing blank or a later position give the welcome page, and further arguments do not matter.
TEST(FirstPage, OnlyTheExactFirstArgumentReadyOpensTheFinishPage) {
  struct Case {
    std::vector<std::string> args;
    WindowId page;
  };
  for (const Case& c : std::vector<Case>{
           {{"/ready"}, WindowId::Ready},
           {{"/ready", "x"}, WindowId::Ready},
           {{}, WindowId::Schritt1},
           {{"-ready"}, WindowId::Schritt1},
           {{"/READY"}, WindowId::Schritt1},
           {{"/ready "}, WindowId::Schritt1},
           {{"x", "/ready"}, WindowId::Schritt1},
       }) {
    EXPECT_EQ(app::FirstPage(c.args), c.page) << (c.args.empty() ? "" : c.args[0]);
  }
}

// A fresh state keeps the main window open; ExitState -1, the value the stopping paths set, lets
// it close.
TEST(MainWindow, ClosesOnlyOnceSomethingEndedTheProgram) {
  core::SetupState state;
  EXPECT_FALSE(app::MayCloseMainWindow(state));
  state.ExitState = -1;
  EXPECT_TRUE(app::MayCloseMainWindow(state));
}

constexpr std::string_view kUninstallEntry =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Produkt";

// Produkt 1.2 installed by the run: its copy of Uninstall.inf names where,
// in which version and with which program folder.
TEST_F(StartupTest, AnInstalledProductIsFoundWithItsFolderAndProgramFolder) {
  WriteSettings("AppName=Produkt\r\nVersion=1.3\r\nCompany=Firma\r\n");
  sim.PutRegString(RegRoot::CurrentUser, kShellFolders, "Programs", "C:\\Startmenü\\Programme");
  sim.PutFile("C:\\Alt\\Produkt 1.2\\Uninstall.inf", "");
  sim.PutFile("C:\\Windows\\Inst_Produkt_remove.inf",
              sim.platform().system.Utf8ToAnsi(
                  ";\r\n[Settings]\r\nSignature=\"#$Meravlunx_Tessarwolden$#\"\r\n"
                  "AppName=\"Produkt\"\r\nVersion=\"1.2\"\r\n[Directories]\r\n"
                  "MainDir=C:\\Alt\\Produkt 1.2\r\n[ProgramPath]\r\n"
                  "Path=\"C:\\Startmenü\\Programme\\Werkzeuge\\Produkt\"\r\n"));

  ASSERT_TRUE(RunStartup());
  ASSERT_TRUE(state.Installed);
  EXPECT_EQ(state.Installed->Dir, "C:\\Alt\\Produkt 1.2");
  EXPECT_EQ(state.Installed->Version, "1.2");
  // The title joins AppName and Version from the record: Produkt 1.2.
  EXPECT_EQ(state.Installed->Title, "Produkt 1.2");
  EXPECT_TRUE(state.Installed->Recorded);
  EXPECT_EQ(ui.TreePaths().back(), "C:\\Alt\\Produkt 1.2") << "the tree shows where it is";
  EXPECT_EQ(state.ProgramFolder, "Werkzeuge\\Produkt");
  EXPECT_EQ(ui.Text(WindowId::Schritt6, "Edit1"), "Werkzeuge\\Produkt");
  EXPECT_TRUE(sim.Messages().empty());
}

// One row: the installed DisplayVersion, the version Setup.inf names, and whether the question is
// expected.
struct VersionOrder {
  std::string installed;
  std::string version;
  bool asked;
};

// Gives readable parameter text in gtest failure output.
void PrintTo(const VersionOrder& row, std::ostream* out) {
  *out << row.installed << " installed, " << row.version << " to install";
}

class OlderOverNewer : public StartupTest, public testing::WithParamInterface<VersionOrder> {};

// Versions are numbers joined by dots; one that is not cannot be put in
// order, and the product is updated without the question.
TEST_P(OlderOverNewer, AsksOnlyWhenTheInstalledVersionIsNewerAndNoEndsWithExitCode7) {
  const VersionOrder& row = GetParam();
  WriteSettings("AppName=Produkt\r\nVersion=" + row.version + "\r\nCompany=Firma\r\n");
  sim.PutRegString(RegRoot::LocalMachine, kUninstallEntry, "InstallLocation", "C:\\Produkt");
  sim.PutRegString(RegRoot::LocalMachine, kUninstallEntry, "DisplayVersion", row.installed);
  // The No answer is used only when the question comes.
  sim.QueueAnswers({platform::MsgAnswer::No});

  // Startup goes on exactly when no question is asked, since the queued answer is No.
  EXPECT_EQ(RunStartup(), !row.asked);
  if (!row.asked) {
    EXPECT_TRUE(sim.Messages().empty());
    EXPECT_EQ(ui.Text(WindowId::Hauptprogramm, "Label3"), "Setup startet...");
    return;
  }
  ASSERT_EQ(sim.Messages().size(), 1u);
  const auto& box = sim.Messages()[0];
  EXPECT_EQ(box.caption, "Setup");
  EXPECT_EQ(box.text, "Auf diesem Computer ist bereits die neuere Version " + row.installed +
                          " von Produkt installiert.\r\rMöchten Sie trotzdem Produkt " +
                          row.version + " installieren? Die neuere Version wird dabei ersetzt.");
  EXPECT_EQ(box.buttons, platform::MsgButtons::YesNo);
  EXPECT_EQ(box.icon, platform::MsgIcon::Question);
  EXPECT_EQ(state.ExitState, -1);
  EXPECT_EQ(app::ExitCodeOf(state), 7);
  EXPECT_TRUE(sim.QuitPosted());
}

// 1.10 against 1.9 and 2 against 1.99.99 are newer part by part; 1.2.0 and 1.02 do not rank above
// 1.2; 2.0 beta and empty versions cannot be ordered, so nothing is asked.
INSTANTIATE_TEST_SUITE_P(
    Startup, OlderOverNewer,
    testing::Values(VersionOrder{"1.3", "1.2", true}, VersionOrder{"1.10", "1.9", true},
                    VersionOrder{"2", "1.99.99", true}, VersionOrder{"1.9", "1.10", false},
                    VersionOrder{"1.2.0", "1.2", false}, VersionOrder{"1.02", "1.2", false},
                    VersionOrder{"2.0 beta", "1.0", false}, VersionOrder{"", "1.0", false},
                    VersionOrder{"1.3", "", false}));

// With Yes, Startup goes on with ExitState 0 and still reports the product found through the
// uninstall entry.
TEST_F(StartupTest, AnsweredYesTheOlderVersionGoesOn) {
  WriteSettings("AppName=Produkt\r\nVersion=1.2\r\nCompany=Firma\r\n");
  sim.PutRegString(RegRoot::LocalMachine, kUninstallEntry, "InstallLocation", "C:\\Produkt");
  sim.PutRegString(RegRoot::LocalMachine, kUninstallEntry, "DisplayVersion", "1.3");
  sim.QueueAnswers({platform::MsgAnswer::Yes});

  EXPECT_TRUE(RunStartup());
  EXPECT_EQ(sim.Messages().size(), 1u);
  EXPECT_EQ(state.ExitState, 0);
  ASSERT_TRUE(state.Installed);
  EXPECT_FALSE(state.Installed->Recorded) << "an uninstall entry without the run's copy";
}

}  // namespace
