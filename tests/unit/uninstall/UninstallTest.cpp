/*
 * Tests the uninstaller against a simulated Windows machine: the fixture installs the example
 * product's files, shortcuts and registry values, the uninstaller's copy and the run's protected
 * copies under C:\Windows, and items of another product beside them. Each test changes that
 * machine or the record through Record, Forge or CreatedFolders, then calls RunUninstaller through
 * Run. It then checks the exit code, which paths and keys remain, the message boxes and the events
 * of the progress view. Parameterized suites cover leftover folders, records refused outright and
 * forged records. A last plain test checks RefuseValue's registry rules directly.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/sim/SimPlatform.h"
#include "records/Journal.h"
#include "records/RegistryRoots.h"
#include "records/TrustedCopies.h"
#include "records/UnfinishedRuns.h"
#include "tests/support/ExampleUninstallInf.h"
#include "uninstall/RemovalPlan.h"
#include "uninstall/UninstallProgram.h"

namespace uninstall {
namespace {

using platform::MsgAnswer;
using platform::MsgIcon;
using platform::RegRoot;

// Installation folder that the example record names as MainDir; In() builds every product path
// below it.
constexpr const char* kMain = "C:\\Programme\\Firma\\Produkt 2.1";
// The record the tests pass as the first argument; Record writes it together with its protected
// copy.
constexpr const char* kInf = "C:\\Programme\\Firma\\Produkt 2.1\\Uninstall.inf";
// The uninstaller's copy: Run makes it the module path, and the fixture's UninstallString names
// it, so a removal may delete the running program itself.
constexpr const char* kCopy = "C:\\Windows\\Inst_Produkt_remove.exe";
// The run's copies of Uninstall.inf and of the list of created folders.
constexpr const char* kTrustedInf = "C:\\Windows\\Inst_Produkt_remove.inf";
// Written only by CreatedFolders; the plan deletes it as its very last step, after kTrustedInf.
constexpr const char* kTrustedList = "C:\\Windows\\Inst_Produkt_remove_extra.inf";
// UTF-8 here; the file holds it in the ANSI code page.
constexpr const char* kPrograms = "C:\\WINDOWS\\Startmenü\\Programme";
// The product's entry in the list of installed programs; the fixture fills it, and most removals
// are expected to delete the whole key.
constexpr const char* kUninstallKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Produkt";

// The lines as the run writes them: Windows-1252, CR LF after every line.
std::string AnsiFile(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    for (size_t k = 0; k < line.size(); ++k) {
      // Unsigned, so the comparison with 0xC3 works whether or not char is signed.
      const auto c = static_cast<unsigned char>(line[k]);
      // A two-byte UTF-8 sequence led by 0xC3 covers U+00C0 to U+00FF, which Windows-1252 stores
      // as one byte equal to the code point. For example, ü is C3 BC, and 0xBC + 0x40 = 0xFC.
      // Other bytes, including other lead bytes, are copied unchanged.
      if (c == 0xC3 && k + 1 < line.size()) {
        text += static_cast<char>(static_cast<unsigned char>(line[++k]) + 0x40);
      } else {
        text += line[k];
      }
    }
    // Every line gets CR LF, the last one too. A replacement that holds "\r\n" of its own
    // therefore becomes several file lines.
    text += "\r\n";
  }
  return text;
}

// Joins with a single backslash; for example, In("Daten") gives "C:\Programme\Firma\Produkt
// 2.1\Daten", and In("..") gives a path that still holds "..".
std::string In(const std::string& relative) {
  return std::string(kMain) + "\\" + relative;
}

// Replaces the line that starts with `start` (up to its '=').
std::vector<std::string> With(std::vector<std::string> lines, const std::string& start,
                              const std::string& replacement) {
  // Every matching line is replaced, not only the first.
  for (std::string& line : lines) {
    // The "=" keeps "File2" from also matching "File20". The whole-line match handles keys given
    // with their value, such as a full Path="..." line or a section header like "[Links]". An
    // empty replacement leaves a blank line rather than deleting it.
    if (line.starts_with(start + "=") || line == start)
      line = replacement;
  }
  // The vector arrives by value, so the caller's lines stay as they were and calls can be chained.
  return lines;
}

// What the closing message says after the line of what was removed; empty
// when nothing stayed.
std::string WhatStayed(const std::string& closing) {
  // The closing message is made of paragraphs separated by blank lines; the paragraph that starts
  // with "Entfernt: " is the count of removed items.
  const size_t removed = closing.find("\n\nEntfernt: ");
  // If `removed` is npos, removed + 2 wraps around in size_t; the check below discards the result
  // of that search.
  const size_t next = closing.find("\n\n", removed + 2);
  // Returns everything after the paragraph of counts. Both searches must succeed, so a message
  // with no further paragraph gives the empty string.
  return removed == std::string::npos || next == std::string::npos ? std::string()
                                                                   : closing.substr(next + 2);
}

// Stores each view call as a string in `events`, in call order, so tests can compare the first
// status line and the final "finish".
class RecordingView : public RemovalView {
 public:
  void Open(std::string_view caption, int steps) override {
    // For example "open Produkt 2.1 wird deinstalliert 14": the caption, a space, then the number
    // of steps.
    events.push_back("open " + std::string(caption) + " " + std::to_string(steps));
  }
  void SetStatus(std::string_view text) override { events.push_back(std::string(text)); }
  // Only the latest value is kept, so after a full run `last` equals the number of steps opened
  // with.
  void SetProgress(int done) override { last = done; }
  void Finish() override { events.push_back("finish"); }

  // Stays empty during silent runs, which open no view.
  std::vector<std::string> events;
  int last = 0;
};

// A machine with the example product installed as the run leaves it, and
// things of others around it.
class Uninstaller : public testing::Test {
 protected:
  // The Programs folder must be set before Install, because the shortcuts and the program folder
  // are placed under it.
  Uninstaller() {
    sim_.SetSpecialFolder(platform::SpecialFolder::Programs, kPrograms);
    // Machine state that exists before any installation; it is not part of the product.
    sim_.PutRegString(RegRoot::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion",
                      "ProgramFilesDir", "C:\\Programme");
    Install(testing_support::ExampleUninstallLines());
  }

  // Installs the product as the run leaves it, then the other product's items. Tests call it once
  // through the constructor; Leftovers and other tests then rewrite only the record.
  void Install(const std::vector<std::string>& lines) {
    const std::string main = kMain;
    Put(main + "\\produkt.exe");
    Put(main + "\\liesmich.txt");
    // Daten is an empty folder that the record lists as a directory, so removing it needs no files
    // deleted first.
    MakeFolder(main + "\\Daten");
    Put(std::string(kPrograms) + "\\Firma\\Produkt\\Produkt.lnk");
    Put(std::string(kPrograms) + "\\Firma\\Produkt\\Produkt 2.1 deinstallieren.lnk");
    // The copy is put as a plain file; Run only sets it as the module path.
    Put(kCopy);
    // Writes Uninstall.inf and the protected copy from the same lines, so the two match byte for
    // byte.
    Record(lines);
    sim_.PutRegString(RegRoot::CurrentUser, "Software\\Firma\\Produkt", "Pfad", main);
    sim_.PutRegString(RegRoot::LocalMachine, kUninstallKey, "DisplayName", "Produkt 2.1");
    // This value ties the entry to kInf. AnotherInstallationsUninstallEntryAndCopyStay changes it
    // to name another record and expects the entry and the copy to stay.
    sim_.PutRegString(RegRoot::LocalMachine, kUninstallKey, "UninstallString",
                      "\"" + std::string(kCopy) + "\" \"" + kInf + "\"");
    // What Apps & Features shows besides.
    sim_.PutRegString(RegRoot::LocalMachine, kUninstallKey, "InstallLocation", main);
    sim_.PutRegDWord(RegRoot::LocalMachine, kUninstallKey, "EstimatedSize", 4);
    sim_.PutRegDWord(RegRoot::LocalMachine, kUninstallKey, "NoRepair", 1);
    sim_.PutRegString(RegRoot::LocalMachine, kUninstallKey, "QuietUninstallString",
                      "\"" + std::string(kCopy) + "\" \"" + kInf + "\" /silent");
    // The vendor key under HKLM holds only this product's version key.
    // SilentlyRemovesEverything... expects Software\Firma to vanish once this key is gone.
    sim_.PutRegString(RegRoot::LocalMachine, "Software\\Firma\\Produkt\\2.1", "Company", "Firma");
    sim_.PutRegString(RegRoot::LocalMachine, "Software\\Firma\\Produkt\\2.1", "Name", "Anna");
    // Others' things beside the product's.
    Put("C:\\Programme\\Firma\\Anderes\\anderes.exe");
    Put(std::string(kPrograms) + "\\Firma\\Anderes.lnk");
    Put("C:\\Windows\\win.ini");
    Put("C:\\Windows\\notepad.exe");
    Put("C:\\autoexec.bat");
    sim_.PutRegString(RegRoot::CurrentUser, "Software\\Firma\\Anderes", "Pfad", "x");
    sim_.PutRegString(RegRoot::LocalMachine,
                      "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Anderes",
                      "DisplayName", "Anderes");
  }

  // Uninstall.inf as the run leaves it: in `inf` and as its copy beside the
  // uninstaller's copy, named by the AppName of its lines.
  void Record(const std::vector<std::string>& lines, const std::string& inf = kInf) {
    // The record passed in goes to `inf`, kInf by default; the protected copy always goes to
    // C:\Windows.
    sim_.PutFile(inf, AnsiFile(lines));
    // Used as the copy's name when no line carries an AppName.
    std::string appName = "1";
    for (const std::string& line : lines) {
      // Strips the 9 characters of `AppName="` and the closing quote. For example,
      // `AppName="Produkt"` has 17 characters, substr(9, 7) gives Produkt, and the copy becomes
      // kTrustedInf. The size check needs at least one character between the quotes. When several
      // lines match, the last one wins.
      if (line.starts_with("AppName=\"") && line.size() > 10)
        appName = line.substr(9, line.size() - 10);
    }
    // Written from the same lines as the record, so both files hold the same bytes, ANSI-encoded
    // and CR LF included.
    sim_.PutFile("C:\\Windows\\Inst_" + appName + "_remove.inf", AnsiFile(lines));
  }

  // An Uninstall.inf changed after the run: the run's copy stays as it was.
  void Forge(const std::vector<std::string>& lines) { sim_.PutFile(kInf, AnsiFile(lines)); }

  // The list of created folders as the run leaves it: beside Uninstall.inf
  // in `mainDir` and as its copy.
  void CreatedFolders(const std::string& list, const std::string& mainDir = kMain) {
    // The list lies beside the record in `mainDir`. TheCreatedFoldersAreReadFromTheRunsCopyOnly
    // shows that the uninstaller does not read this one.
    sim_.PutFile(mainDir + "\\UninstallExtra.inf", list);
    // The protected copy always has the same name, whatever `mainDir` is.
    sim_.PutFile(kTrustedList, list);
  }

  // The content names the path, so no two files are alike.
  void Put(const std::string& path) { sim_.PutFile(path, "Inhalt von " + path); }

  void MakeFolder(const std::string& path) {
    // The search starts at index 3 to skip the drive root "C:\". Each prefix that ends before a
    // backslash is created in turn. For example, "C:\Leer\A" creates "C:\Leer" and then, after the
    // loop, "C:\Leer\A".
    for (size_t k = path.find('\\', 3); k != std::string::npos; k = path.find('\\', k + 1))
      sim_.platform().files.CreateDirectory(path.substr(0, k));
    sim_.platform().files.CreateDirectory(path);
  }

  int Run(std::vector<std::string> arguments) {
    // Set again on each call, so a second Run in the same test again presents itself as the copy,
    // with fresh arguments.
    sim_.SetModulePath(kCopy);
    sim_.SetArguments(std::move(arguments));
    // Returns the uninstaller's exit code, such as kRemoved, kCancelled or kRefusedOrFailed.
    return RunUninstaller(sim_.platform(), view_);
  }

  bool Exists(const std::string& path) {
    // True for a file or a folder, so one check covers both kinds of leftover.
    return sim_.platform().files.FileExists(path) || sim_.platform().files.DirectoryExists(path);
  }

  // Every removal test ends here: the other product's file and shortcut, the system files and both
  // of its registry entries must all still exist.
  void ExpectOthersUntouched() {
    for (const char* path :
         {"C:\\Programme\\Firma\\Anderes\\anderes.exe", "C:\\Windows\\win.ini",
          "C:\\Windows\\notepad.exe", "C:\\autoexec.bat", "C:\\Windows\\System32"}) {
      EXPECT_TRUE(Exists(path)) << path;
    }
    EXPECT_TRUE(Exists(std::string(kPrograms) + "\\Firma\\Anderes.lnk"));
    EXPECT_TRUE(sim_.RegString(RegRoot::CurrentUser, "Software\\Firma\\Anderes", "Pfad"));
    EXPECT_TRUE(sim_.RegKeyExists(
        RegRoot::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Anderes"));
  }

  // Used where the uninstaller must change nothing: refusals and the answer No.
  void ExpectProductUntouched() {
    for (const std::string& path :
         {std::string(kMain) + "\\produkt.exe", std::string(kMain) + "\\liesmich.txt",
          std::string(kInf), std::string(kMain) + "\\Daten", std::string(kCopy)}) {
      EXPECT_TRUE(Exists(path)) << path;
    }
    EXPECT_TRUE(sim_.RegString(RegRoot::CurrentUser, "Software\\Firma\\Produkt", "Pfad"));
    EXPECT_TRUE(sim_.RegKeyExists(RegRoot::LocalMachine, kUninstallKey));
  }

  // The simulated machine; the fixture and the tests reach files and registry through
  // sim_.platform().
  platform::sim::SimPlatform sim_;
  RecordingView view_;
};

// Builds the plan directly from the protected copies and checks its order. Shortcuts and their
// folder go first, then registry keys, then recorded files in reverse, the record, the folders
// deepest first, and finally the copies. The 14 steps here are the 14 the view opens with in
// AsksNamingTheProduct....
TEST_F(Uninstaller, ThePlanUndoesTheExampleRunInReverseOrder) {
  // kTrustedInf and kTrustedList.
  const records::InstalledItems record =
      records::ReadTrustedCopies(sim_.platform(), "C:\\Windows", "Produkt").value();
  // value() throws if the copies could not be read, which fails the test before any other check.
  EXPECT_EQ(record.ProductTitle(), "Produkt 2.1");
  EXPECT_EQ(record.files, (std::vector<std::string>{std::string(kMain) + "\\produkt.exe",
                                                    std::string(kMain) + "\\liesmich.txt"}))
      << "[ExtraFiles] repeats [Files]: each path once";
  const ProtectedFolders folders(sim_.platform());
  // The plan is only made for a record that RefuseRecord accepts; it returns a reason, so false
  // means accepted.
  ASSERT_FALSE(RefuseRecord(record, kInf, folders));

  const RemovalPlan plan = MakeRemovalPlan(record, kInf, sim_.platform(), folders);
  std::vector<std::string> order;
  for (const Step& step : plan.steps) {
    // Registry steps carry no path, so they are named by their root's name and key, for example
    // "HKEY_CURRENT_USER\Software\Firma\Produkt".
    order.push_back(step.kind == StepKind::RegistryValues
                        ? std::string(records::RootName(step.root)) + "\\" + step.key
                        : step.path);
  }
  const std::string programs = kPrograms;
  EXPECT_EQ(order, (std::vector<std::string>{
                       programs + "\\Firma\\Produkt\\Produkt.lnk",
                       programs + "\\Firma\\Produkt\\Produkt 2.1 deinstallieren.lnk",
                       programs + "\\Firma\\Produkt",
                       "HKEY_CURRENT_USER\\Software\\Firma\\Produkt",
                       "HKEY_LOCAL_MACHINE\\" + std::string(kUninstallKey),
                       "HKEY_LOCAL_MACHINE\\Software\\Firma\\Produkt\\2.1",
                       std::string(kMain) + "\\liesmich.txt",
                       std::string(kMain) + "\\produkt.exe",
                       kInf,
                       std::string(kMain) + "\\Daten",
                       kMain,
                       kCopy,
                       kTrustedInf,
                       kTrustedList,
                   }));
  // The unchanged example holds nothing that the rules skip.
  EXPECT_TRUE(plan.skipped.empty());
}

TEST_F(Uninstaller, SilentlyRemovesEverythingTheFileRecordsAndNothingElse) {
  // The switch is given in capitals here and in lower case elsewhere; both lead to a silent run.
  EXPECT_EQ(Run({kInf, "/SILENT"}), kRemoved);
  EXPECT_TRUE(sim_.Messages().empty()) << "no questions, no messages";
  EXPECT_TRUE(view_.events.empty()) << "no window";

  for (const std::string& path :
       {std::string(kMain), std::string(kCopy), std::string(kPrograms) + "\\Firma\\Produkt",
        std::string(kTrustedInf), std::string(kTrustedList)}) {
    EXPECT_FALSE(Exists(path)) << path;
  }
  // This Firma folder still holds the other product's shortcut, so only Firma\Produkt goes.
  EXPECT_TRUE(Exists(std::string(kPrograms) + "\\Firma")) << "holds another product's shortcut";
  EXPECT_TRUE(Exists("C:\\Programme\\Firma")) << "the target's parent is not the product's";
  EXPECT_FALSE(sim_.RegKeyExists(RegRoot::CurrentUser, "Software\\Firma\\Produkt"));
  // The product key goes, but its parent stays because it still holds the other product's key.
  EXPECT_TRUE(sim_.RegKeyExists(RegRoot::CurrentUser, "Software\\Firma"));
  EXPECT_FALSE(sim_.RegKeyExists(RegRoot::LocalMachine, kUninstallKey));
  EXPECT_FALSE(sim_.RegKeyExists(RegRoot::LocalMachine, "Software\\Firma"))
      << "the emptied vendor key goes with its empty parents";
  EXPECT_TRUE(sim_.RegKeyExists(RegRoot::LocalMachine, "Software"));
  // Nothing was in use, so no deletion waits for a restart.
  EXPECT_TRUE(sim_.RestartDeletes().empty());
  ExpectOthersUntouched();
}

// A setup of a new version whose process died while it replaced the
// product's files.
class AfterAKilledSetup : public Uninstaller {
 protected:
  // Leaves the machine as a setup that was killed mid-way would. The work folder is noted as a
  // running run, and the journal records a created file and a replaced one. Each journal entry is
  // written before its file changes, in the same order as a real run.
  AfterAKilledSetup() {
    auto& files = sim_.platform().files;
    const std::string main = kMain;
    files.CreateDirectory(kWork);
    records::NoteRunning(sim_.platform().registry, kWork);
    records::Journal journal(files);
    journal.Open(kWork);
    // Noted as created before it is written, so undoing the run deletes it.
    journal.FileCreated(main + "\\neu.dll");
    files.WriteFile(main + "\\neu.dll", "Version 3");
    // The journal names the backup path, and the original is moved there before the half-written
    // new version takes its place.
    const std::string backup = journal.FileReplaced(main + "\\produkt.exe");
    files.MoveFile(main + "\\produkt.exe", backup, false);
    files.WriteFile(main + "\\produkt.exe", "Version 3, halb");
  }

  // The work folder of the dead run; it must be gone once the uninstaller has undone the run.
  static constexpr const char* kWork = "C:\\Windows\\Temp\\tewol_inst";
};

TEST_F(AfterAKilledSetup, TheUninstallerFirstUndoesThatRunThenRemovesTheProductWhole) {
  // The half-replaced produkt.exe and neu.dll are gone afterward together with the whole
  // installation folder, so the dead run was rolled back first or folded into the removal.
  EXPECT_EQ(Run({kInf, "/silent"}), kRemoved);
  EXPECT_FALSE(Exists(kMain)) << "the file of the dead run went too";
  EXPECT_FALSE(Exists(kWork));
  EXPECT_FALSE(records::RunsNoted(sim_.platform().registry));
  ExpectOthersUntouched();
}

// While another process holds the single-instance lock, a setup counts as running, so its noted
// runs are not undone.
TEST_F(AfterAKilledSetup, WhileASetupRunsItsRunsAreItsOwn) {
  sim_.HoldLockElsewhere(records::kSingleInstanceLock);
  EXPECT_EQ(Run({kInf, "/silent"}), kRemoved);
  EXPECT_TRUE(Exists(std::string(kMain) + "\\neu.dll"));
  // The run stays noted and neu.dll stays, even though the product itself is removed.
  EXPECT_TRUE(records::RunsNoted(sim_.platform().registry));
}

TEST_F(Uninstaller, AsksNamingTheProductShowsProgressAndSaysWhatWasLeft) {
  // A file the record does not list keeps Daten, and therefore kMain too.
  Put(std::string(kMain) + "\\Daten\\meine Notizen.txt");
  EXPECT_EQ(Run({kInf}), kRemoved);

  // Two message boxes: the question before anything changes, and the closing report.
  ASSERT_EQ(sim_.Messages().size(), 2u);
  const auto& question = sim_.Messages()[0];
  EXPECT_EQ(question.caption, "Produkt 2.1 deinstallieren");
  EXPECT_EQ(question.text,
            "Möchten Sie Produkt 2.1 und alle seine Bestandteile von diesem Computer entfernen?");
  EXPECT_EQ(question.icon, MsgIcon::Question);
  ASSERT_GE(view_.events.size(), 3u);
  // 14 steps, the same count that ThePlanUndoesTheExampleRunInReverseOrder traced step by step.
  EXPECT_EQ(view_.events.front(), "open Produkt 2.1 wird deinstalliert 14");
  // The first status line is the first step of the plan: the first shortcut.
  EXPECT_EQ(view_.events[1], "Verknüpfung wird entfernt: " + std::string(kPrograms) +
                                 "\\Firma\\Produkt\\Produkt.lnk");
  EXPECT_EQ(view_.events.back(), "finish");
  // Progress reaches the full count even though two folders stay.
  EXPECT_EQ(view_.last, 14);

  const auto& closing = sim_.Messages()[1];
  EXPECT_EQ(closing.icon, MsgIcon::Information);
  // Folders that stay are listed deepest first: Daten, then the installation folder that holds it.
  EXPECT_EQ(closing.text,
            "Produkt 2.1 wurde von diesem Computer entfernt, bis auf das Folgende.\n\n"
            "Entfernt: 2 Dateien, 2 Verknüpfungen, 1 Ordner, 9 Registrierungseinträge.\n\n"
            "Erhalten geblieben, weil sie Dateien enthalten, die Sie selbst angelegt haben:\n" +
                std::string(kMain) + "\\Daten\n" + kMain);
  EXPECT_TRUE(Exists(std::string(kMain) + "\\Daten\\meine Notizen.txt"));
  EXPECT_FALSE(Exists(std::string(kMain) + "\\produkt.exe"));
  EXPECT_FALSE(Exists(kInf));
}

// The vendor folder, parent of kMain; it goes only when a list of created folders names it and it
// ends up empty.
constexpr const char* kCompany = "C:\\Programme\\Firma";
// The other product beside this one, as `removedFirst` takes it away.
const std::vector<std::string> kOtherProduct = {"C:\\Programme\\Firma\\Anderes\\anderes.exe",
                                                "C:\\Programme\\Firma\\Anderes"};
// Heading used when a folder stays because it holds files the run did not write.
constexpr const char* kKeptFiles =
    "Erhalten geblieben, weil sie Dateien enthalten, die Sie selbst angelegt haben:\n";
// Heading used when a folder stays because it holds a folder that is not the product's.
constexpr const char* kKeptFolders =
    "Erhalten geblieben, weil sie Ordner enthalten, die nicht zu Produkt 2.1 gehören:\n";

// The list of created folders as the run writes it: UTF-8 with byte-order
// mark, CR LF.
std::string CreatedList(const std::vector<std::string>& folders) {
  // Starts with the UTF-8 byte-order mark. For example, CreatedList({kCompany, kMain}) gives
  // "[Created]", "FolderCount=2", "Folder1=C:\Programme\Firma" and
  // "Folder2=C:\Programme\Firma\Produkt 2.1", each followed by CR LF.
  std::string text =
      "\xEF\xBB\xBF[Created]\r\nFolderCount=" + std::to_string(folders.size()) + "\r\n";
  for (size_t n = 0; n < folders.size(); ++n)
    text += "Folder" + std::to_string(n + 1) + "=" + folders[n] + "\r\n";
  return text;
}

// A leftover scenario. Each list is applied in the order the test lists them, and the folders in
// `gone` and `stay` are checked after the removal.
struct LeftoverCase {
  // Also the test's name, through the instantiation's name generator, so it must remain a valid
  // identifier.
  const char* name = "";
  /// Files of the user or of others, put before the removal.
  std::vector<std::string> files = {};
  // Created with all their parents by MakeFolder, each without content.
  std::vector<std::string> emptyFolders = {};
  /// Taken away before the removal.
  std::vector<std::string> removedFirst = {};
  /// Folders Windows will not let go.
  std::vector<std::string> denied = {};
  /// UninstallExtra.inf; none when nullopt.
  std::optional<std::string> createdList = {};
  // Paths that must not exist afterward.
  std::vector<std::string> gone = {};
  // Paths that must still exist afterward.
  std::vector<std::string> stay = {};
  /// The closing message after its line of what was removed.
  std::string leftovers = {};
};

// gtest finds this overload when it prints a parameter, so failures show the case's name instead
// of its bytes.
void PrintTo(const LeftoverCase& c, std::ostream* out) {
  *out << c.name;
}

// The example installation with a third file in folders the run made for it
// and the log of an unattended run.
class Leftovers : public Uninstaller, public testing::WithParamInterface<LeftoverCase> {
 protected:
  // Widens the example record to three files, the third in folders Hilfe and Hilfe\Bilder. The
  // embedded "\r\n" in the File2 and ExFile2 replacements adds the File3 and ExFile3 lines. Record
  // rewrites both copies, so the widened record is accepted.
  Leftovers() {
    std::vector<std::string> lines =
        With(testing_support::ExampleUninstallLines(), "FileCount", "FileCount=3");
    lines = With(lines, "File2", "File2=" + In("liesmich.txt") + "\r\nFile3=" + In(kPicture));
    lines = With(lines, "ExtraCount", "ExtraCount=3");
    lines = With(lines, "ExFile2", "ExFile2=" + In("liesmich.txt") + "\r\nExFile3=" + In(kPicture));
    Record(lines);
    Put(In(kPicture));
    // A log of an unattended run in the run's own form. It goes unless a case overwrites it with
    // other content, as ALogTheRunDidNotWriteStays does.
    sim_.PutFile(In("Setup.log"),
                 "\xEF\xBB\xBFUnbeaufsichtigte Installation von Produkt 2.1\r\nErgebnis: 0\r\n");
  }

  // Relative to kMain; both folders of this path exist only because of this file.
  static constexpr const char* kPicture = "Hilfe\\Bilder\\bild.png";
};

TEST_P(Leftovers, OnlyWhatHoldsSomethingNotInstalledStaysAndTheMessageSaysWhy) {
  const LeftoverCase& c = GetParam();
  for (const std::string& file : c.files)
    sim_.PutFile(file, "von Anna");
  for (const std::string& folder : c.emptyFolders)
    MakeFolder(folder);
  // Each path is tried as a file and as a folder, so one list can hold both kinds; the call that
  // does not fit does nothing to the machine.
  for (const std::string& path : c.removedFirst) {
    sim_.platform().files.DeleteFile(path);
    sim_.platform().files.RemoveDirectory(path);
  }
  for (const std::string& folder : c.denied)
    sim_.DenyWrites(folder);
  // Without a list, no folder above the ones the record names is touched.
  if (c.createdList)
    CreatedFolders(*c.createdList);

  EXPECT_EQ(Run({kInf}), kRemoved);
  for (const std::string& path : c.gone)
    EXPECT_FALSE(Exists(path)) << path;
  for (const std::string& path : c.stay)
    EXPECT_TRUE(Exists(path)) << path;
  // Whatever stays, the run's own files are always gone, the record and the list beside it
  // included.
  for (const char* ours : {"produkt.exe", "liesmich.txt", "Hilfe\\Bilder\\bild.png",
                           "Uninstall.inf", "UninstallExtra.inf"}) {
    EXPECT_FALSE(sim_.platform().files.FileExists(In(ours))) << ours;
  }
  // Even a list that names C:\Programme may not remove it.
  EXPECT_TRUE(Exists("C:\\Programme")) << "the program files folder";
  ASSERT_EQ(sim_.Messages().size(), 2u);
  const std::string& closing = sim_.Messages()[1].text;
  EXPECT_EQ(WhatStayed(closing), c.leftovers) << closing;
  // The closing message says "vollständig" exactly when WhatStayed finds nothing, so the two
  // checks agree.
  EXPECT_EQ(closing.starts_with("Produkt 2.1 wurde vollständig"), c.leftovers.empty()) << closing;
}

// Covers each reason a folder stays: a user file, a log the run did not write, an empty foreign
// folder, a refused deletion, and a parent the run did not make. It also covers list entries that
// are refused for safety or are unreadable. ForgedEntriesAreLeftAlone lists its refused entries
// deepest first. AListThatIsNoneChangesNothing gives a count that is not a number and trailing
// zero and 0xFF bytes, and expects the vendor folder to stay.
INSTANTIATE_TEST_SUITE_P(
    Uninstaller, Leftovers,
    testing::Values(
        LeftoverCase{.name = "EverythingOfTheRunGoesTheCompanyFolderIsNotTouchedWithoutAList",
                     .gone = {kMain},
                     .stay = {kCompany}},
        LeftoverCase{.name = "TheUsersFileBesideTheLogStays",
                     .files = {In("meine Notizen.txt")},
                     .gone = {In("Setup.log"), In("Hilfe"), In("Daten")},
                     .stay = {In("meine Notizen.txt")},
                     .leftovers = kKeptFiles + std::string(kMain)},
        LeftoverCase{.name = "ALogTheRunDidNotWriteStays",
                     .files = {In("Setup.log")},
                     .stay = {In("Setup.log")},
                     .leftovers = kKeptFiles + std::string(kMain)},
        LeftoverCase{
            .name = "AUsersFileKeepsTheFoldersThatHoldIt",
            .files = {In("Hilfe\\Bilder\\meins.png")},
            .gone = {In("Daten")},
            .stay = {In("Hilfe\\Bilder\\meins.png")},
            .leftovers = kKeptFiles + In("Hilfe\\Bilder") + "\n" + In("Hilfe") + "\n" + kMain},
        LeftoverCase{.name = "AnEmptyFolderTheRunDidNotMakeStays",
                     .emptyFolders = {In("Hilfe\\Neuer Ordner")},
                     .gone = {In("Daten")},
                     .stay = {In("Hilfe\\Neuer Ordner")},
                     .leftovers = kKeptFolders + In("Hilfe") + "\n" + kMain},
        LeftoverCase{
            .name = "AFolderWindowsWillNotRemove",
            .denied = {In("Daten")},
            .gone = {In("Hilfe")},
            .leftovers = "Erhalten geblieben, weil Windows das Entfernen verweigert hat:\n" +
                         In("Daten") + "\n" + kMain},
        LeftoverCase{.name = "TheProgramFoldersEmptyParentStaysWhenTheRunDidNotMakeIt",
                     .removedFirst = {std::string(kPrograms) + "\\Firma\\Anderes.lnk"},
                     .gone = {kMain, std::string(kPrograms) + "\\Firma\\Produkt"},
                     .stay = {std::string(kPrograms) + "\\Firma"}},
        LeftoverCase{.name = "TheProgramFoldersEmptyParentGoesWhenTheRunMadeIt",
                     .removedFirst = {std::string(kPrograms) + "\\Firma\\Anderes.lnk"},
                     .createdList = CreatedList({kPrograms, std::string(kPrograms) + "\\Firma",
                                                 std::string(kPrograms) + "\\Firma\\Produkt"}),
                     .gone = {std::string(kPrograms) + "\\Firma"},
                     .stay = {kPrograms}},
        LeftoverCase{.name = "TheEmptyCompanyFolderAndEveryListedFolderGo",
                     .emptyFolders = {In("Protokolle")},
                     .removedFirst = kOtherProduct,
                     .createdList = CreatedList({kCompany, kMain, In("Hilfe"), In("Hilfe\\Bilder"),
                                                 In("Protokolle")}),
                     .gone = {kCompany}},
        LeftoverCase{.name = "TheCompanyFolderWithAnotherProductStays",
                     .createdList = CreatedList({kCompany, kMain}),
                     .gone = {kMain},
                     .stay = {kOtherProduct.front()},
                     .leftovers = kKeptFolders + std::string(kCompany)},
        LeftoverCase{.name = "TheCompanyFolderStaysWithTheUsersFileInTheProduct",
                     .files = {In("meine Notizen.txt")},
                     .removedFirst = kOtherProduct,
                     .createdList = CreatedList({kCompany, kMain}),
                     .stay = {In("meine Notizen.txt")},
                     .leftovers = kKeptFiles + std::string(kMain) + "\n" + kCompany},
        LeftoverCase{
            .name = "ForgedEntriesAreLeftAlone",
            .emptyFolders = {"C:\\Leer"},
            .removedFirst = kOtherProduct,
            .createdList = CreatedList({"C:\\", "C:\\Windows\\System32", "C:\\Programme", kCompany,
                                        "C:\\Leer", "Produkt 2.1", "..", In("..")}),
            .gone = {kCompany},
            .stay = {"C:\\Windows\\System32", "C:\\Leer"},
            .leftovers = "Zur Sicherheit nicht angetastet:\n"
                         "Ordner \"" +
                         In("..") +
                         "\": enthält \".\" oder \"..\"\n"
                         "Ordner \"..\": kein vollständiger Pfad mit Laufwerk\n"
                         "Ordner \"Produkt 2.1\": kein vollständiger Pfad mit Laufwerk\n"
                         "Ordner \"C:\\Programme\": Ordner des Systems\n"
                         "Ordner \"C:\\\": Ordner des Systems"},
        LeftoverCase{.name = "AListThatIsNoneChangesNothing",
                     .removedFirst = kOtherProduct,
                     .createdList = "\xEF\xBB\xBF[Created]\r\nFolderCount=zwei\r\nFolder1=" +
                                    std::string(kCompany) + "\r\n" + std::string("\0\xFF", 2),
                     .gone = {kMain},
                     .stay = {kCompany}}),
    [](const testing::TestParamInfo<LeftoverCase>& info) { return info.param.name; });

TEST_F(Uninstaller, TheListOfCreatedFoldersIsReadAsUtf8) {
  // Uninstall.inf holds the installation folder in the ANSI code page, the
  // list in UTF-8: both name the same folder.
  const std::string company = "C:\\Programme\\Müller & Söhne";
  const std::string main = company + "\\Produkt 2.1";
  std::vector<std::string> lines;
  for (std::string line : testing_support::ExampleUninstallLines()) {
    // Replaces the first occurrence on each line, which moves MainDir and every file path under
    // the new folder.
    if (const size_t at = line.find(kMain); at != std::string::npos)
      line.replace(at, std::string(kMain).size(), main);
    lines.push_back(line);
  }
  const std::string inf = main + "\\Uninstall.inf";
  // Record writes the record through AnsiFile, so ü and ö become single bytes; the protected copy
  // is named by AppName as before.
  Record(lines, inf);
  Put(main + "\\produkt.exe");
  // The list beside the moved record and its copy hold UTF-8. The vendor folder can only go if the
  // uninstaller matches the two spellings of the same path.
  CreatedFolders(CreatedList({company, main}), main);

  EXPECT_EQ(Run({inf, "/silent"}), kRemoved);
  EXPECT_FALSE(Exists(company));
}

TEST_F(Uninstaller, MachineKeysAUserMayNotChangeAreReportedAsLeft) {
  // Every HKLM write fails, so the uninstall key cannot be deleted.
  sim_.DenyRegistryRoot(RegRoot::LocalMachine);
  // A partial removal reports failure, but the file steps still run.
  EXPECT_EQ(Run({kInf}), kRefusedOrFailed);
  EXPECT_TRUE(sim_.RegKeyExists(RegRoot::LocalMachine, kUninstallKey));
  ASSERT_EQ(sim_.Messages().size(), 2u);
  // The key that could not go is named in the closing message, followed by its reason.
  EXPECT_NE(sim_.Messages()[1].text.find("HKEY_LOCAL_MACHINE\\" + std::string(kUninstallKey) +
                                         " (kein Zugriff)"),
            std::string::npos)
      << sim_.Messages()[1].text;
  EXPECT_FALSE(Exists(std::string(kMain) + "\\produkt.exe")) << "the files go all the same";
}

TEST_F(Uninstaller, NoChangesNothing) {
  // The queued answer is given to the first question, so the run stops before the view opens.
  sim_.QueueAnswers({MsgAnswer::No});
  EXPECT_EQ(Run({kInf}), kCancelled);
  EXPECT_EQ(sim_.Messages().size(), 1u);
  EXPECT_TRUE(view_.events.empty());
  ExpectProductUntouched();
}

TEST_F(Uninstaller, AFileInUseIsDeletedAtTheNextRestart) {
  const std::string exe = std::string(kMain) + "\\produkt.exe";
  {
    // The open handle stands for a running program. It is closed only at the end of this block,
    // after Run has returned.
    const auto running = sim_.platform().files.OpenRead(exe);
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(Run({kInf}), kRemoved);
  }
  // The file in use is scheduled for deletion at the next restart instead of failing the removal.
  EXPECT_EQ(sim_.RestartDeletes(), std::vector<std::string>{exe});
  EXPECT_TRUE(Exists(exe)) << "until the restart";
  EXPECT_FALSE(Exists(std::string(kMain) + "\\liesmich.txt"));
  ASSERT_EQ(sim_.Messages().size(), 2u);
  // The installation folder stays because its file is still there; the closing message gives both
  // reasons, each as its own paragraph.
  EXPECT_EQ(WhatStayed(sim_.Messages()[1].text),
            "Noch in Gebrauch, wird beim nächsten Neustart von Windows gelöscht:\n" + exe +
                "\n\nErhalten geblieben, weil Dateien darin noch nicht gelöscht werden konnten:\n" +
                kMain);
}

TEST_F(Uninstaller, EdgeCasesOfTheFileRemoveWhatIsThere) {
  // No [Registry], a skipped link (its [Link1] has no Path), no program
  // folder chosen, and counts larger than the lines present.
  std::vector<std::string> lines = testing_support::ExampleUninstallLines();
  // Erases six elements of the example lines, so the record loses the parts named above.
  lines.erase(lines.begin() + 23, lines.begin() + 29);
  lines = With(lines, "FileCount", "FileCount=40");
  // The largest 32-bit signed int, so a count that is read and then looped over must stop at the
  // lines present.
  lines = With(lines, "ExtraCount", "ExtraCount=2147483647");
  lines = With(lines, "DirCount", "DirCount=9");
  lines = With(lines, "LinkCount", "LinkCount=7");
  // A blank line takes the place of Link1's Path, so that shortcut is not recorded.
  lines =
      With(lines, "Path=\"C:\\WINDOWS\\Startmenü\\Programme\\Firma\\Produkt\\Produkt.lnk\"", "");
  // The program folder names one that does not exist.
  lines = With(lines, "Path=\"C:\\WINDOWS\\Startmenü\\Programme\\Firma\\Produkt\"",
               "Path=\"C:\\WINDOWS\\Startmenü\\Programme\\(kein)\"");
  Record(lines);

  // None of these gaps refuses the record: the items that are present are still removed.
  EXPECT_EQ(Run({kInf, "/silent"}), kRemoved);
  EXPECT_FALSE(Exists(kMain));
  EXPECT_TRUE(Exists(std::string(kPrograms) + "\\Firma\\Produkt\\Produkt.lnk"))
      << "not recorded, not removed";
  EXPECT_FALSE(Exists(std::string(kPrograms) + "\\Firma\\Produkt\\Produkt 2.1 deinstallieren.lnk"));
  EXPECT_TRUE(sim_.RegString(RegRoot::CurrentUser, "Software\\Firma\\Produkt", "Pfad"))
      << "no [Registry], no registry value removed";
  // Stays consistent with the example: the uninstall key is not removed through [Registry].
  EXPECT_FALSE(sim_.RegKeyExists(RegRoot::LocalMachine, kUninstallKey));
  ExpectOthersUntouched();
}

// A record or command line that is refused as a whole; `lines` empty means the fixture's record
// stays in place.
struct RefusedCase {
  const char* name;
  std::vector<std::string> arguments;
  std::vector<std::string> lines;
  const char* says;
};

class RefusedFile : public Uninstaller, public testing::WithParamInterface<RefusedCase> {};

// Each case runs twice, first with its message and then silently; both runs must refuse.
TEST_P(RefusedFile, ChangesNothingAndSaysWhy) {
  const RefusedCase& c = GetParam();
  if (!c.lines.empty())
    Record(c.lines);
  EXPECT_EQ(Run(c.arguments), kRefusedOrFailed);
  ASSERT_EQ(sim_.Messages().size(), 1u);
  EXPECT_EQ(sim_.Messages()[0].icon, MsgIcon::Error);
  // The error names the reason through the words in `says`, and always ends by saying nothing was
  // changed.
  EXPECT_NE(sim_.Messages()[0].text.find(c.says), std::string::npos) << sim_.Messages()[0].text;
  EXPECT_NE(sim_.Messages()[0].text.find("Es wurde nichts verändert."), std::string::npos);
  ExpectProductUntouched();
  ExpectOthersUntouched();

  sim_.SetArguments({});
  std::vector<std::string> silent = c.arguments;
  silent.push_back("/silent");
  // Messages() keeps the first run's message, so a count of 1 means the silent run added none.
  EXPECT_EQ(Run(silent), kRefusedOrFailed);
  EXPECT_EQ(sim_.Messages().size(), 1u) << "silent: no message";
}

// Built once at namespace scope, because the parameter list below is evaluated at static
// initialization.
const std::vector<std::string> kExample = testing_support::ExampleUninstallLines();

// Covers no argument, a missing record, a wrong or absent signature, and each kind of MainDir that
// must never be removed wholesale: drive root, Windows folder or a folder below it, "..", relative
// path, device name, short name, user profile, and no MainDir line.
INSTANTIATE_TEST_SUITE_P(
    Uninstaller, RefusedFile,
    testing::Values(
        RefusedCase{"NoArgument", {}, {}, "Uninstall.inf"},
        RefusedCase{"MissingFile", {"C:\\Nirgends\\Uninstall.inf"}, {}, "nicht gefunden"},
        RefusedCase{"WrongSignature",
                    {kInf},
                    With(kExample, "Signature", "Signature=\"#$Anders$#\""),
                    "keine Deinstallationsdatei"},
        RefusedCase{"NoSignature", {kInf}, With(kExample, "Signature", ";"), "beschädigt"},
        RefusedCase{"DriveRoot", {kInf}, With(kExample, "MainDir", "MainDir=C:\\"), "System"},
        RefusedCase{
            "WindowsDirectory", {kInf}, With(kExample, "MainDir", "MainDir=C:\\Windows"), "System"},
        RefusedCase{"BelowWindows",
                    {kInf},
                    With(kExample, "MainDir", "MainDir=c:\\windows\\Fonts"),
                    "Windows-Ordner"},
        RefusedCase{"DotDot",
                    {kInf},
                    With(kExample, "MainDir", "MainDir=C:\\Programme\\..\\Windows"),
                    "\"..\""},
        RefusedCase{"Relative", {kInf}, With(kExample, "MainDir", "MainDir=Produkt"), "Laufwerk"},
        RefusedCase{"Device", {kInf}, With(kExample, "MainDir", "MainDir=C:\\NUL"), "Gerät"},
        RefusedCase{
            "ShortName", {kInf}, With(kExample, "MainDir", "MainDir=C:\\WINDOW~1"), "Kurznamen"},
        RefusedCase{
            "UserProfile", {kInf}, With(kExample, "MainDir", "MainDir=C:\\Users\\Sim"), "System"},
        RefusedCase{"NoMainDir", {kInf}, With(kExample, "MainDir", ""), "Laufwerk"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST_F(Uninstaller, HostileItemsAreSkippedWithANote) {
  std::vector<std::string> lines = testing_support::ExampleUninstallLines();
  lines = With(lines, "FileCount", "FileCount=6");
  // One replacement expands into File2 through File6. Each is an item outside the product, not a
  // full path, or a device; all are recorded in a record whose copies match.
  lines = With(lines, "File2",
               "File2=C:\\Windows\\win.ini\r\nFile3=C:\\Programme\\Firma\\Produkt "
               "2.1\\..\\Anderes\\anderes.exe\r\nFile4=liesmich.txt\r\nFile5=C:\\Programme\\Firma\\"
               "Produkt 2.1\\CON\r\nFile6=C:\\autoexec.bat");
  // A recorded directory outside the installation folder.
  lines = With(lines, "Dir1", "Dir1=C:\\Windows");
  lines = With(lines, "Path=\"C:\\WINDOWS\\Startmenü\\Programme\\Firma\\Produkt\\Produkt.lnk\"",
               "Path=\"C:\\Windows\\notepad.exe\"");
  // The program folder points at the Programs folder itself.
  lines = With(lines, "Path=\"C:\\WINDOWS\\Startmenü\\Programme\\Firma\\Produkt\"",
               "Path=\"C:\\WINDOWS\\Startmenü\\Programme\"");
  Record(lines);

  // Skipped items do not stop the removal; every skip is named in the closing message.
  EXPECT_EQ(Run({kInf}), kRemoved);
  ExpectOthersUntouched();
  EXPECT_TRUE(Exists(kPrograms));
  EXPECT_FALSE(Exists(std::string(kMain) + "\\produkt.exe"));
  // Each note is checked by substring, so its order in the message does not matter.
  const std::string& closing = sim_.Messages().back().text;
  for (const char* note :
       {"Zur Sicherheit nicht angetastet:",
        "Datei \"C:\\autoexec.bat\": liegt nicht im Installationsverzeichnis",
        "Datei \"liesmich.txt\": kein vollständiger Pfad mit Laufwerk",
        "Produkt 2.1\\CON\": nennt ein Gerät", "Verknüpfung \"C:\\Windows\\notepad.exe\": keine",
        "Ordner \"C:\\Windows\": gehört nicht zum Installationsverzeichnis",
        "Programmordner \"C:\\WINDOWS\\Startmenü\\Programme\": Ordner des Systems"}) {
    EXPECT_NE(closing.find(note), std::string::npos) << note << "\n" << closing;
  }
}

TEST_F(Uninstaller, AnotherInstallationsUninstallEntryAndCopyStay) {
  // The entry now belongs to an installation in another folder, so neither it nor the copy it runs
  // may go.
  sim_.PutRegString(RegRoot::LocalMachine, kUninstallKey, "UninstallString",
                    "\"" + std::string(kCopy) + "\" \"D:\\Neu\\Uninstall.inf\"");
  EXPECT_EQ(Run({kInf, "/silent"}), kRemoved);
  EXPECT_EQ(sim_.RegString(RegRoot::LocalMachine, kUninstallKey, "DisplayName"), "Produkt 2.1");
  EXPECT_TRUE(Exists(kCopy));
  // The product's own folder still goes.
  EXPECT_FALSE(Exists(kMain));
}

TEST_F(Uninstaller, OnlyTheWebUpdateEntryOfThisInstallationGoes) {
  // Enables the web update entry and adds its section before [Links], with the product's update
  // ID.
  std::vector<std::string> lines =
      With(testing_support::ExampleUninstallLines(), "Marrowlink", "Marrowlink=1");
  lines = With(lines, "[Links]", "[Marrowlink]\r\nProgramID=PRD-21\r\n[Links]");
  Record(lines);
  const std::string web = "Software\\Vormek\\TW_UPD_WEB";
  sim_.PutRegString(RegRoot::LocalMachine, web, "SetupCount", "5");
  // Two entries share the update ID; only the InstallPath tells them apart.
  for (const auto& [entry, path] : {std::pair{"Program4", "D:\\Woanders"}, {"Program5", kMain}}) {
    sim_.PutRegString(RegRoot::LocalMachine, web + "\\" + entry, "UpdateID", "PRD-21");
    sim_.PutRegString(RegRoot::LocalMachine, web + "\\" + entry, "InstallPath", path);
    sim_.PutRegString(RegRoot::LocalMachine, web + "\\" + entry, "Asked", "3");
  }
  EXPECT_EQ(Run({kInf, "/silent"}), kRemoved);
  // Only the entry whose InstallPath is this installation's folder goes.
  EXPECT_FALSE(sim_.RegKeyExists(RegRoot::LocalMachine, web + "\\Program5"));
  EXPECT_TRUE(sim_.RegString(RegRoot::LocalMachine, web + "\\Program4", "Asked"));
  // The count of web entries is not lowered, so a later entry never gets a number that is still in
  // use.
  EXPECT_EQ(sim_.RegString(RegRoot::LocalMachine, web, "SetupCount"), "5")
      << "numbers are never used again";
}

TEST_F(Uninstaller, AnInstallationWithoutTheRunsCopyIsRefusedUntilItIsInstalledAgain) {
  // With only the record left, nothing can show whether it matches what the run wrote.
  sim_.platform().files.DeleteFile(kTrustedInf);
  const std::string before = sim_.Describe();
  EXPECT_EQ(Run({kInf}), kRefusedOrFailed);
  // Describe captures the whole machine, so equality means no file or key changed.
  EXPECT_EQ(sim_.Describe(), before);
  ASSERT_EQ(sim_.Messages().size(), 1u);
  EXPECT_EQ(sim_.Messages()[0].caption, "Deinstallation");
  EXPECT_EQ(sim_.Messages()[0].text,
            "\"C:\\Programme\\Firma\\Produkt 2.1\\Uninstall.inf\" kann nicht verwendet werden.\n\n"
            "Die geschützte Kopie \"C:\\Windows\\Inst_Produkt_remove.inf\", die Setup bei jeder "
            "Installation im Windows-Ordner ablegt, fehlt. Ohne sie lässt sich nicht prüfen, ob "
            "die Datei seit der Installation verändert wurde. Die Installation stammt vielleicht "
            "von einem älteren Setup.\n\n"
            "Installieren Sie Produkt 2.1 noch einmal in dasselbe Verzeichnis und entfernen Sie es "
            "danach, oder entfernen Sie es von Hand.\n\n"
            "Es wurde nichts verändert.");

  // What the message advises: the run writes the file and its copy anew.
  Record(testing_support::ExampleUninstallLines());
  EXPECT_EQ(Run({kInf, "/silent"}), kRemoved);
  EXPECT_FALSE(Exists(kMain));
  // The copy is removed together with the product once it has served.
  EXPECT_FALSE(Exists(kTrustedInf));
}

TEST_F(Uninstaller, AFileChangedSinceTheRunIsRefusedAndChangesNothing) {
  // One blank more than the run wrote.
  Forge(With(testing_support::ExampleUninstallLines(), "Version", "Version=\"2.1 \""));
  const std::string before = sim_.Describe();
  EXPECT_EQ(Run({kInf}), kRefusedOrFailed);
  EXPECT_EQ(sim_.Describe(), before);
  ASSERT_EQ(sim_.Messages().size(), 1u);
  EXPECT_EQ(sim_.Messages()[0].icon, MsgIcon::Error);
  EXPECT_EQ(sim_.Messages()[0].text,
            "\"C:\\Programme\\Firma\\Produkt 2.1\\Uninstall.inf\" kann nicht verwendet werden.\n\n"
            "Die Datei stimmt nicht mit der geschützten Kopie "
            "\"C:\\Windows\\Inst_Produkt_remove.inf\" überein, die Setup bei der Installation im "
            "Windows-Ordner abgelegt hat: Sie wurde seit der Installation verändert.\n\n"
            "Installieren Sie Produkt 2.1 noch einmal in dasselbe Verzeichnis und entfernen Sie "
            "es danach, oder entfernen Sie es von Hand.\n\n"
            "Es wurde nichts verändert.");
}

TEST_F(Uninstaller, TheCreatedFoldersAreReadFromTheRunsCopyOnly) {
  // Removes the other product, so the vendor folder would be empty and could go if a list named
  // it.
  for (const std::string& path : kOtherProduct) {
    sim_.platform().files.DeleteFile(path);
    sim_.platform().files.RemoveDirectory(path);
  }
  MakeFolder("C:\\Leer");
  // The protected copy names only kMain.
  CreatedFolders(CreatedList({kMain}));
  // Changed beside Uninstall.inf after the run.
  sim_.PutFile(In("UninstallExtra.inf"), CreatedList({"C:\\Leer", kCompany, kMain}));

  EXPECT_EQ(Run({kInf, "/silent"}), kRemoved);
  EXPECT_FALSE(Exists(kMain));
  EXPECT_TRUE(Exists(kCompany));
  EXPECT_TRUE(Exists("C:\\Leer"));
  // The list's protected copy is deleted as the plan's last step.
  EXPECT_FALSE(Exists(kTrustedList));
}

TEST_F(Uninstaller, ShortcutsGoOnlyFromWhereTheRunPutsThem) {
  // Desktop, SendTo and Startup are places the run may put shortcuts; only Startup is set
  // explicitly in this test.
  const std::string desktop = "C:\\Users\\Sim\\Desktop";
  const std::string sendTo = "C:\\Users\\Sim\\AppData\\Roaming\\Microsoft\\Windows\\SendTo";
  const std::string startup =
      "C:\\Users\\Sim\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\"
      "Programs\\Startup";
  sim_.SetSpecialFolder(platform::SpecialFolder::Startup, startup);
  const std::vector<std::string> removed = {desktop + "\\Produkt.lnk", sendTo + "\\Produkt.lnk",
                                            startup + "\\Produkt.lnk",
                                            std::string(kPrograms) + "\\Produkt.lnk"};
  // A subfolder of the desktop, the documents folder and another profile's desktop: recorded, but
  // outside the allowed places, so they must stay.
  const std::vector<std::string> kept = {desktop + "\\Ordner\\Produkt.lnk",
                                         "C:\\Users\\Sim\\Documents\\Produkt.lnk",
                                         "C:\\Users\\Anna\\Desktop\\Produkt.lnk"};
  // Builds one LinkCount line followed by a [LinkN] section per shortcut, with N running on from 1
  // across both lists.
  std::string links = "LinkCount=" + std::to_string(removed.size() + kept.size());
  int n = 0;
  for (const auto* list : {&removed, &kept}) {
    for (const std::string& link : *list) {
      Put(link);
      links += "\r\n[Link" + std::to_string(++n) + "]\r\nPath=\"" + link + "\"";
    }
  }
  std::vector<std::string> lines = testing_support::ExampleUninstallLines();
  // Drops four elements of the example lines before With puts the generated section in place of
  // LinkCount.
  lines.erase(lines.begin() + 31, lines.begin() + 35);
  Record(With(lines, "LinkCount", links));

  EXPECT_EQ(Run({kInf}), kRemoved);
  for (const std::string& link : removed)
    EXPECT_FALSE(Exists(link)) << link;
  const std::string& closing = sim_.Messages().back().text;
  for (const std::string& link : kept) {
    EXPECT_TRUE(Exists(link)) << link;
    // Each kept shortcut is named in the closing message with the reason it was not touched.
    EXPECT_NE(closing.find("Verknüpfung \"" + link +
                           "\": liegt nicht im Startmenü, auf dem Desktop oder in „Senden an“"),
              std::string::npos)
        << closing;
  }
}

// After an update whose user chose another program folder, the record holds
// the shortcuts of the earlier program folder too: that folder goes with
// them when the run made it, as does no folder the run did not make and no
// folder of the system.
TEST_F(Uninstaller, AFolderOfRecordedShortcutsInTheStartMenuGoesWhenTheRunMadeIt) {
  // A program folder from an earlier version: it is recorded only through its shortcut, and it is
  // listed as created.
  const std::string earlier = std::string(kPrograms) + "\\Firma\\Produkt 2.0";
  // Holds a recorded shortcut but is not in the list, so it must stay.
  const std::string foreign = std::string(kPrograms) + "\\Werkzeuge";
  // Made the Startup folder, which lies inside Programs here; the list names it, but a system
  // folder never goes.
  const std::string startup = std::string(kPrograms) + "\\Autostart";
  sim_.SetSpecialFolder(platform::SpecialFolder::Startup, startup);
  const std::vector<std::string> links = {earlier + "\\Produkt.lnk", foreign + "\\Produkt.lnk",
                                          startup + "\\Produkt.lnk"};
  std::string section = "LinkCount=" + std::to_string(links.size());
  for (size_t n = 0; n < links.size(); ++n) {
    Put(links[n]);
    section += "\r\n[Link" + std::to_string(n + 1) + "]\r\nPath=\"" + links[n] + "\"";
  }
  std::vector<std::string> lines = testing_support::ExampleUninstallLines();
  lines.erase(lines.begin() + 31, lines.begin() + 35);
  Record(With(lines, "LinkCount", section));
  // The list names the earlier folder, Startup and the current program folder, but not Werkzeuge.
  CreatedFolders(CreatedList({earlier, startup, std::string(kPrograms) + "\\Firma\\Produkt"}));

  EXPECT_EQ(Run({kInf, "/silent"}), kRemoved);
  for (const std::string& link : links)
    EXPECT_FALSE(Exists(link)) << link;
  EXPECT_FALSE(Exists(earlier));
  EXPECT_TRUE(Exists(foreign)) << "not made by the run";
  EXPECT_TRUE(Exists(startup)) << "a folder of the system";
  // The vendor folder in Programs still holds the other product's shortcut.
  EXPECT_TRUE(Exists(std::string(kPrograms) + "\\Firma\\Anderes.lnk"));
}

// A registry value that a forged record aims at, put in place before the run.
struct RegVictim {
  RegRoot root;
  std::string key;
  std::string name;
};

// What the uninstaller makes of the same lines when the run wrote them.
enum class WhenTheRunWroteIt {
  /// The whole file is refused.
  Refused,
  /// The item is left alone and the closing message says so.
  Skipped,
  /// The item is what the run made: it goes.
  Removed,
};

// A forged change to the example record, first tried as a forged file and then as a record the run
// wrote itself.
struct ForgedCase {
  const char* name;
  /// The lines of the example record changed, as With changes them.
  std::vector<std::pair<std::string, std::string>> changes;
  /// What the forged file is after, made before the uninstaller runs.
  std::vector<std::string> files = {};
  std::vector<std::string> emptyFolders = {};
  std::vector<RegVictim> values = {};
  // The outcome of the second phase, when record and copy match; Skipped unless the case says
  // otherwise.
  WhenTheRunWroteIt written = WhenTheRunWroteIt::Skipped;
  /// What the message says then.
  const char* says = "";
  /// What the refusal of the forged file says.
  const char* forgedSays = "geschützte";
};

// Prints only the case's name when gtest reports a failing parameter.
void PrintTo(const ForgedCase& c, std::ostream* out) {
  *out << c.name;
}

class ForgedRecord : public Uninstaller, public testing::WithParamInterface<ForgedCase> {
 protected:
  // True only if every file, every folder and every registry value of the case is still present;
  // an empty case gives true.
  bool VictimsThere() {
    bool there = true;
    for (const std::string& path : GetParam().files)
      there = there && sim_.platform().files.FileExists(path);
    for (const std::string& path : GetParam().emptyFolders)
      there = there && sim_.platform().files.DirectoryExists(path);
    for (const RegVictim& value : GetParam().values)
      there = there && sim_.RegString(value.root, value.key, value.name).has_value();
    return there;
  }
};

// In the first phase only kInf changes, so the record no longer matches its copy and is refused
// whole. In the second phase Record writes the same lines to both copies. The item's own rules
// then decide between refusing the record, skipping the item or removing it.
TEST_P(ForgedRecord, IsRefusedAndTheRunsOwnRecordReachesNoFurtherThanTheProduct) {
  const ForgedCase& c = GetParam();
  for (const std::string& path : c.files)
    Put(path);
  for (const std::string& path : c.emptyFolders)
    MakeFolder(path);
  for (const RegVictim& value : c.values)
    sim_.PutRegString(value.root, value.key, value.name, "von einem anderen Programm");
  std::vector<std::string> lines = testing_support::ExampleUninstallLines();
  for (const auto& [start, replacement] : c.changes)
    lines = With(lines, start, replacement);

  Forge(lines);
  std::string before = sim_.Describe();
  EXPECT_EQ(Run({kInf}), kRefusedOrFailed);
  // The forged file is refused before any step, so the whole machine is unchanged.
  EXPECT_EQ(sim_.Describe(), before) << "nothing changed";
  ASSERT_EQ(sim_.Messages().size(), 1u);
  EXPECT_NE(sim_.Messages()[0].text.find(c.forgedSays), std::string::npos)
      << sim_.Messages()[0].text;
  EXPECT_NE(sim_.Messages()[0].text.find("Es wurde nichts verändert."), std::string::npos);

  Record(lines);
  // Taken again after Record, so the comparison below ignores the rewritten record and its copy.
  before = sim_.Describe();
  const int code = Run({kInf});
  // The last message is the refusal, or the closing report of the second run.
  const std::string& said = sim_.Messages().back().text;
  EXPECT_NE(said.find(c.says), std::string::npos) << said;
  switch (c.written) {
    case WhenTheRunWroteIt::Refused:
      EXPECT_EQ(code, kRefusedOrFailed);
      // One message from each phase.
      EXPECT_EQ(sim_.Messages().size(), 2u);
      EXPECT_EQ(sim_.Describe(), before);
      break;
    case WhenTheRunWroteIt::Skipped:
      EXPECT_EQ(code, kRemoved);
      EXPECT_TRUE(VictimsThere());
      EXPECT_NE(said.find("Zur Sicherheit nicht angetastet:"), std::string::npos) << said;
      // Skipping one item does not stop the removal of the rest.
      EXPECT_FALSE(Exists(In("produkt.exe"))) << "the product's own items go";
      break;
    case WhenTheRunWroteIt::Removed:
      EXPECT_EQ(code, kRemoved);
      EXPECT_FALSE(VictimsThere());
      break;
  }
  // In every outcome the other product's items survive.
  ExpectOthersUntouched();
}

// The leading backslash shows that Key lines may start with one; kRun + 1 skips it to give the key
// as the registry holds it.
constexpr const char* kRun = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Each case pairs a forged record with the way the same lines fare when the run wrote them.
// Run-key values named by the record, and the uninstaller copy named by its own AppName, are
// removed. Default Run values, foreign uninstall entries, Windows settings, shortcuts outside the
// allowed places, and folders outside the product are skipped. An AppName that escapes C:\Windows,
// a MainDir in a user profile, and a record whose files lie outside its MainDir refuse the whole
// file.
INSTANTIATE_TEST_SUITE_P(
    Uninstaller, ForgedRecord,
    testing::Values(
        // The run wrote that very value: the product's own start goes with it.
        ForgedCase{.name = "AValueOfTheRunKey",
                   .changes = {{"Root", "Root=HKLM"},
                               {"Key", std::string("Key=") + kRun},
                               {"Title", "Title=Wächter"}},
                   .values = {{RegRoot::LocalMachine, kRun + 1, "Wächter"}},
                   .written = WhenTheRunWroteIt::Removed},
        ForgedCase{.name = "TheDefaultValueOfTheRunOnceKey",
                   .changes = {{"Key", std::string("Key=") + kRun + "Once"}, {"Title", "Title="}},
                   .values = {{RegRoot::CurrentUser, std::string(kRun + 1) + "Once", ""}},
                   .says = "Autostart-Eintrag ohne eigenen Namen"},
        ForgedCase{.name = "AnotherProductsUninstallString",
                   .changes = {{"Root", "Root=HKEY_LOCAL_MACHINE"},
                               {"Key",
                                "Key=\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
                                "Anderes"},
                               {"Title", "Title=UninstallString"}},
                   .values = {{RegRoot::LocalMachine,
                               "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Anderes",
                               "UninstallString"}},
                   .says = "Eintrag eines anderen Programms in der Liste der installierten "
                           "Programme"},
        ForgedCase{.name = "TheSystemsEnvironment",
                   .changes = {{"Root", "Root=HKLM"},
                               {"Key",
                                "Key=System\\CurrentControlSet\\Control\\Session "
                                "Manager\\Environment"},
                               {"Title", "Title=Path"}},
                   .values = {{RegRoot::LocalMachine,
                               "System\\CurrentControlSet\\Control\\Session Manager\\Environment",
                               "Path"}},
                   .says = "Einstellung von Windows"},
        ForgedCase{
            .name = "TheRegisteredOwner",
            .changes = {{"Root", "Root=HKLM"},
                        {"Key", "Key=\\Software\\Microsoft\\Windows NT\\CurrentVersion"},
                        {"Title", "Title=RegisteredOwner"}},
            .values = {{RegRoot::LocalMachine, "Software\\Microsoft\\Windows NT\\CurrentVersion",
                        "RegisteredOwner"}},
            .says = "Einstellung von Windows"},
        ForgedCase{
            .name = "AShortcutInSystem32",
            .changes = {{"Path=\"C:\\WINDOWS\\Startmenü\\Programme\\Firma\\Produkt\\Produkt.lnk\"",
                         "Path=\"C:\\Windows\\System32\\Eingabeaufforderung.lnk\""}},
            .files = {"C:\\Windows\\System32\\Eingabeaufforderung.lnk"},
            .says = "liegt nicht im Startmenü"},
        ForgedCase{
            .name = "AShortcutInTheUsersDocuments",
            .changes = {{"Path=\"C:\\WINDOWS\\Startmenü\\Programme\\Firma\\Produkt\\Produkt.lnk\"",
                         "Path=\"C:\\Users\\Sim\\Documents\\Bericht.lnk\""}},
            .files = {"C:\\Users\\Sim\\Documents\\Bericht.lnk"},
            .says = "liegt nicht im Startmenü"},
        // Once the run of that name wrote it, it names its own copy.
        ForgedCase{
            .name = "AnotherProductsUninstallerCopy",
            .changes = {{"AppName", "AppName=\"Anderes\""}, {"StandardReg", "StandardReg=0"}},
            .files = {"C:\\Windows\\Inst_Anderes_remove.exe"},
            .written = WhenTheRunWroteIt::Removed},
        ForgedCase{.name = "AnAppNameLeadingOutOfTheWindowsDirectory",
                   .changes = {{"AppName", "AppName=\"x\\..\\..\\Anderes\""},
                               {"StandardReg", "StandardReg=0"}},
                   .files = {"C:\\Anderes_remove.exe"},
                   .written = WhenTheRunWroteIt::Refused,
                   .says = "Der Programmname (AppName) \"x\\..\\..\\Anderes\" ergibt keinen "
                           "einfachen Dateinamen",
                   .forgedSays = "Der Programmname"},
        ForgedCase{.name = "AnEmptyFolderElsewhere",
                   .changes = {{"Dir1", "Dir1=C:\\Leer"}},
                   .emptyFolders = {"C:\\Leer"},
                   .says = "Ordner \"C:\\Leer\": gehört nicht zum Installationsverzeichnis"},
        ForgedCase{.name = "AFolderWhoseNameOnlyStartsLikeTheInstallationFolder",
                   .changes = {{"Dir1", "Dir1=C:\\Programme\\Firma\\Produkt 2.1 alt"}},
                   .emptyFolders = {"C:\\Programme\\Firma\\Produkt 2.1 alt"},
                   .says = "gehört nicht zum Installationsverzeichnis"},
        ForgedCase{.name = "AProgramFolderOutsideTheStartMenu",
                   .changes = {{"Path=\"C:\\WINDOWS\\Startmenü\\Programme\\Firma\\Produkt\"",
                                "Path=\"C:\\Users\\Sim\\Documents\\Leer\""}},
                   .emptyFolders = {"C:\\Users\\Sim\\Documents\\Leer"},
                   .says = "Programmordner \"C:\\Users\\Sim\\Documents\\Leer\": liegt nicht im "
                           "Startmenü"},
        ForgedCase{.name = "AnotherUsersProfile",
                   .changes = {{"MainDir", "MainDir=C:\\Users\\Anna"},
                               {"File1", "File1=C:\\Users\\Anna\\NTUSER.DAT"}},
                   .files = {"C:\\Users\\Anna\\NTUSER.DAT"},
                   .written = WhenTheRunWroteIt::Refused,
                   .says = "ist ein Ordner des Systems oder eines Benutzers"},
        ForgedCase{.name = "ThePublicProfile",
                   .changes = {{"MainDir", "MainDir=C:\\Users\\Public"},
                               {"File1", "File1=C:\\Users\\Public\\Liste.txt"}},
                   .files = {"C:\\Users\\Public\\Liste.txt"},
                   .written = WhenTheRunWroteIt::Refused,
                   .says = "ist ein Ordner des Systems oder eines Benutzers"},
        ForgedCase{.name = "AnotherUsersDocuments",
                   .changes = {{"MainDir", "MainDir=C:\\Users\\Anna\\Documents"},
                               {"File1", "File1=C:\\Users\\Anna\\Documents\\Brief.txt"}},
                   .files = {"C:\\Users\\Anna\\Documents\\Brief.txt"},
                   .written = WhenTheRunWroteIt::Refused,
                   .says = "ist ein Ordner des Systems oder eines Benutzers"},
        // Another installation's record, byte for byte, in this folder.
        ForgedCase{.name = "TheRecordOfAnotherInstallation",
                   .changes = {{"AppName", "AppName=\"Anderes\""},
                               {"MainDir", "MainDir=C:\\Programme\\Firma\\Anderes"},
                               {"File1", "File1=C:\\Programme\\Firma\\Anderes\\anderes.exe"},
                               {"ExFile1", "ExFile1=C:\\Programme\\Firma\\Anderes\\anderes.exe"}},
                   .files = {"C:\\Programme\\Firma\\Anderes\\anderes.exe"},
                   .written = WhenTheRunWroteIt::Refused,
                   .says = "Die Datei liegt nicht im Installationsverzeichnis "
                           "\"C:\\Programme\\Firma\\Anderes\", das sie nennt."}),
    [](const testing::TestParamInfo<ForgedCase>& info) { return info.param.name; });

// Calls RefuseValue directly with the product name "Produkt"; a value goes exactly when no reason
// comes back.
TEST(RegistryRules, OnlyValuesPlausiblyTheProductsOwnGo) {
  struct Case {
    RegRoot root;
    const char* key;
    const char* title;
    bool goes;
  };
  // Accepted: the product's keys, with leading and trailing backslashes, a file-type key, App
  // Paths, its own uninstall entry, a service, and a Run value named like the product. Refused: an
  // empty key, an empty path segment, the environment, top-level Software, default values of
  // Run-type keys, other users' hives, boot and logon settings, shell folders, the uninstall list
  // itself, another product's entry, and the web update counter.
  const Case cases[] = {
      {RegRoot::CurrentUser, "\\Software\\Firma\\Produkt\\", "Pfad", true},
      {RegRoot::ClassesRoot, ".prd", "", true},
      {RegRoot::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\p.exe", "",
       true},
      {RegRoot::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Produkt",
       "Comments", true},
      {RegRoot::LocalMachine, "System\\CurrentControlSet\\Services\\Produkt", "Start", true},
      {RegRoot::CurrentUser, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", "Produkt", true},
      {RegRoot::CurrentUser, "Environment", "Path", false},
      {RegRoot::LocalMachine, "Software", "Pfad", false},
      {RegRoot::CurrentUser, "", "Pfad", false},
      {RegRoot::CurrentUser, "Software\\\\Firma", "Pfad", false},
      {RegRoot::LocalMachine, "SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\RunOnce",
       "", false},
      {RegRoot::LocalMachine,
       "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\Run", "", false},
      {RegRoot::Users, "S-1-5-21-1\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", "", false},
      {RegRoot::Users, "S-1-5-21-1\\Environment", "Path", false},
      {RegRoot::LocalMachine, "System\\ControlSet001\\Control\\Session Manager", "BootExecute",
       false},
      {RegRoot::LocalMachine, "System\\CurrentControlSet\\Control\\Lsa", "Notification Packages",
       false},
      {RegRoot::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir",
       false},
      {RegRoot::LocalMachine, "Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon", "Shell",
       false},
      {RegRoot::CurrentUser,
       "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders", "Personal",
       false},
      {RegRoot::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", "x",
       false},
      {RegRoot::LocalMachine,
       "Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Anderes",
       "UninstallString", false},
      {RegRoot::LocalMachine, "Software\\Vormek\\TW_UPD_WEB", "SetupCount", false},
  };
  // The key and title are printed with a failure, so a failing case is named by its value.
  for (const Case& c : cases) {
    EXPECT_EQ(!RefuseValue(c.root, c.key, c.title, "Produkt").has_value(), c.goes)
        << records::RootName(c.root) << "\\" << c.key << " \"" << c.title << "\"";
  }
}

}  // namespace
}  // namespace uninstall
