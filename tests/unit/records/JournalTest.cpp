/*
 * Checks the journal that records each change an install makes to files, folders and the registry
 * so that an interrupted run can be undone. JournalHead and JournalLine give the exact bytes of
 * the current format: a head line, then one CRLF-ended, tab-separated line per record, with kinds,
 * roots and types written by name. ReadJournal parses that format, or the older one with
 * one-letter kinds and numbered roots and types, and stops at the first record that is not whole.
 * Journal writes and flushes each record before returning. UndoJournal walks the records from last
 * to first to restore the Machine fixture and lists what it could not restore.
 */
#include "records/Journal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sim/SimPlatform.h"

namespace records {
namespace {

using platform::RegRoot;
using platform::RegType;

constexpr const char* kWork = "C:\\Windows\\Temp\\tewol_inst";
constexpr const char* kJournal = "C:\\Windows\\Temp\\tewol_inst\\Journal.txt";
// The first backup path a Journal hands out; FileReplaced returns it in the tests below, and both
// journals name it as the replaced file's backup.
constexpr const char* kBackup = "C:\\Windows\\Temp\\tewol_inst\\Sicherung\\1";

// A journal exactly as the version before this one wrote it, for the
// changes MakeChanges makes (and one key below a root that no longer
// exists). A run of that version killed before its end leaves such a file
// for the next start of this one.
constexpr std::string_view kEarlierJournal =
    "Tessarwolden Journal 1\r\n"
    "D\tC:\\\\Ziel\\\\Firma\r\n"
    "F\tC:\\\\Ziel\\\\Firma\\\\neu.dll\r\n"
    "R\tC:\\\\Ziel\\\\liesmich.txt\tC:\\\\Windows\\\\Temp\\\\tewol_inst\\\\Sicherung\\\\1\r\n"
    "X\tC:\\\\Ziel\\\\Alt\r\n"
    "K\t1\tSoftware\\\\Firma\\\\Produkt\\\\Neu\r\n"
    "Y\t2\t\\\\Software\\\\Firma\\\\Leer\r\n"
    "V\t1\tSoftware\\\\Firma\\\\Produkt\\\\Neu\tWert\t-\r\n"
    "V\t1\tSoftware\\\\Firma\\\\Produkt\tPfad\t1\talt\\twert\\\\mit\\r\\nZeilen\r\n"
    "V\t0\t.tew\t\t2\t%SystemRoot%\\\\x\r\n"
    "V\t3\t.DEFAULT\\\\Software\\\\Firma\tZahl\t4\t4294967295\r\n"
    "V\t4\tSoftware\\\\Firma\tRoh\t3\t0001ABFF\r\n"
    "K\t5\tFirma\r\n";

// The builders fill only the fields their kind uses and leave the rest default-constructed, so
// they compare equal to what ReadJournal yields for the same line.
JournalRecord PathRecord(JournalKind kind, std::string path, std::string backup = {}) {
  JournalRecord record;
  record.kind = kind;
  record.path = std::move(path);
  record.backup = std::move(backup);
  return record;
}

JournalRecord KeyRecord(JournalKind kind, RegRoot root, std::string key, std::string name = {}) {
  JournalRecord record;
  record.kind = kind;
  record.root = root;
  record.key = std::move(key);
  record.name = std::move(name);
  return record;
}

// An OldValue record carries the value as it stood before the change, which undo writes back.
JournalRecord Old(RegRoot root, std::string key, std::string name, OldValue old) {
  JournalRecord record = KeyRecord(JournalKind::OldValue, root, std::move(key), std::move(name));
  record.old = std::move(old);
  return record;
}

// Serves both REG_SZ and REG_EXPAND_SZ; only the type field tells them apart in the line.
OldValue Text(RegType type, std::string text) {
  OldValue old;
  old.type = type;
  old.text = std::move(text);
  return old;
}

OldValue DWord(uint32_t value) {
  OldValue old;
  old.type = RegType::DWord;
  old.dword = value;
  return old;
}

OldValue Binary(std::vector<uint8_t> bytes) {
  OldValue old;
  old.type = RegType::Binary;
  old.bytes = std::move(bytes);
  return old;
}

// The records of kEarlierJournal; the journal of this version holds the
// same ones.
std::vector<JournalRecord> Changes() {
  // One record of every kind, root and stored value type. The removed key's leading backslash, the
  // tab, backslash and CRLF inside Pfad, and the DWord 4294967295 at the top of its range exercise
  // escaping and number limits.
  return {
      PathRecord(JournalKind::FolderCreated, "C:\\Ziel\\Firma"),
      PathRecord(JournalKind::FileCreated, "C:\\Ziel\\Firma\\neu.dll"),
      PathRecord(JournalKind::FileReplaced, "C:\\Ziel\\liesmich.txt", kBackup),
      PathRecord(JournalKind::FolderRemoved, "C:\\Ziel\\Alt"),
      KeyRecord(JournalKind::KeyCreated, RegRoot::CurrentUser, "Software\\Firma\\Produkt\\Neu"),
      KeyRecord(JournalKind::KeyRemoved, RegRoot::LocalMachine, "\\Software\\Firma\\Leer"),
      KeyRecord(JournalKind::NewValue, RegRoot::CurrentUser, "Software\\Firma\\Produkt\\Neu",
                "Wert"),
      Old(RegRoot::CurrentUser, "Software\\Firma\\Produkt", "Pfad",
          Text(RegType::String, "alt\twert\\mit\r\nZeilen")),
      Old(RegRoot::ClassesRoot, ".tew", "", Text(RegType::ExpandString, "%SystemRoot%\\x")),
      Old(RegRoot::Users, ".DEFAULT\\Software\\Firma", "Zahl", DWord(4294967295u)),
      Old(RegRoot::CurrentConfig, "Software\\Firma", "Roh", Binary({0x00, 0x01, 0xAB, 0xFF})),
      KeyRecord(JournalKind::KeyCreated, RegRoot::DynData, "Firma"),
  };
}

std::string JournalOf(const std::vector<JournalRecord>& records) {
  // The exact bytes a Journal should have on disk after writing these records, head first.
  std::string bytes = JournalHead();
  for (const JournalRecord& record : records)
    bytes += JournalLine(record);
  return bytes;
}

TEST(Journal, EveryKindOfRecordReadsBackAsItWasWritten) {
  const std::vector<JournalRecord> written = Changes();
  // The round trip shows the escaping is reversible for every field shown.
  EXPECT_EQ(ReadJournal(JournalOf(written)), written);
}

TEST(Journal, BeginsWithItsVersionAndWritesKindsRootsAndTypesByName) {
  // In the current format a backslash is doubled and tab, CR and LF become \t, \r and \n. An empty
  // value name is an empty field between two tabs. DWords are written in decimal and binary data
  // as upper-case hex pairs, so {0x00, 0x01, 0xAB, 0xFF} becomes 0001ABFF.
  EXPECT_EQ(JournalHead(), "Tessarwolden Journal 2\r\n");
  const std::vector<JournalRecord> records = Changes();
  EXPECT_EQ(JournalLine(records[2]),
            "FileReplaced\tC:\\\\Ziel\\\\liesmich.txt\t"
            "C:\\\\Windows\\\\Temp\\\\tewol_inst\\\\Sicherung\\\\1\r\n");
  EXPECT_EQ(JournalLine(records[5]),
            "KeyRemoved\tHKEY_LOCAL_MACHINE\t\\\\Software\\\\Firma\\\\Leer\r\n");
  EXPECT_EQ(JournalLine(records[6]),
            "NewValue\tHKEY_CURRENT_USER\tSoftware\\\\Firma\\\\Produkt\\\\Neu\tWert\r\n");
  EXPECT_EQ(JournalLine(records[7]),
            "OldValue\tHKEY_CURRENT_USER\tSoftware\\\\Firma\\\\Produkt\tPfad\tREG_SZ\t"
            "alt\\twert\\\\mit\\r\\nZeilen\r\n");
  EXPECT_EQ(JournalLine(records[8]),
            "OldValue\tHKEY_CLASSES_ROOT\t.tew\t\tREG_EXPAND_SZ\t%SystemRoot%\\\\x\r\n");
  EXPECT_EQ(JournalLine(records[9]),
            "OldValue\tHKEY_USERS\t.DEFAULT\\\\Software\\\\Firma\tZahl\tREG_DWORD\t4294967295\r\n");
  EXPECT_EQ(JournalLine(records[10]),
            "OldValue\tHKEY_CURRENT_CONFIG\tSoftware\\\\Firma\tRoh\tREG_BINARY\t0001ABFF\r\n");
}

TEST(Journal, AJournalOfTheVersionBeforeReadsAsTheSameRecords) {
  // In the older format, root 1 reads as CurrentUser, type 4 as a DWord, and a "-" in place of
  // type and data as a NewValue record, so both formats yield the same list.
  EXPECT_EQ(ReadJournal(kEarlierJournal), Changes());
}

// The process may die at any byte of a record: everything before the last
// ended record is read, the record cut off is not.
TEST(Journal, ARecordCutOffAnywhereIsLeftOutWithEverythingBeforeItRead) {
  const std::vector<JournalRecord> records = Changes();
  for (const bool earlier : {false, true}) {
    const std::string bytes = earlier ? std::string(kEarlierJournal) : JournalOf(records);
    size_t ended = 0;
    size_t whole = 0;
    // Every prefix, from empty to complete, is read once per format.
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
      // whole counts the records ended before the cut. The head's CRLF sets whole to 0 and ended
      // to 1, the first record's CRLF sets whole to 1, and so on. A cut between a record's CR and
      // LF still drops that record. Escaped fields never hold a raw CRLF, so these matches are
      // exactly the record ends.
      if (cut >= 2 && bytes.compare(cut - 2, 2, "\r\n") == 0)
        whole = ended++;
      SCOPED_TRACE((earlier ? "version before, cut at " : "cut at ") + std::to_string(cut));
      const std::vector<JournalRecord> read = ReadJournal(std::string_view(bytes).substr(0, cut));
      EXPECT_EQ(read, std::vector<JournalRecord>(records.begin(), records.begin() + whole));
    }
    // Once every byte is read, each record has been counted, so the text holds exactly one line
    // per record.
    EXPECT_EQ(whole, records.size());
  }
}

struct BadRecord {
  const char* what;
  std::string line;
};

// Reading stops at the first record that is not whole; the records after
// it are not trusted either.
TEST(Journal, ReadingStopsAtTheFirstRecordThatIsNotWhole) {
  // Kind names are case-sensitive, one-letter kinds are refused in this format, a DWord must fit
  // in 32 bits, binary data must be whole hex pairs, and a lone LF does not end a record.
  const std::vector<BadRecord> bad = {
      {"unknown kind", "FileMoved\tC:\\\\a\r\n"},
      {"kind in another case", "filecreated\tC:\\\\a\r\n"},
      {"letter kind in this version", "F\tC:\\\\a\r\n"},
      {"field missing", "FileReplaced\tC:\\\\a\r\n"},
      {"field too many", "FileCreated\tC:\\\\a\tC:\\\\b\r\n"},
      {"unknown root", "KeyCreated\tHKEY_ANYWHERE\tSoftware\r\n"},
      {"root by number", "KeyCreated\t2\tSoftware\r\n"},
      {"unknown type", "OldValue\tHKCU\tSoftware\tA\tREG_MULTI_SZ\tx\r\n"},
      {"number that is none", "OldValue\tHKCU\tSoftware\tA\tREG_DWORD\t12x\r\n"},
      {"number too large", "OldValue\tHKCU\tSoftware\tA\tREG_DWORD\t4294967296\r\n"},
      {"bytes of odd length", "OldValue\tHKCU\tSoftware\tA\tREG_BINARY\t0A1\r\n"},
      {"bytes that are none", "OldValue\tHKCU\tSoftware\tA\tREG_BINARY\t0G\r\n"},
      {"empty line", "\r\n"},
      {"line end without its CR", "FileCreated\tC:\\\\a\n"},
  };
  const JournalRecord before = PathRecord(JournalKind::FolderCreated, "C:\\Ziel");
  const JournalRecord after = PathRecord(JournalKind::FileCreated, "C:\\Ziel\\b");
  for (const BadRecord& b : bad) {
    // The whole record after the bad line must be dropped as well.
    const std::string bytes = JournalHead() + JournalLine(before) + b.line + JournalLine(after);
    EXPECT_EQ(ReadJournal(bytes), std::vector<JournalRecord>{before}) << b.what;
  }
}

TEST(Journal, ARecordOfTheVersionBeforeThatIsNotWholeEndsTheReading) {
  // In the older format a kind or root given by name is refused, roots run only up to 5, and a V
  // record needs either a type number it knows or the "-" mark.
  const std::vector<BadRecord> bad = {
      {"unknown letter", "Q\tC:\\\\a\r\n"},
      {"kind by name", "FileCreated\tC:\\\\a\r\n"},
      {"field missing", "R\tC:\\\\a\r\n"},
      {"root beyond the roots", "K\t6\tSoftware\r\n"},
      {"root by name", "K\tHKEY_CURRENT_USER\tSoftware\r\n"},
      {"new value without its mark", "V\t1\tSoftware\tA\r\n"},
      {"new value with another mark", "V\t1\tSoftware\tA\t+\r\n"},
      {"type of a value it never wrote", "V\t1\tSoftware\tA\t7\tx\r\n"},
  };
  // The head is the older journal's first line, newline included, so every line after it is read
  // by the older format's rules.
  const std::string head = std::string(kEarlierJournal.substr(0, kEarlierJournal.find('\n') + 1));
  const std::string first = "D\tC:\\\\Ziel\r\n";
  for (const BadRecord& b : bad) {
    const std::string bytes = head + first + b.line + "F\tC:\\\\Ziel\\\\b\r\n";
    EXPECT_EQ(ReadJournal(bytes),
              std::vector<JournalRecord>{PathRecord(JournalKind::FolderCreated, "C:\\Ziel")})
        << b.what;
  }
}

TEST(Journal, AJournalOfAnotherVersionOrWithoutItsHeadHasNoRecords) {
  const std::string records = JournalLine(PathRecord(JournalKind::FileCreated, "C:\\a"));
  // Only the exact head of a known format opens a journal: a later number, no head, a bare CRLF, a
  // head without its CRLF, or one in lower case each give no records.
  for (const std::string& head :
       {std::string("Tessarwolden Journal 3\r\n"), std::string(), std::string("\r\n"),
        std::string("Tessarwolden Journal 2"), std::string("tessarwolden journal 2\r\n")}) {
    EXPECT_TRUE(ReadJournal(head + records).empty()) << '"' << head << '"';
  }
}

// Each record is on the disk when the call that writes it returns, before
// the caller makes the change it announces: a power loss right after it
// keeps it.
TEST(Journal, EachRecordIsOnTheDiskBeforeItsCallReturns) {
  platform::sim::SimPlatform sim;
  auto& files = sim.platform().files;
  ASSERT_TRUE(files.CreateDirectory(kWork));
  Journal journal(files);
  // Open writes and flushes the head at once, as the check after it shows, so even a journal
  // without records reads back.
  ASSERT_TRUE(journal.Open(kWork));
  EXPECT_EQ(sim.FlushedContent(kJournal), JournalHead());

  std::vector<JournalRecord> written;
  // FlushedContent holds only what the simulation has flushed, so comparing it byte for byte with
  // JournalOf shows that nothing is left in a buffer after each call.
  const auto expectOnDisk = [&](const JournalRecord& record) {
    written.push_back(record);
    const std::optional<std::string> onDisk = sim.FlushedContent(kJournal);
    ASSERT_TRUE(onDisk.has_value());
    EXPECT_EQ(ReadJournal(*onDisk), written);
    EXPECT_EQ(*onDisk, JournalOf(written)) << "nothing written after the last flush";
  };
  journal.FolderCreated("C:\\Ziel");
  expectOnDisk(PathRecord(JournalKind::FolderCreated, "C:\\Ziel"));
  journal.FileCreated("C:\\Ziel\\a");
  expectOnDisk(PathRecord(JournalKind::FileCreated, "C:\\Ziel\\a"));
  // FileReplaced hands back the path the caller must move the file to before replacing it; the
  // first one is kBackup.
  const std::string backup = journal.FileReplaced("C:\\Ziel\\b");
  EXPECT_EQ(backup, kBackup);
  expectOnDisk(PathRecord(JournalKind::FileReplaced, "C:\\Ziel\\b", kBackup));
  journal.FolderRemoved("C:\\Ziel\\c");
  expectOnDisk(PathRecord(JournalKind::FolderRemoved, "C:\\Ziel\\c"));
  journal.KeyCreated(RegRoot::LocalMachine, "Software\\Firma");
  expectOnDisk(KeyRecord(JournalKind::KeyCreated, RegRoot::LocalMachine, "Software\\Firma"));
  journal.KeyRemoved(RegRoot::Users, "Software\\Firma");
  expectOnDisk(KeyRecord(JournalKind::KeyRemoved, RegRoot::Users, "Software\\Firma"));
  // No old value means the value did not exist, which is recorded as NewValue; with one given, an
  // OldValue record keeps it for undo.
  journal.ValueChanged(RegRoot::CurrentUser, "Software\\Firma", "Neu", std::nullopt);
  expectOnDisk(KeyRecord(JournalKind::NewValue, RegRoot::CurrentUser, "Software\\Firma", "Neu"));
  journal.ValueChanged(RegRoot::CurrentUser, "Software\\Firma", "Zahl", DWord(7));
  expectOnDisk(Old(RegRoot::CurrentUser, "Software\\Firma", "Zahl", DWord(7)));
  EXPECT_FALSE(journal.Empty());
}

// The machine before the changes of Changes(), with the work folder of the
// run.
class Machine {
 public:
  // liesmich.txt holds the user's text, Alt exists to be removed, and the four old values and the
  // empty Leer key stand where Changes() says they were before the run.
  Machine() {
    sim.PutFile("C:\\Ziel\\liesmich.txt", "die Fassung des Benutzers");
    EXPECT_TRUE(files().CreateDirectory("C:\\Ziel\\Alt"));
    EXPECT_TRUE(files().CreateDirectory(kWork));
    sim.PutRegString(RegRoot::CurrentUser, "Software\\Firma\\Produkt", "Pfad",
                     "alt\twert\\mit\r\nZeilen");
    sim.PutRegString(RegRoot::LocalMachine, "Software\\Firma", "Bleibt", "ja");
    sim.PutRegString(RegRoot::ClassesRoot, ".tew", "", "%SystemRoot%\\x", RegType::ExpandString);
    sim.PutRegDWord(RegRoot::Users, ".DEFAULT\\Software\\Firma", "Zahl", 4294967295u);
    sim.PutRegBinary(RegRoot::CurrentConfig, "Software\\Firma", "Roh", {0x00, 0x01, 0xAB, 0xFF});
    // Leer is left empty so that the later DeleteEmptyKey can remove it.
    EXPECT_NE(registry().CreateKey(RegRoot::LocalMachine, "Software\\Firma\\Leer"), nullptr);
  }

