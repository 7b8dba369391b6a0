/*
 * Tests the making of single registry entries by type, the number parsing with an explicit decimal
 * separator, placeholder substitution in string data, the errors raised on refused or
 * unconvertible writes, and what WriteRegistryEntries logs into the run's record. One RunContext,
 * built with the fixture, serves every Make call of a test, so values accumulate in the simulated
 * registry across calls.
 */
#include "engine/RegistryEntries.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/Convert.h"
#include "tests/unit/engine/RunFixture.h"

namespace engine_test {
namespace {

using platform::RegRoot;
using platform::RegType;

class RegistryEntries : public RunFixture {
 protected:
  // run is initialised before this body sets TargetDir, yet the %SELECTED% cases expect
  // "C:\Ziel\", so they depend on the run reading settings when it is used.
  RegistryEntries() {
    settings.TargetDir = "C:\\Ziel";
    // Seeds the folder that the %desktop% placeholder resolves to.
    sim.PutRegString(RegRoot::CurrentUser, kShellFolders, "Desktop", "C:\\Users\\Sim\\Desktop");
  }
  void Make(std::string_view type, std::string_view root, std::string_view key,
            std::string_view title, std::string_view data) {
    engine::MakeRegEntrie(run, type, root, key, title, data);
  }

  engine::RunContext run{sim.platform(), settings, zip, view, stop.get_token()};
};

// Lays out the 64 bits low byte first. For example, 15000 = 0x3A98 gives {0x98, 0x3A, 0, 0, 0, 0,
// 0, 0}, the form a currency value is stored in.
std::vector<uint8_t> Bytes(uint64_t bits) {
  std::vector<uint8_t> bytes(8);
  for (int i = 0; i < 8; ++i)
    bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
  return bytes;
}

// Copies the double's bit pattern unchanged, so a FLOAT value compares as its eight stored bytes.
std::vector<uint8_t> DoubleBytes(double value) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return Bytes(bits);
}

TEST_F(RegistryEntries, EachTypeWritesItsValueOrNothing) {
  // The leading backslash is dropped: every check reads "Software\Test".
  Make("String", "HKCU", "\\Software\\Test", "Text", "false");
  Make("Boolean", "HKCU", "Software\\Test", "Ja", "true");
  Make("BOOL", "HKCU", "Software\\Test", "Nein", "False");
  Make("Bool", "HKCU", "Software\\Test", "Bool", "true");
  Make("boolean", "HKCU", "Software\\Test", "Vielleicht", "ja");
  // Blanks around the number, a comma separator and an exponent are accepted: -1.25 × 10² =
  // -125.0.
  Make("FLOAT", "HKCU", "Software\\Test", "Zahl", " -1,25E2 ");
  Make("Currency", "HKCU", "Software\\Test", "Betrag", "1,5");
  Make("DWORD", "HKCU", "Software\\Anders", "Nichts", "1");

  const std::string key = "Software\\Test";
  EXPECT_EQ(sim.RegValueType(RegRoot::CurrentUser, key, "Text"), RegType::String);
  EXPECT_EQ(sim.RegString(RegRoot::CurrentUser, key, "Text"), "false");
  EXPECT_EQ(sim.RegDWord(RegRoot::CurrentUser, key, "Ja"), 1u);
  EXPECT_EQ(sim.RegDWord(RegRoot::CurrentUser, key, "Nein"), 0u);
  // "Bool" with valid data writes nothing, and "ja" is neither true nor false; in both cases no
  // value is written.
  EXPECT_EQ(sim.RegValueType(RegRoot::CurrentUser, key, "Bool"), std::nullopt);
  EXPECT_EQ(sim.RegValueType(RegRoot::CurrentUser, key, "Vielleicht"), std::nullopt);
  EXPECT_EQ(sim.RegBinary(RegRoot::CurrentUser, key, "Zahl"), DoubleBytes(-125.0));
  EXPECT_EQ(sim.RegBinary(RegRoot::CurrentUser, key, "Betrag"), Bytes(15000));
  // The key is created even though the DWORD entry leaves no value in it.
  EXPECT_TRUE(sim.RegKeyExists(RegRoot::CurrentUser, "Software\\Anders"));
  EXPECT_EQ(sim.RegValueType(RegRoot::CurrentUser, "Software\\Anders", "Nichts"), std::nullopt);
}

TEST_F(RegistryEntries, NumbersFollowTheUsersDecimalSeparatorAndCurrencyRoundsHalvesToEven) {
  struct Case {
    const char* text;
    int64_t currency;
  };
  // Currency is scaled by 10000 and rounded half to even. 2,00005 gives 20000.5, which rounds to
  // 20000; 2,00015 gives 20001.5, which rounds to 20002; 2,000051 lies above the half and gives
  // 20001. 922337203685477,5807 is exactly INT64_MAX, and one more in the last digit throws.
  for (const Case& c : std::vector<Case>{
           {"1,5", 15000},
           {"-1,5", -15000},
           {"2,00005", 20000},
           {"2,00015", 20002},
           {"2,000051", 20001},
           {"0,00004", 0},
           {",5", 5000},
           {"3,", 30000},
           {"1E3", 10000000},
           {"12,5e-1", 12500},
           {"+7", 70000},
           {"922337203685477,5807", INT64_MAX},
       }) {
    EXPECT_EQ(engine::StrToCurrency(c.text, ","), c.currency) << c.text;
  }
  EXPECT_DOUBLE_EQ(engine::StrToFloat("1.5", "."), 1.5);
  // Rejected: the wrong separator, empty or blank text, two separators, an inner blank, an
  // exponent without a mantissa or without digits, letters, and overflow.
  for (const char* bad :
       {"1.5", "", " ", "1,5,5", "1 000", "e5", "1e", "x", "922337203685477,5808"}) {
    EXPECT_THROW(engine::StrToCurrency(bad, ","), core::EConvertError) << bad;
  }
  EXPECT_THROW(engine::StrToFloat("1.5", ","), core::EConvertError);
}

TEST_F(RegistryEntries, StringDataGetsItsFirstPlaceholderReplaced) {
  struct Case {
    const char* data;
    const char* written;
  };
  // Only the first placeholder is replaced, and names match regardless of case. Folders come with
  // a trailing backslash, so a following "\" doubles it. A '%' that starts no known name drops the
  // rest of the text.
  for (const Case& c : std::vector<Case>{
           {"ohne", "ohne"},
           {"%windir%\\notepad.exe", "C:\\Windows\\\\notepad.exe"},
           {"Pfad: %PROGRAMS%", "Pfad: C:\\WINDOWS\\Startmenü\\Programme\\"},
           {"50% Rabatt", "50"},
           {"%desktop%%desktop%", "C:\\Users\\Sim\\Desktop\\%desktop%"},
           {"%SELECTED%\\a %windir%", "C:\\Ziel\\\\a %windir%"},
       }) {
    Make("String", "HKCU", "Software\\Test", "Wert", c.data);
    EXPECT_EQ(sim.RegString(RegRoot::CurrentUser, "Software\\Test", "Wert"), c.written) << c.data;
  }
}

TEST_F(RegistryEntries, RefusedWritesAndNumbersThatDoNotConvertRaise) {
  sim.DenyRegistryRoot(RegRoot::LocalMachine);
  EXPECT_THROW(Make("String", "HKLM", "Software\\Firma", "Pfad", "x"), engine::ERegistryError);
  EXPECT_THROW(Make("String", "HKDD", "Software\\Firma", "Pfad", "x"), engine::ERegistryError);
  EXPECT_THROW(Make("Float", "HKCU", "Software\\Firma", "Zahl", "1.5"), core::EConvertError);
  // A Boolean that is neither true nor false writes nothing, so the refused HKLM is never touched.
  EXPECT_NO_THROW(Make("Boolean", "HKLM", "Software\\Firma", "Schalter", "weder"))
      << "no value to write, so nothing to refuse";
}

TEST_F(RegistryEntries, SectionEntriesAreLoggedAsWrittenBeforeEachIsMade) {
  struct Case {
    const char* sections;
    std::vector<std::string> logged;
  };
  // With no [Registry] section, one entry with root HKLM and empty key and title is logged and
  // made. RegCount=0 logs nothing. Root and key are logged as given, lowercase root and leading
  // backslash included, while Value and Data are never logged.
  for (const Case& c : std::vector<Case>{
           {"", {"[Registry]", "RegCount=1", "[Reg1]", "Root=HKLM", "Key=", "Title="}},
           {"[Registry]\r\nRegCount=0\r\n", {}},
           {"[Registry]\r\nRegCount=2\r\n[Reg1]\r\nRoot=hkcu\r\nKey=\\Software\\Firma\\Produkt\r\n"
            "Title=Pfad\r\nValue=%selected%\r\n[Reg2]\r\nRoot=HKCU\r\nKey=Software\\Firma\r\n"
            "Title=Anzahl\r\nValue=3\r\nData=CURRENCY\r\n",
            {"[Registry]", "RegCount=2", "[Reg1]", "Root=hkcu", "Key=\\Software\\Firma\\Produkt",
             "Title=Pfad", "[Reg2]", "Root=HKCU", "Key=Software\\Firma", "Title=Anzahl"}},
       }) {
    SetupInf(std::string("[Settings]\r\n") + c.sections);
    // Cleared on each case so that LoggedLines shows only this call's lines.
    run.record = {};
    engine::WriteRegistryEntries(run);
    EXPECT_EQ(LoggedLines(run.record), c.logged) << c.sections;
  }
  EXPECT_EQ(sim.RegString(RegRoot::LocalMachine, "", ""), "") << "the defaults write at the root";
  EXPECT_EQ(sim.RegString(RegRoot::CurrentUser, "Software\\Firma\\Produkt", "Pfad"), "C:\\Ziel\\");
  EXPECT_EQ(sim.RegBinary(RegRoot::CurrentUser, "Software\\Firma", "Anzahl"), Bytes(30000));

  // A count that is no number throws before even the section header is logged.
  SetupInf("[Settings]\r\n[Registry]\r\nRegCount=zwei\r\n");
  run.record = {};
  EXPECT_THROW(engine::WriteRegistryEntries(run), core::EConvertError);
  EXPECT_TRUE(LoggedLines(run.record).empty());
}

}  // namespace
}  // namespace engine_test
