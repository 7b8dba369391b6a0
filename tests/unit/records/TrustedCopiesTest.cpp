/*
 * Tests that KeepTrustedCopies writes copies of the uninstall record and the created-folder list
 * into the Windows directory. It also tests that ReadTrustedRecord accepts a record only when its
 * copy exists and matches it byte for byte. The fixture puts the example record, with CRLF line
 * ends in the ANSI code page, at kInf. KeepTrustedCopies must run before reading for the record to
 * be accepted.
 */
#include "records/TrustedCopies.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/sim/SimPlatform.h"
#include "records/CreatedFolders.h"
#include "tests/support/ExampleUninstallInf.h"

namespace {

constexpr const char* kInf = "C:\\Programme\\Firma\\Produkt 2.1\\Uninstall.inf";

class TrustedCopies : public testing::Test {
 protected:
  TrustedCopies() {
    std::string text;
    for (const std::string& line : testing_support::ExampleUninstallLines())
      text += line + "\r\n";
    // record_ keeps the exact ANSI bytes, so the copy can be compared with the file byte for byte.
    record_ = sim_.platform().system.Utf8ToAnsi(text);
    sim_.PutFile(kInf, record_);
  }

  platform::Platform& Platform() { return sim_.platform(); }

  platform::sim::SimPlatform sim_;
  std::string record_;
};

TEST_F(TrustedCopies, WrittenBesideTheUninstallerAreWhatTheUninstallerTrusts) {
  records::KeepTrustedCopies(Platform().files, "C:\\Windows", "Produkt", record_,
                             records::WriteCreatedFolders({"C:\\Programme\\Firma"}));
  // The copy is named from the app name, as Inst_<name>_remove.inf.
  EXPECT_EQ(Platform().files.ReadFile("C:\\Windows\\Inst_Produkt_remove.inf"), record_);

  const records::TrustedRecord trusted =
      records::ReadTrustedRecord(Platform(), kInf, "C:\\Windows");
  ASSERT_TRUE(trusted.record) << trusted.refused;
  EXPECT_EQ(trusted.record->mainDir, "C:\\Programme\\Firma\\Produkt 2.1");
  // The created folders come from the list handed to KeepTrustedCopies.
  EXPECT_EQ(trusted.record->createdFolders, (std::vector<std::string>{"C:\\Programme\\Firma"}));
  EXPECT_EQ(records::ReadTrustedCopies(Platform(), "C:\\Windows", "Produkt")->files,
            trusted.record->files);
}

TEST_F(TrustedCopies, AFileWithoutItsCopyOrUnlikeItIsRefused) {
  records::TrustedRecord trusted = records::ReadTrustedRecord(Platform(), kInf, "C:\\Windows");
  EXPECT_FALSE(trusted.record);
  // No copy has been written yet, so the record is refused and the refusal text says the copy is
  // missing.
  EXPECT_NE(trusted.refused.find("fehlt"), std::string::npos) << trusted.refused;
  EXPECT_FALSE(records::ReadTrustedCopies(Platform(), "C:\\Windows", "Produkt"));

  // One byte more than the copy: a blank at the end of a line.
  records::KeepTrustedCopies(Platform().files, "C:\\Windows", "Produkt", record_, "");
  // A single trailing blank is enough to refuse the record.
  sim_.PutFile(kInf, record_ + " ");
  trusted = records::ReadTrustedRecord(Platform(), kInf, "C:\\Windows");
  EXPECT_FALSE(trusted.record);
  EXPECT_NE(trusted.refused.find("verändert"), std::string::npos) << trusted.refused;
}

TEST(TrustedCopyNames, OnlyPlainAppNamesNameCopiesInTheWindowsDirectory) {
  for (const char* name : {"Produkt", "1", "Produkt 2.1", "Größe"})
    EXPECT_TRUE(records::IsPlainAppName(name)) << name;
  for (const char* name :
       {"..", "..\\Produkt", "a/b", "C:x", "a*", "a?", "a\"", "a<", "a>", "a|", "a\tb"}) {
    EXPECT_FALSE(records::IsPlainAppName(name)) << name;
  }
  platform::sim::SimPlatform sim;
  records::KeepTrustedCopies(sim.platform().files, "C:\\Windows", "..\\x", "inhalt", "liste");
  EXPECT_FALSE(sim.platform().files.FileExists("C:\\x_remove.inf"));
  // The copy of the created-folder list takes the _remove_extra.inf ending.
  EXPECT_EQ(records::TrustedCopyPath("C:\\Windows", "Produkt", records::kTrustedCreatedFoldersEnd),
            "C:\\Windows\\Inst_Produkt_remove_extra.inf");
}

}  // namespace