  platform::Files& files() { return sim.platform().files; }
  platform::Registry& registry() { return sim.platform().registry; }

  // The changes the records of Changes() announce, made as the run made
  // them.
  void MakeChanges() {
    ASSERT_TRUE(files().CreateDirectory("C:\\Ziel\\Firma"));
    ASSERT_TRUE(files().WriteFile("C:\\Ziel\\Firma\\neu.dll", "neu"));
    files().CreateDirectory(std::string(kWork) + "\\Sicherung");
    // The user's file goes to the backup before the new one is written, the order the FileReplaced
    // record announces.
    ASSERT_TRUE(files().MoveFile("C:\\Ziel\\liesmich.txt", kBackup, false));
    ASSERT_TRUE(files().WriteFile("C:\\Ziel\\liesmich.txt", "die neue Fassung"));
    ASSERT_TRUE(files().RemoveDirectory("C:\\Ziel\\Alt"));
    const auto made = registry().CreateKey(RegRoot::CurrentUser, "Software\\Firma\\Produkt\\Neu");
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(made->WriteString("Wert", "neu"));
    ASSERT_TRUE(registry().DeleteEmptyKey(RegRoot::LocalMachine, "Software\\Firma\\Leer"));
    ASSERT_TRUE(registry()
                    .OpenKey(RegRoot::CurrentUser, "Software\\Firma\\Produkt")
                    ->WriteString("Pfad", "neu"));
    // Deleting the default value of .tew changes an existing value, so undo restores it from its
    // OldValue record.
    ASSERT_TRUE(registry().OpenKey(RegRoot::ClassesRoot, ".tew")->DeleteValue(""));
    ASSERT_TRUE(
        registry().OpenKey(RegRoot::Users, ".DEFAULT\\Software\\Firma")->WriteDWord("Zahl", 1));
    ASSERT_TRUE(
        registry().OpenKey(RegRoot::CurrentConfig, "Software\\Firma")->WriteBinary("Roh", {0x02}));
  }

