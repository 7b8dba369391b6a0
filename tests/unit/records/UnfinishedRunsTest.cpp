/*
 * Tests how runs in progress are noted in the registry and forgotten, how RecoverUnfinishedRuns
 * restores runs whose process died, and how UndoneText reports what could not be restored. A run
 * must be noted with NoteRunning before recovery can find it. Recovery undoes each noted run's
 * journal and removes its work folder, keeping the backups that could not be put back, then
 * forgets the run. It returns the number of runs handled and the items left.
 */
#include "records/UnfinishedRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/SimPlatform.h"
#include "records/Journal.h"

namespace records {
namespace {

using platform::RegRoot;

TEST(UnfinishedRuns, AreNotedUntilTheLastIsForgottenWithItsEmptyKeys) {
  platform::sim::SimPlatform sim;
  auto& registry = sim.platform().registry;
  // This unrelated value must survive when the last run is forgotten.
  sim.PutRegString(RegRoot::LocalMachine, "Software\\Andere", "Wert", "bleibt");
  EXPECT_FALSE(RunsNoted(registry));

  ASSERT_TRUE(NoteRunning(registry, "C:\\Windows\\Temp\\eins"));
  ASSERT_TRUE(NoteRunning(registry, "C:\\Windows\\Temp\\zwei"));
  // Forgetting one of two runs keeps the note. Only forgetting the last removes the key, together
  // with its now-empty parent.
  ForgetRunning(registry, "C:\\Windows\\Temp\\eins");
  EXPECT_TRUE(RunsNoted(registry));
  ForgetRunning(registry, "C:\\Windows\\Temp\\zwei");
  EXPECT_FALSE(RunsNoted(registry));
  EXPECT_FALSE(sim.RegKeyExists(RegRoot::LocalMachine, "Software\\Tessarwolden"));
  EXPECT_TRUE(sim.RegKeyExists(RegRoot::LocalMachine, "Software\\Andere"));

  // When the root cannot be written, NoteRunning reports failure.
  sim.DenyRegistryRoot(RegRoot::LocalMachine);
  EXPECT_FALSE(NoteRunning(registry, "C:\\Windows\\Temp\\drei"));
}

// A run whose process died: its journal is undone, its work folder goes
// with everything in it except the backups that could not be put back, and
// it is forgotten; a run whose folder is gone already is only forgotten.
TEST(UnfinishedRuns, RecoveryUndoesTheJournalAndRemovesTheWorkFolder) {
  platform::sim::SimPlatform sim;
  auto& files = sim.platform().files;
  auto& registry = sim.platform().registry;
  const std::string work = "C:\\Windows\\Temp\\tewol_inst";
  sim.PutFile("C:\\Ziel\\liesmich.txt", "die Fassung des Benutzers");
  sim.PutFile(work + "\\Teil\\archiv.szp", "x");
  ASSERT_TRUE(NoteRunning(registry, work));
  // This run has no work folder, so recovery can only forget it, yet it still counts in runs.
  ASSERT_TRUE(NoteRunning(registry, "C:\\Windows\\Temp\\verschwunden"));
  {
    Journal journal(files);
    ASSERT_TRUE(journal.Open(work));
    journal.FileCreated("C:\\Ziel\\neu.dll");
    // FileReplaced gives the backup path, here Sicherung\1 in the work folder. The original must
    // be moved there before the new file is written.
    const std::string backup = journal.FileReplaced("C:\\Ziel\\liesmich.txt");
    ASSERT_TRUE(files.MoveFile("C:\\Ziel\\liesmich.txt", backup, false));
    ASSERT_TRUE(files.WriteFile("C:\\Ziel\\liesmich.txt", "neu"));
    ASSERT_TRUE(files.WriteFile("C:\\Ziel\\neu.dll", "neu"));
  }
  // Writes to the replaced file are denied, so putting its backup back fails, and that file is the
  // one item left.
  sim.DenyWrites("C:\\Ziel\\liesmich.txt");

  const Recovered recovered = RecoverUnfinishedRuns(files, registry);
  EXPECT_EQ(recovered.runs, 2);
  ASSERT_EQ(recovered.left.size(), 1u);
  EXPECT_EQ(recovered.left[0],
            "C:\\Ziel\\liesmich.txt (die frühere Datei liegt in " + work + "\\Sicherung\\1)");
  EXPECT_FALSE(files.FileExists("C:\\Ziel\\neu.dll"));
  // The unrestored backup stays where the message points, while the rest of the work folder and
  // the journal are removed.
  EXPECT_EQ(files.ReadFile(work + "\\Sicherung\\1"), "die Fassung des Benutzers");
  EXPECT_FALSE(files.DirectoryExists(work + "\\Teil"));
  EXPECT_FALSE(files.FileExists(work + "\\Journal.txt"));
  EXPECT_FALSE(RunsNoted(registry));
}

TEST(UnfinishedRuns, TheClosingTextListsAtMostTenItems) {
  struct Case {
    size_t items;
    std::string text;
  };
  const std::string head =
      "Die Installation wurde rückgängig gemacht, aber Folgendes konnte nicht "
      "wiederhergestellt werden:";
  // Zero items give the full-success text. Up to ten items are listed, each after a carriage
  // return. Beyond ten, only the first ten are listed and the rest are counted: 12 items give C:\1
  // to C:\10 and then "... und 2 weitere".
  for (const Case& c : std::vector<Case>{
           {0,
            "Die Installation wurde rückgängig gemacht. Ihr Computer ist wieder so, wie er vor "
            "dem Setup war."},
           {2, head + "\rC:\\1\rC:\\2"},
           {10, head + "\rC:\\1\rC:\\2\rC:\\3\rC:\\4\rC:\\5\rC:\\6\rC:\\7\rC:\\8\rC:\\9\rC:\\10"},
           {12, head + "\rC:\\1\rC:\\2\rC:\\3\rC:\\4\rC:\\5\rC:\\6\rC:\\7\rC:\\8\rC:\\9\rC:\\10"
                       "\r... und 2 weitere"},
       }) {
    std::vector<std::string> left;
    for (size_t i = 1; i <= c.items; ++i)
      left.push_back("C:\\" + std::to_string(i));
    EXPECT_EQ(UndoneText(left), c.text) << c.items << " items";
  }
}

}  // namespace
}  // namespace records
