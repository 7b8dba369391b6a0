/*
 * Tests the writing of the uninstall entry, the vendor key and the web-update entry against the
 * simulated registry, then the registry region inside a whole run whose machine keys are refused.
 * Each fixture writes Setup.inf, runs start-up over it and then emplaces a RunContext, which takes
 * a snapshot of SetupState through Settings(). Anything a test sets in SetupState must therefore
 * be set before that emplace. The tests then read the written values back from the simulator under
 * HKLM.
 */
#include "engine/Registration.h"

#include <gtest/gtest.h>

#include "core/Convert.h"
#include "engine/RegistryEntries.h"
#include "tests/unit/engine/RunFixture.h"

namespace engine_test {
namespace {

using platform::RegRoot;

constexpr const char* kUninstallKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Produkt";
constexpr const char* kWebUpdate = "Software\\Vormek\\TW_UPD_WEB";

class Registration : public RunFixture {
 protected:
  // User name and company are set after StartUp and before the emplace, so the snapshot that
  // Settings() takes carries them into the vendor key. windowsDir is set before the call because
  // the uninstaller path in UninstallString is built from it.
  void Register(std::string_view settings, const std::string& icon = "[Tessarwolden]") {
    SetupInf(settings);
    StartUp("C:\\Programme\\Firma\\Produkt 2.1");
    state.UserName = "Erika Muster";
    state.UserCompany = "Muster GmbH";
    run.emplace(sim.platform(), Settings(), zip, view, stop.get_token());
    run->windowsDir = "C:\\WINDOWS";
    engine::RegisterUninstall(*run, icon);
  }
  std::optional<std::string> Value(const std::string& key, const char* name) {
    return sim.RegString(RegRoot::LocalMachine, key, name);
  }