  platform::sim::SimPlatform sim;
};

// Whoever wrote the journal, this version or the one before, undoing it
// puts the machine back as it was, and the journal and its backups go.
TEST(Journal, UndoingAJournalPutsTheMachineBack) {
  for (const bool earlier : {false, true}) {
    SCOPED_TRACE(earlier ? "journal of the version before" : "journal of this version");
    Machine machine;
    // A snapshot of the whole simulated machine, taken before any journal or change exists, to
    // compare with after undo.
    const std::string before = machine.sim.Describe();
    if (earlier) {
      // Placed as raw bytes, just as a run writing the older format would have left it.
      machine.sim.PutFile(kJournal, kEarlierJournal);
    } else {
      Journal journal(machine.files());
      ASSERT_TRUE(journal.Open(kWork));
      journal.FolderCreated("C:\\Ziel\\Firma");
      journal.FileCreated("C:\\Ziel\\Firma\\neu.dll");
      ASSERT_EQ(journal.FileReplaced("C:\\Ziel\\liesmich.txt"), kBackup);
      journal.FolderRemoved("C:\\Ziel\\Alt");
      journal.KeyCreated(RegRoot::CurrentUser, "Software\\Firma\\Produkt\\Neu");
      journal.KeyRemoved(RegRoot::LocalMachine, "\\Software\\Firma\\Leer");
      journal.ValueChanged(RegRoot::CurrentUser, "Software\\Firma\\Produkt\\Neu", "Wert",
                           std::nullopt);
      journal.ValueChanged(RegRoot::CurrentUser, "Software\\Firma\\Produkt", "Pfad",
                           Text(RegType::String, "alt\twert\\mit\r\nZeilen"));
      journal.ValueChanged(RegRoot::ClassesRoot, ".tew", "",
                           Text(RegType::ExpandString, "%SystemRoot%\\x"));
      journal.ValueChanged(RegRoot::Users, ".DEFAULT\\Software\\Firma", "Zahl", DWord(4294967295u));
      journal.ValueChanged(RegRoot::CurrentConfig, "Software\\Firma", "Roh",
                           Binary({0x00, 0x01, 0xAB, 0xFF}));
      journal.KeyCreated(RegRoot::DynData, "Firma");
      journal.Close();
      // Close leaves exactly the current-format bytes of Changes(), the same records the older
      // journal holds.
      EXPECT_EQ(machine.files().ReadFile(kJournal), JournalOf(Changes()));
    }
    // The changes follow their records, as in a real run.
    machine.MakeChanges();
    ASSERT_NE(machine.sim.Describe(), before);
    ASSERT_TRUE(HasJournal(machine.files(), kWork));

    // An empty list means every record was undone, the key under DynData included.
    EXPECT_EQ(UndoJournal(machine.files(), machine.registry(), kWork), std::vector<std::string>{});
    EXPECT_EQ(machine.sim.Describe(), before);
    EXPECT_FALSE(HasJournal(machine.files(), kWork));
  }
}

// A record cut off is not acted on, nor one of an unknown kind and what
// follows it; the whole records before them are undone.
TEST(Journal, UndoingActsOnWholeRecordsOnly) {
  struct Case {
    const char* what;
    std::string tail;
  };
  // The record for b, used below both whole and cut off before its LF.
  const std::string created = JournalLine(PathRecord(JournalKind::FileCreated, "C:\\Ziel\\b"));
  for (const Case& c : std::vector<Case>{
           {"cut off", created.substr(0, created.size() - 1)},
           {"unknown kind", "FileMoved\tC:\\\\Ziel\\\\b\r\n"},
           {"unknown kind, then a whole record", "FileMoved\tC:\\\\Ziel\\\\c\r\n" + created},
       }) {
    SCOPED_TRACE(c.what);
    Machine machine;
    machine.sim.PutFile("C:\\Ziel\\a", "a");
    machine.sim.PutFile("C:\\Ziel\\b", "b");
    machine.sim.PutFile("C:\\Ziel\\c", "c");
    machine.sim.PutFile(
        kJournal,
        JournalHead() + JournalLine(PathRecord(JournalKind::FileCreated, "C:\\Ziel\\a")) + c.tail);
    // Only a's record is whole and known, so a is deleted, while b and c, whose records are cut
    // off or follow an unknown kind, stay.
    EXPECT_TRUE(UndoJournal(machine.files(), machine.registry(), kWork).empty());
    EXPECT_FALSE(machine.files().FileExists("C:\\Ziel\\a"));
    EXPECT_TRUE(machine.files().FileExists("C:\\Ziel\\b"));
    EXPECT_TRUE(machine.files().FileExists("C:\\Ziel\\c"));
  }
}

// What cannot be put back is named for the user, a root by its full name
// whichever way the journal wrote it.
TEST(Journal, UndoingNamesWhatCouldNotBePutBack) {
  for (const bool earlier : {false, true}) {
    SCOPED_TRACE(earlier ? "journal of the version before" : "journal of this version");
    Machine machine;
    // There are three obstacles: a user's file keeps Firma from being removed, denied writes keep
    // the backup from returning over liesmich.txt, and the denied CurrentUser root blocks
    // restoring Pfad.
    machine.sim.PutFile("C:\\Ziel\\Firma\\vom Benutzer.txt", "x");
    machine.sim.PutFile(kBackup, "die Fassung des Benutzers");
    machine.sim.DenyWrites("C:\\Ziel\\liesmich.txt");
    machine.sim.DenyRegistryRoot(RegRoot::CurrentUser);
    machine.sim.PutFile(kJournal, earlier ? kEarlierJournal : JournalOf(Changes()));

    // The list comes out in reverse record order: Pfad is the eighth record, liesmich.txt the
    // third and Firma the first. The older format's numbered root is named in full as well.
    EXPECT_EQ(
        UndoJournal(machine.files(), machine.registry(), kWork),
        (std::vector<std::string>{
            "HKEY_CURRENT_USER\\Software\\Firma\\Produkt (Pfad)",
            "C:\\Ziel\\liesmich.txt (die frühere Datei liegt in " + std::string(kBackup) + ")",
            "C:\\Ziel\\Firma",
        }));
    // A backup that could not be moved back is left in place, and the message above tells the user
    // where it is.
    EXPECT_TRUE(machine.files().FileExists(kBackup)) << "the user's file stays where it is";
  }
}

}  // namespace
}  // namespace records
