/*
 * Checks the list of folders an install created. It is written as UTF-8 with a byte-order mark in
 * a [Created] section of FolderCount and numbered FolderN keys. When the mark is absent, it is
 * read back in the platform's ANSI code page. It is stored as UninstallExtra.inf in the folder of
 * Uninstall.inf.
 */
#include "records/CreatedFolders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/SimPlatform.h"

namespace {

TEST(CreatedFolders, AreWrittenInUtf8WithByteOrderMarkAndReadBack) {
  platform::sim::SimPlatform sim;
  platform::System& system = sim.platform().system;
  const std::vector<std::string> folders = {"C:\\Programme\\Firma", "C:\\Programme\\Firma\\Größe",
                                            "C:\\Startmenü\\Firma"};
  const std::string bytes = records::WriteCreatedFolders(folders);
  EXPECT_EQ(bytes,
            "\xEF\xBB\xBF[Created]\r\nFolderCount=3\r\nFolder1=C:\\Programme\\Firma\r\n"
            "Folder2=C:\\Programme\\Firma\\Größe\r\nFolder3=C:\\Startmenü\\Firma\r\n");
  // Reading takes the platform System, which the case without a byte-order mark below relies on
  // for the ANSI code page.
  EXPECT_EQ(records::ReadCreatedFolders(bytes, system), folders);
  EXPECT_EQ(records::WriteCreatedFolders({}), "\xEF\xBB\xBF[Created]\r\nFolderCount=0\r\n");
  EXPECT_TRUE(records::ReadCreatedFolders(records::WriteCreatedFolders({}), system).empty());
}

TEST(CreatedFolders, AListDamagedOrMissingNamesWhatItHolds) {
  platform::sim::SimPlatform sim;
  platform::System& system = sim.platform().system;
  struct Case {
    std::string bytes;
    std::vector<std::string> folders;
  };
  // Reading keeps what is there: a missing Folder2 is skipped, a huge count yields only the
  // folders present, and a count that is no number or an empty name yields none.
  for (const Case& c : std::vector<Case>{
           {"", {}},
           {"[Created]\r\nFolderCount=3\r\nFolder1=C:\\A\r\nFolder3=C:\\A\\B\r\n",
            {"C:\\A", "C:\\A\\B"}},
           {"[Created]\r\nFolderCount=2147483647\r\nFolder1=C:\\A\r\n", {"C:\\A"}},
           {"[Created]\r\nFolderCount=eins\r\nFolder1=C:\\A\r\n", {}},
           {"[Created]\r\nFolderCount=1\r\nFolder1=\r\n", {}},
           // Without byte-order mark the list is read in the ANSI code page.
           {"[Created]\r\nFolderCount=1\r\nFolder1=C:\\Gr\xF6\xDF"
            "e\r\n",
            {"C:\\Größe"}},
       }) {
    EXPECT_EQ(records::ReadCreatedFolders(c.bytes, system), c.folders) << c.bytes;
  }
}

TEST(CreatedFolders, TheListLiesBesideUninstallInf) {
  // Only the file name is swapped; the folder stays, down to a drive root.
  EXPECT_EQ(records::CreatedFoldersFileBeside("C:\\Programme\\Produkt\\Uninstall.inf"),
            "C:\\Programme\\Produkt\\UninstallExtra.inf");
  EXPECT_EQ(records::CreatedFoldersFileBeside("C:\\Uninstall.inf"), "C:\\UninstallExtra.inf");
}

}  // namespace