  // Held as optional so that each Register call emplaces a fresh context, replacing the one from
  // the previous loop case.
  std::optional<engine::RunContext> run;
};

TEST_F(Registration, VendorKeyFollowsTheCompanyOfTheControlFile) {
  struct Case {
    const char* company;
    const char* vendorKey;
  };
  // A given company names the key directly. A company of blanks gives "<unknown company>". With no
  // Company line the key segment reads "1", the same default the extended uninstall values get.
  for (const Case& c : std::vector<Case>{
           {"Company=Firma\r\n", "Software\\Firma\\Produkt\\2.1"},
           {"Company=  \r\n", "Software\\<unknown company>\\Produkt\\2.1"},
           {"", "Software\\1\\Produkt\\2.1"},
       }) {
    // All cases share one simulated registry; each writes under its own vendor key, so an earlier
    // case cannot satisfy a later check.
    Register(std::string("[Settings]\r\nAppName=Produkt\r\nVersion=2.1\r\n") + c.company);
    EXPECT_EQ(Value(c.vendorKey, "Company"), "Muster GmbH") << c.company;
    EXPECT_EQ(Value(c.vendorKey, "Name"), "Erika Muster") << c.company;
  }
}

TEST_F(Registration, UninstallEntryNamesTheUninstallerWithItsControlFile) {
  Register(
      "[Settings]\r\nAppName=Produkt\r\nVersion=2.1\r\nCompany=Firma\r\n"
      "[UninstallInfo]\r\nDisplayName=Produkt 2.1 (Firma)\r\n");
  EXPECT_EQ(Value(kUninstallKey, "DisplayName"), "Produkt 2.1 (Firma)");
  // Traced from the expectation: windowsDir + "\Inst_" + AppName + "_remove.exe", then the
  // target's Uninstall.inf, each in quotes because the target path holds spaces.
  EXPECT_EQ(Value(kUninstallKey, "UninstallString"),
            "\"C:\\WINDOWS\\Inst_Produkt_remove.exe\" "
            "\"C:\\Programme\\Firma\\Produkt 2.1\\Uninstall.inf\"");
  // The default bracketed icon argument leads to no DisplayIcon at all, unlike the file paths in
  // the DisplayIcon test.
  EXPECT_EQ(Value(kUninstallKey, "DisplayIcon"), std::nullopt);
  EXPECT_EQ(Value(kUninstallKey, "Publisher"), std::nullopt) << "extended values only on request";
}

TEST_F(Registration, AppsAndFeaturesGetsLocationSizeDateAndTheUnattendedUninstall) {
  SetupInf("[Settings]\r\nAppName=Produkt\r\nVersion=2.1\r\n");
  StartUp("C:\\Programme\\Firma\\Produkt 2.1");
  // The local date is set before the emplace and comes back unchanged as the InstallDate string.
  sim.SetLocalDate("20270102");
  run.emplace(sim.platform(), Settings(), zip, view, stop.get_token());
  run->windowsDir = "C:\\WINDOWS";
  // 4025 bytes lies between 3 × 1024 = 3072 and 4 × 1024 = 4096, so rounding up gives 4 and
  // truncating would give 3.
  run->placedBytes = 3000 + 1025;
  engine::RegisterUninstall(*run, "[Tessarwolden]");

  EXPECT_EQ(Value(kUninstallKey, "InstallLocation"), "C:\\Programme\\Firma\\Produkt 2.1");
  EXPECT_EQ(sim.RegDWord(RegRoot::LocalMachine, kUninstallKey, "EstimatedSize"), 4u)
      << "4025 bytes: 4 KB begun";
  EXPECT_EQ(Value(kUninstallKey, "InstallDate"), "20270102");
  EXPECT_EQ(sim.RegDWord(RegRoot::LocalMachine, kUninstallKey, "NoModify"), 1u);
  EXPECT_EQ(sim.RegDWord(RegRoot::LocalMachine, kUninstallKey, "NoRepair"), 1u);
  // The quiet form is the UninstallString followed by " /silent".
  EXPECT_EQ(Value(kUninstallKey, "QuietUninstallString"),
            "\"C:\\WINDOWS\\Inst_Produkt_remove.exe\" "
            "\"C:\\Programme\\Firma\\Produkt 2.1\\Uninstall.inf\" /silent");
}

TEST_F(Registration, DisplayIconGetsTheIconIndexOnlyForPrograms) {
  struct Case {
    const char* icon;
    const char* written;
  };
  // ".exe" is matched on the end of the path regardless of case, and only then is ",0" appended.
  // An ".ico" file, or ".exe" inside a folder name, is written unchanged.
  for (const Case& c : std::vector<Case>{
           {"C:\\Ziel\\Produkt.exe", "C:\\Ziel\\Produkt.exe,0"},
           {"C:\\Ziel\\Produkt.EXE", "C:\\Ziel\\Produkt.EXE,0"},
           {"C:\\Ziel\\Produkt.ico", "C:\\Ziel\\Produkt.ico"},
           {"C:\\Ziel.exe\\Produkt", "C:\\Ziel.exe\\Produkt"},
       }) {
    Register("[Settings]\r\nAppName=Produkt\r\n", c.icon);
    EXPECT_EQ(Value(kUninstallKey, "DisplayIcon"), c.written) << c.icon;
  }
}

TEST_F(Registration, ExtendedValuesDefaultToOneAndPassThePlaceholderSubstitution) {
  Register(
      "[Settings]\r\nAppName=Produkt\r\nExtendedUninstall=1\r\n"
      "[UninstallInfo]\r\nURLInfoAbout=https://example.com/a%20b\r\n");
  // None of these four is given in [UninstallInfo], so each falls back to "1".
  for (const char* name : {"DisplayVersion", "Publisher", "HelpLink", "URLUpdateInfo"})
    EXPECT_EQ(Value(kUninstallKey, name), "1") << name;
  EXPECT_EQ(Value(kUninstallKey, "URLInfoAbout"), "https://example.com/a");
}

class WebUpdate : public RunFixture {
 protected:
  void Register(std::string_view marrowlink) {
    SetupInf(std::string("[Settings]\r\nAppName=Produkt\r\nMarrowlink=1\r\n") +
             std::string(marrowlink));
    // The program folder "Firma\Produkt" is joined to the Programs shell folder seeded by
    // RunFixture, which gives the expected ProgramPath.
    StartUp("C:\\Programme\\Firma\\Produkt 2.1", "Firma\\Produkt");
    run.emplace(sim.platform(), Settings(), zip, view, stop.get_token());
    engine::RegisterWebUpdate(*run);
  }
  std::optional<engine::RunContext> run;
};

TEST_F(WebUpdate, TakesTheNumberAfterSetupCountAndFillsItsEntry) {
  sim.PutRegString(RegRoot::LocalMachine, kWebUpdate, "SetupCount", "4");
  Register(
      "[Marrowlink]\r\nUpdateCount=3\r\nCompanyName=Firma\r\nCurrentVersion=2.1\r\n"
      "ProgramName=Produkt\r\nTitleDetectionString=Produkt*\r\nUpdateID=PRD-21\r\n");

  // The stored counter 4 is raised to 5, and the new entry is named after the raised number.
  EXPECT_EQ(sim.RegString(RegRoot::LocalMachine, kWebUpdate, "SetupCount"), "5");
  const std::string entry = std::string(kWebUpdate) + "\\Program5";
  const std::vector<std::pair<const char*, const char*>> values = {
      {"Asked", "3"},
      {"CompanyName", "Firma"},
      {"CurrentVersion", "2.1"},
      {"InstallPath", "C:\\Programme\\Firma\\Produkt 2.1"},
      {"ProgramName", "Produkt"},
      {"ProgramPath", "C:\\WINDOWS\\Startmenü\\Programme\\Firma\\Produkt"},
      {"TitleDetectionString", "Produkt*"},
      {"UpdateCount", "3"},
      {"UpdateID", "PRD-21"},
  };
  for (const auto& [name, value] : values)
    EXPECT_EQ(sim.RegString(RegRoot::LocalMachine, entry, name), value) << name;
  // Of the whole section, only its header and the UpdateID as ProgramID reach the uninstall
  // record.
  EXPECT_EQ(LoggedLines(run->record),
            (std::vector<std::string>{"[Marrowlink]", "ProgramID=PRD-21"}));
}

TEST_F(WebUpdate, ACounterThatIsMissingOrNoNumberStopsBeforeAnythingIsWritten) {
  // The first pass leaves SetupCount absent; the second stores the non-number "vier". Both must
  // fail before any key or log line is written.
  for (const char* counter : {"", "vier"}) {
    SCOPED_TRACE(counter);
    if (*counter)
      sim.PutRegString(RegRoot::LocalMachine, kWebUpdate, "SetupCount", counter);
    EXPECT_THROW(Register(""), core::EConvertError);
    EXPECT_FALSE(sim.RegKeyExists(RegRoot::LocalMachine, std::string(kWebUpdate) + "\\Program1"));
    EXPECT_TRUE(LoggedLines(run->record).empty());
  }
  // The DWORD replaces the string value, so the counter now exists with the wrong type and fails
  // as a registry error, not a conversion error.
  sim.PutRegDWord(RegRoot::LocalMachine, kWebUpdate, "SetupCount", 4);
  EXPECT_THROW(Register(""), engine::ERegistryError) << "a counter of another type";
}

}  // namespace
}  // namespace engine_test

