#include "engine/JournaledPlatform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ForwardingFiles.h"
#include "platform/sim/SimPlatform.h"
#include "records/Journal.h"

namespace engine_test {
namespace {

constexpr const char* kWork = "C:\\Windows\\Temp\\tewol_inst";
constexpr const char* kJournal = "C:\\Windows\\Temp\\tewol_inst\\Journal.txt";

// The machine's files, which check at every change that the flushed journal
// already names the path changed: a power loss at any moment leaves no
// change that the journal could not undo.
class DiskChecked : public platform::ForwardingFiles {
 public:
  explicit DiskChecked(platform::sim::SimPlatform& sim)
      : ForwardingFiles(sim.platform().files), sim_(sim) {}

  bool CreateDirectory(std::string_view path) override {
    Check("create folder", path);
    return ForwardingFiles::CreateDirectory(path);
  }
  bool RemoveDirectory(std::string_view path) override {
    Check("remove folder", path);
    return ForwardingFiles::RemoveDirectory(path);
  }
  bool CopyFile(std::string_view from, std::string_view to, bool failIfExists) override {
    Check("copy to", to);
    return ForwardingFiles::CopyFile(from, to, failIfExists);
  }
  bool MoveFile(std::string_view from, std::string_view to, bool replace) override {
    Check("move from", from);
    Check("move to", to);
    return ForwardingFiles::MoveFile(from, to, replace);
  }
  bool DeleteFile(std::string_view path) override {
    Check("delete", path);
    return ForwardingFiles::DeleteFile(path);
  }
  bool WriteFile(std::string_view path, std::string_view content) override {
    Check("write", path);
    return ForwardingFiles::WriteFile(path, content);
  }
  std::unique_ptr<platform::WriteStream> OpenWrite(std::string_view path) override {
    Check("open to write", path);
    return ForwardingFiles::OpenWrite(path);
  }

  std::vector<std::string> unannounced;
  int changes = 0;

 private:
  void Check(std::string_view change, std::string_view path) {
    ++changes;
    const std::optional<std::string> onDisk = sim_.FlushedContent(kJournal);
    for (const records::JournalRecord& record : records::ReadJournal(onDisk.value_or(""))) {
      if (record.path == path || record.backup == path)
        return;
    }
    unannounced.push_back(std::string(change) + " " + std::string(path));
  }

  platform::sim::SimPlatform& sim_;
};

// Every change the run makes to files outside its work folder comes after
// the record that announces it is on the disk.
TEST(JournaledFiles, EachChangeFollowsItsRecordOnTheDisk) {
  platform::sim::SimPlatform sim;
  sim.PutFile("C:\\Ziel\\alt.txt", "alt");
  sim.PutFile("C:\\Ziel\\weg.txt", "weg");
  sim.PutFile("C:\\Ziel\\Leer\\x", "x");
  sim.PutFile("C:\\Quelle\\neu.txt", "neu");
  ASSERT_TRUE(sim.platform().files.CreateDirectory(kWork));
  ASSERT_TRUE(sim.platform().files.DeleteFile("C:\\Ziel\\Leer\\x"));

  DiskChecked checked(sim);
  records::Journal journal(sim.platform().files);
  ASSERT_TRUE(journal.Open(kWork));
  engine::JournaledFiles files(checked, journal);
  files.SetWorkFolder(kWork);

  EXPECT_TRUE(files.CreateDirectory("C:\\Ziel\\Neu"));
  EXPECT_TRUE(files.WriteFile("C:\\Ziel\\Neu\\a.txt", "a"));
  EXPECT_TRUE(files.WriteFile("C:\\Ziel\\alt.txt", "ersetzt"));
  EXPECT_TRUE(files.CopyFile("C:\\Quelle\\neu.txt", "C:\\Ziel\\Neu\\b.txt", true));
  EXPECT_TRUE(files.MoveFile("C:\\Ziel\\Neu\\b.txt", "C:\\Ziel\\c.txt", false));
  EXPECT_TRUE(files.DeleteFile("C:\\Ziel\\weg.txt"));
  EXPECT_TRUE(files.RemoveDirectory("C:\\Ziel\\Leer"));
  {
    const std::unique_ptr<platform::WriteStream> out = files.OpenWrite("C:\\Ziel\\c.txt");
    ASSERT_NE(out, nullptr);
  }

  EXPECT_GT(checked.changes, 10);
  EXPECT_EQ(checked.unannounced, std::vector<std::string>{});
}

// A file the run made is its own under any spelling Windows takes for the
// same name, umlauts included: deleting it takes nothing of the user's, so
// it is not kept as a backup.
TEST(JournaledFiles, TheRunsOwnFileIsKnownUnderEverySpelling) {
  platform::sim::SimPlatform sim;
  ASSERT_TRUE(sim.platform().files.CreateDirectory("C:\\Ziel"));
  ASSERT_TRUE(sim.platform().files.CreateDirectory(kWork));
  records::Journal journal(sim.platform().files);
  ASSERT_TRUE(journal.Open(kWork));
  engine::JournaledFiles files(sim.platform().files, journal);
  files.SetWorkFolder(kWork);

  EXPECT_TRUE(files.WriteFile("C:\\Ziel\\Grüße.txt", "eins"));
  EXPECT_TRUE(files.DeleteFile("C:\\ZIEL\\GRÜßE.TXT"));

  EXPECT_FALSE(sim.platform().files.FileExists("C:\\Ziel\\Grüße.txt"));
  for (const records::JournalRecord& record :
       records::ReadJournal(sim.FlushedContent(kJournal).value_or(""))) {
    EXPECT_NE(record.kind, records::JournalKind::FileReplaced) << record.path;
  }
}

}  // namespace
}  // namespace engine_test