namespace engine_test {
namespace {

class RegistryRegion : public RunFixture {};

// HKLM is refused, and Reg2 names no root, so it falls to HKLM. The run still completes with a
// single message, Reg1 still lands in HKCU, and the uninstall shortcut is forced.
TEST_F(RegistryRegion, AUserWithoutRightsOnTheMachineKeysGetsTheMessageAndTheUninstallShortcut) {
  sim.DenyRegistryRoot(RegRoot::LocalMachine);
  SetupInf(
      "[Settings]\r\nAppName=Produkt\r\nVersion=2.1\r\nCompany=Firma\r\nStandardReg=1\r\n"
      "Marrowlink=1\r\n[Directories]\r\nFolderCount=0\r\n[Registry]\r\nRegCount=2\r\n"
      "[Reg1]\r\nRoot=HKCU\r\nKey=Software\\Firma\r\nTitle=Eins\r\nValue=1\r\n"
      "[Reg2]\r\nKey=Software\\Firma\r\nTitle=Zwei\r\nValue=2\r\n[Links]\r\nLinkCount=0\r\n");
  Payload("example.szp");
  StartUp("C:\\Ziel", "Firma");

  ASSERT_EQ(Run(), engine::RunEnd::Completed);
  ASSERT_EQ(sim.Messages().size(), 1u);
  EXPECT_EQ(sim.Messages()[0].caption, "Registry-Fehler");
  EXPECT_TRUE(result.uninstallShortcutForced);
  EXPECT_EQ(sim.RegString(RegRoot::CurrentUser, "Software\\Firma", "Eins"), "1");
  const std::string link =
      "C:\\WINDOWS\\Startmenü\\Programme\\Firma\\Produkt 2.1 deinstallieren.lnk";
  EXPECT_TRUE(sim.platform().files.FileExists(link));
  const std::string log = Content("C:\\Ziel\\Uninstall.inf");
  // Reg2 is logged with Root=HKLM although Setup.inf gives no Root, so the default is filled in
  // before logging. LinkCount=1 is the forced uninstall shortcut, since [Links] declared none.
  EXPECT_NE(log.find(AnsiLines({"[Registry]", "RegCount=2", "[Reg1]", "Root=HKCU",
                                "Key=Software\\Firma", "Title=Eins", "[Reg2]", "Root=HKLM",
                                "Key=Software\\Firma", "Title=Zwei", "[Links]", "LinkCount=1",
                                "[Link1]", "Path=\"" + link + "\"", "[ProgramPath]"})),
            std::string::npos)
      << log;
  // No web-update lines are logged although Marrowlink=1 is set.
  EXPECT_EQ(log.find("[Marrowlink]"), std::string::npos);
}

}  // namespace
}  // namespace engine_test
