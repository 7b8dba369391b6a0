// Extract: the real library reached through the simulated machine, and fake
// libraries where the record and the callback table are under test.

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <stop_token>
#include <thread>

#include "tests/unit/archive/ArchiveTest.h"

namespace archive_test {
namespace {

using archive::ExtractOption;
using archive::ProgressKind;
using Strings = std::vector<std::string>;

class ExtractTest : public ArchiveTest {
 protected:
  // Moves the list into the component, so each call hands over its own list; the tests then expect
  // Extract to leave that list empty.
  void ExtractInto(const std::string& dir, Strings names) {
    zip.EntryNames() = std::move(names);
    zip.SetExtractDir(dir);
    zip.Extract();
  }
};

// Each fixture gets its own output folder, which the empty "keep" file makes exist beforehand. A
// folder that does not exist would send the entries to the current directory instead, as the
// missing-folder test shows.
TEST_F(ExtractTest, ExtractsWhatTheListNamesFromEveryPeerTool) {
  const std::string text = FixtureBytes("big.txt");
  for (const char* fixture :
       {"stored.zip", "deflated.zip", "bsdtar.zip", "7z.zip", "zip64.zip", "names.zip",
        "oemnames.zip", "sfx.zip", "fakeend.zip", "gap.zip", "shortsize.zip"}) {
    SCOPED_TRACE(fixture);
    const std::string dir = std::string("C:\\Out\\") + fixture;
    sim.PutFile(dir + "\\keep", "");
    zip.SetArchivePath(Put(fixture));
    EXPECT_FALSE(zip.Directory().empty());
    zip.EntryNames() = Names();
    zip.SetExtractDir(dir);
    zip.Extract();
    // One success is expected per directory entry, and the list is consumed by the call.
    EXPECT_EQ(zip.SuccessCount(), static_cast<int>(zip.Directory().size()));
    EXPECT_TRUE(zip.EntryNames().empty());
    for (const auto& e : zip.Directory()) {
      // Only the part after the last backslash is looked for, so entries are expected flat in the
      // folder, without their folder parts. For "sub\dir\3" that is "3".
      std::string file = e.name.substr(e.name.find_last_of('\\') + 1);
      EXPECT_NE(HostFile(dir + "\\" + file), "<missing>") << e.name;
    }
  }
  // The same 3.3 MB text as "big.txt" must come out of the bsdtar-made archive unchanged.
  EXPECT_EQ(HostFile("C:\\Out\\bsdtar.zip\\big"), text);
  // The entry stored as "Grün.txt" must come out under that name with the content "oem".
  EXPECT_EQ(HostFile("C:\\Out\\names.zip\\Gr\u00fcn.txt"), "oem");
  // The simulated machine's OEM code page is 850, as the library's is.
  EXPECT_EQ(HostFile("C:\\Out\\oemnames.zip\\S\u00f8ren.txt"), "dos");
  // The second name in the same archive must come out as well.
  EXPECT_EQ(HostFile("C:\\Out\\oemnames.zip\\\u00c1rea.txt"), "hpfs");
  // Every fixture loads the library from C:\Setup, yet only one reference stays open after all the
  // calls.
  EXPECT_EQ(sim.OpenLibraryCount(), 1) << "the component keeps the library loaded";
  for (const auto& loaded : sim.LoadedLibraries()) {
    EXPECT_EQ(loaded, "C:\\Setup\\SZUNPACK.DLL");
  }
}

// Extracts three entries in three calls into one folder and then checks the library references the
// component holds.
TEST_F(ExtractTest, FollowsTheEngineSequenceOfOneEntryPerCall) {
  zip.SetArchivePath(Put("deflated.zip"));
  // The existing "3" must survive, since no Overwrite option is set.
  sim.PutFile("C:\\App\\3", "already there");
  for (const char* entry : {"1", "sub\\dir\\3", "big"}) {
    ExtractInto("C:\\App", {entry});
    // The list is emptied after each call, not only after the last.
    EXPECT_TRUE(zip.EntryNames().empty());
  }
  EXPECT_EQ(HostFile("C:\\App\\1"), "first file\n");
  EXPECT_EQ(HostFile("C:\\App\\3"), "already there");
  // The whole 3,300,000-byte entry must arrive.
  EXPECT_EQ(HostFile("C:\\App\\big").size(), 3300000u);
  // Extract leaves the extract folder as the current directory.
  EXPECT_EQ(sim.platform().files.CurrentDirectory(), "C:\\App");
  // Each call loads the library; the first also takes the reference the
  // component keeps until it goes or is given another library folder.
  EXPECT_EQ(sim.LoadedLibraries().size(), 4u);
  EXPECT_EQ(sim.OpenLibraryCount(), 1);
  // Giving the folder the component already uses keeps the held reference.
  zip.SetLibraryDir("C:\\Setup");
  EXPECT_EQ(sim.OpenLibraryCount(), 1) << "the same folder again changes nothing";
  // A different folder drops the held reference, so no library stays open.
  zip.SetLibraryDir("C:\\Anderswo");
  EXPECT_EQ(sim.OpenLibraryCount(), 0);
  {
    // A second component takes its own reference on its first Extract, and drops it when it leaves
    // this scope.
    archive::TZipUnpacker other(sim.platform(), "Tessarwolden");
    other.SetLibraryDir("C:\\Setup");
    other.SetArchivePath("C:\\Setup\\Setup.szp");
    other.EntryNames() = {"1"};
    other.SetExtractDir("C:\\App");
    other.Extract();
    EXPECT_EQ(sim.OpenLibraryCount(), 1);
  }
  EXPECT_EQ(sim.OpenLibraryCount(), 0) << "released with the component";
}

// An extract folder that does not exist is neither created nor used; the entry lands in the
// current directory, C:\Work.
TEST_F(ExtractTest, AMissingExtractDirLeavesTheCurrentDirectory) {
  sim.PutFile("C:\\Work\\placeholder", "");
  sim.SetCurrentDirectory("C:\\Work");
  zip.SetArchivePath(Put("stored.zip"));
  ExtractInto("C:\\Fehlt", {"1"});
  EXPECT_EQ(HostFile("C:\\Work\\1"), "first file\n");
  EXPECT_FALSE(sim.platform().files.DirectoryExists("C:\\Fehlt"));
}

// C:\Elsewhere has no library, so both loads use the bare name and the platform's search order
// finds the copy in C:\Setup.
TEST_F(ExtractTest, LoadsTheLibraryFromTheSearchOrderWhenLibraryDirLacksIt) {
  zip.SetArchivePath(Put("stored.zip"));
  zip.SetLibraryDir("C:\\Elsewhere");
  ExtractInto("C:\\Setup", {"1"});
  EXPECT_EQ(sim.LoadedLibraries(), (Strings{"SZUNPACK.DLL", "SZUNPACK.DLL"}))
      << "the call's load and the one the component keeps";
  EXPECT_EQ(zip.SuccessCount(), 1);
}

// Both list entries fail, but only the unsafe name counts as a skip. The absent "fehlt" is
// reported only as a message, and it comes first in the reported order.
TEST_F(ExtractTest, ReportsLibraryMessagesAndSkippedEntries) {
  zip.SetArchivePath(Put("unsafe.zip"));
  std::vector<std::pair<std::string, int>> skipped;
  // Records each skipped entry with its reason number.
  zip.OnExtractSkipped = [&](const std::string& name, int reason) {
    skipped.emplace_back(name, reason);
  };
  ExtractInto("C:\\Setup", {"bad?name", "fehlt"});
  EXPECT_EQ(zip.SuccessCount(), 0);
  ASSERT_EQ(skipped.size(), 1u);
  EXPECT_EQ(skipped[0], std::make_pair(std::string("bad?name"), int(unpack::kMsgUnsafeName)));
  EXPECT_EQ(messages, (std::vector<int>{unpack::kMsgNotFound, unpack::kMsgUnsafeName}));
  EXPECT_TRUE(sim.Messages().empty()) << "library messages are not shown by the component";
}

// Checks the progress the real library reports for one 11-byte entry. The entry is named with
// forward slashes, but the progress name comes back with backslashes.
TEST_F(ExtractTest, ReportsProgressOfTheRealLibrary) {
  zip.SetArchivePath(Put("deflated.zip"));
  std::vector<ProgressKind> kinds;
  int64_t steps = 0;
  zip.OnProgress = [&](ProgressKind kind, int64_t size, const std::string& name) {
    // Step sizes are summed rather than recorded, because their count depends on how the library
    // splits its writes.
    if (kind == ProgressKind::Step) {
      steps += size;
    } else {
      kinds.push_back(kind);
    }
    if (kind == ProgressKind::NewEntry) {
      EXPECT_EQ(name, "sub\\dir\\3");
    }
  };
  int processed = 0;
  sim.OnProcessMessages([&] { ++processed; });
  ExtractInto("C:\\Setup", {"sub/dir/3"});
  EXPECT_EQ(kinds, (std::vector<ProgressKind>{ProgressKind::TotalSize, ProgressKind::NewEntry,
                                              ProgressKind::EntryDone, ProgressKind::EndOfBatch}));
  // The step sizes add up to the total reported first: 11 bytes for "sub\dir\3".
  EXPECT_EQ(steps, 11);
  EXPECT_EQ(zip.TotalSize(), 11);
  // Counts message pumping during Extract; the test expects none.
  EXPECT_EQ(processed, 0) << "the callback leaves the application's messages alone";
}

// What the library has left in a folder of the simulated machine.
Strings HostFolder(platform::sim::SimPlatform& sim, const std::string& dir) {
  // Names are sorted so the comparison does not depend on the order the directory iterator returns
  // them in.
  Strings names;
  for (const auto& entry : std::filesystem::directory_iterator(sim.HostPath(dir)))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The stop comes from another thread while the library writes an entry of
// 3.3 MB; the handler of the first progress step waits for that thread, so
// the stop is there when the callback answers.
TEST_F(ExtractTest, AStopFromAnotherThreadEndsTheEntryAndLeavesNoPartOfIt) {
  zip.SetArchivePath(Put("deflated.zip"));
  // Runs the same check once with the stop token and once with Cancel.
  for (const bool byToken : {true, false}) {
    SCOPED_TRACE(byToken ? "stop token" : "Cancel");
    // Cleared per pass because each pass expects exactly one cancel message.
    messages.clear();
    // A fresh source for each pass, since the token of the last pass is already stopped.
    std::stop_source stop;
    zip.SetStopToken(stop.get_token());
    int steps = 0;
    // Only the first Step acts; later ones just return. The post-increment also counts them, so
    // steps == 1 afterwards proves no second step came.
    zip.OnProgress = [&](ProgressKind kind, int64_t, const std::string&) {
      if (kind != ProgressKind::Step || steps++ > 0)
        return;
      // The join makes the stop take effect before this handler returns to the component.
      std::thread([&] {
        if (byToken) {
          stop.request_stop();
        } else {
          zip.Cancel();
        }
      }).join();
    };
    // Makes C:\Out exist, so the check can expect "keep" and nothing else there.
    sim.PutFile("C:\\Out\\keep", "");
    ExtractInto("C:\\Out", {"big", "sub\\dir\\3"});
    EXPECT_EQ(steps, 1) << "the library stopped at the answer to the first step";
    EXPECT_EQ(zip.SuccessCount(), 0);
    // Neither the partly written "big" nor the second entry may be left behind.
    EXPECT_EQ(HostFolder(sim, "C:\\Out"), Strings{"keep"}) << "nothing of the entry stays";
    EXPECT_EQ(messages, std::vector<int>{unpack::kMsgCancelled});
    EXPECT_TRUE(sim.Messages().empty()) << "a stop is no error";
    EXPECT_TRUE(zip.EntryNames().empty());
    EXPECT_FALSE(zip.Busy());
  }
}

// A stop already requested before Extract skips everything: no load, no output and no message.
TEST_F(ExtractTest, AStopRequestedBeforeExtractLoadsNothingAndShowsNothing) {
  std::stop_source stop;
  zip.SetStopToken(stop.get_token());
  stop.request_stop();
  zip.SetArchivePath(Put("deflated.zip"));
  sim.PutFile("C:\\Out\\keep", "");
  ExtractInto("C:\\Out", {"1"});
  // The second call names an archive that does not exist; even this is not reported while the
  // token is stopped.
  zip.SetArchivePath("C:\\Setup\\Fehlt.zip");
  ExtractInto("C:\\Out", {"1"});
  EXPECT_TRUE(sim.LoadedLibraries().empty());
  EXPECT_EQ(HostFolder(sim, "C:\\Out"), Strings{"keep"});
  EXPECT_TRUE(zip.EntryNames().empty());
  EXPECT_TRUE(messages.empty()) << "not even the missing archive is reported";
  EXPECT_TRUE(sim.Messages().empty());
}

// ------------------------------------------------------------ fake library

// A library whose two entry points the test controls.
struct FakeLibrary {
  // What FakeVersion reports; it decides which record layout FakeExec reads.
  int32_t version = 160;
  // Optional behaviour for a call. Without it, FakeExec returns the number of names it received.
  std::function<int32_t(unpack::Params*)> exec;
  std::vector<uint8_t> head;  // bytes of the record as received
  // The names exactly as FakeExec read them from the record.
  std::vector<std::string> names;
  // Starts at -1 and is only overwritten on the newer layout, so -1 shows the legacy record was
  // read.
  int32_t passwordTries = -1;
  int32_t seven = 0;
  std::string password;
  std::string archivePath;
  // Counts calls to the version entry point, to show how often the component asks.
  int versionAsked = 0;
};
// The entry points are plain functions and cannot capture, so they reach the fixture's fake
// through this pointer. The fixture sets it on construction and clears it on destruction.
FakeLibrary* g_fake = nullptr;

int32_t UNPACK_CALL FakeVersion() {
  ++g_fake->versionAsked;
  return g_fake->version;
}

// Copies what the component passed and picks the record layout from the fake's own version.
int32_t UNPACK_CALL FakeExec(unpack::Params* p) {
  FakeLibrary& f = *g_fake;
  f.archivePath = p->head.archivePath;
  f.password = p->head.password;
  f.names.clear();
  // Below kEntryArrayVersion, names come from the legacy array of strings and passwordTries is not
  // read. From that version on, names come from the entries array.
  if (f.version < unpack::kEntryArrayVersion) {
    auto* legacy = reinterpret_cast<unpack::LegacyParams*>(p);
    f.seven = legacy->seven;
    for (int i = 0; i < p->head.entryCount; ++i)
      f.names.emplace_back(legacy->names[i]);
  } else {
    f.seven = p->seven;
    f.passwordTries = p->passwordTries;
    for (int i = 0; i < p->head.entryCount; ++i)
      f.names.emplace_back(p->entries[i].name);
  }
  // The raw head bytes are copied so that Head() can be checked after Extract has returned.
  const auto* bytes = reinterpret_cast<const uint8_t*>(&p->head);
  f.head.assign(bytes, bytes + sizeof(unpack::ParamsHead));
  // The default result is the name count, which shows up as SuccessCount. For example, two names
  // give 2.
  return f.exec ? f.exec(p) : static_cast<int32_t>(f.names.size());
}

class FakeLibraryTest : public ArchiveTest {
 protected:
  // Puts a file at C:\Fake and registers a resolver that hands out each fake entry point only
  // while its export flag is set. Tests can therefore make one entry point go missing.
  FakeLibraryTest() {
    g_fake = &fake;
    sim.PutFile("C:\\Fake\\SZUNPACK.DLL", "");
    sim.RegisterLibrary("C:\\Fake\\SZUNPACK.DLL", [this](std::string_view entry) -> void* {
      if (entry == "UnpackExec" && exportExec)
        return reinterpret_cast<void*>(&FakeExec);
      if (entry == "GetUnpackVersion" && exportVersion)
        return reinterpret_cast<void*>(&FakeVersion);
      return nullptr;
    });
    // Switching to C:\Fake drops any reference held for another folder before the first test call.
    zip.SetLibraryDir("C:\\Fake");
    zip.SetArchivePath(Put("stored.zip"));
  }
  ~FakeLibraryTest() override { g_fake = nullptr; }

  // Reads the head bytes FakeExec copied. It is meaningful only after an Extract has reached
  // FakeExec.
  const unpack::ParamsHead& Head() const {
    return *reinterpret_cast<const unpack::ParamsHead*>(fake.head.data());
  }

  // Calls the component's callback once from inside the library.
  unpack::CallbackRecord Callback(int32_t action, int32_t number, intptr_t size,
                                  const std::string& text, int32_t* result = nullptr) {
    // Holds the record as it was after the component's callback returned, including any text or
    // numbers written back.
    unpack::CallbackRecord out{};
    fake.exec = [&](unpack::Params* p) {
      // Builds one record with the caller taken from the head, so the component can find itself.
      unpack::CallbackRecord r{};
      r.caller = p->head.caller;
      r.action = action;
      r.number = number;
      r.size = size;
      // Copies one byte less than the buffer; the zero-initialised record keeps the terminator.
      std::strncpy(r.text, text.c_str(), sizeof r.text - 1);
      int32_t answer = p->head.callback(&r);
      if (result)
        *result = answer;
      out = r;
      return 0;
    };
    // Any single name works here, because this exec ignores the list.
    ExtractInto({"x"});
    return out;
  }

  // Sets no extract folder, since the fake library writes nothing.
  void ExtractInto(Strings names) {
    zip.EntryNames() = std::move(names);
    zip.Extract();
  }

  FakeLibrary fake;
  bool exportExec = true;
  bool exportVersion = true;
};

// Each case pairs a library version with the passwordTries the fake should see. 120 and 151 leave
// -1 (legacy record), 152 and 159 read 0, and only 160 passes the set value 7.
TEST_F(FakeLibraryTest, BuildsTheRecordForTheLibraryVersion) {
  struct Case {
    int32_t version;
    int32_t tries;
  };
  const Case cases[] = {{120, -1}, {151, -1}, {152, 0}, {159, 0}, {160, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    fake = FakeLibrary{};
    fake.version = c.version;
    // A library of another version: the one held goes when LibraryDir
    // changes.
    zip.SetLibraryDir("C:\\Setup");
    zip.SetLibraryDir("C:\\Fake");
    zip.SetPasswordTries(7);
    ExtractInto({"1", "sub\\dir\\3"});
    // The names and the value 7 arrive whichever layout is used.
    EXPECT_EQ(fake.names, (Strings{"1", "sub\\dir\\3"}));
    EXPECT_EQ(fake.seven, 7);
    EXPECT_EQ(fake.passwordTries, c.tries);
    EXPECT_EQ(zip.SuccessCount(), 2);
    // The head always states interface version 160, whatever the library reports.
    EXPECT_EQ(Head().interfaceVersion, 160);
    EXPECT_EQ(Head().entryCount, 2);
    EXPECT_EQ(Head().minusOne40, -1);
    // The caller field carries the component itself.
    EXPECT_EQ(Head().caller, &zip);
    EXPECT_EQ(fake.archivePath, "C:\\Setup\\Setup.szp");
  }
}

// Every Extract loads and releases the library; while the component holds
// it, a load by the same path gives the same library, whose entry points and
// version it knows already.
TEST_F(FakeLibraryTest, AsksAHeldLibraryForItsVersionOnce) {
  for (int i = 0; i < 3; ++i)
    ExtractInto({"1"});
  // Three calls ask for the version only once while the reference is held.
  EXPECT_EQ(fake.versionAsked, 1);
  // The success count is that of the last call, which had one name.
  EXPECT_EQ(sim.LoadedLibraries().size(), 4u) << "three calls and the held reference";
  EXPECT_EQ(sim.OpenLibraryCount(), 1);
  EXPECT_EQ(zip.SuccessCount(), 1);
  zip.SetLibraryDir("C:\\Setup");
  // Leaving the folder releases the library, so the next call with C:\Fake loads it anew and asks
  // again.
  EXPECT_EQ(sim.OpenLibraryCount(), 0);
  zip.SetLibraryDir("C:\\Fake");
  ExtractInto({"1"});
  EXPECT_EQ(fake.versionAsked, 2);
  EXPECT_TRUE(messages.empty());
}

// Each chosen option sets its flag to -1 and every other flag stays 0.
TEST_F(FakeLibraryTest, PassesOptionsFlagsPasswordAndOwner) {
  struct Case {
    archive::ExtractOptions options;
    bool verbose, trace, unattended;
    int32_t test, update, freshen, folderNames, overwrite, verboseFlag, traceFlag;
    void* owner;
  };
  void* window = reinterpret_cast<void*>(0x1234);
  // Trace also sets the verbose flag, and Unattended sends no owner window. With both Freshen and
  // Update given, only update is -1.
  const Case cases[] = {
      {{}, false, false, false, 0, 0, 0, 0, 0, 0, 0, window},
      {{ExtractOption::Test, ExtractOption::Overwrite},
       true,
       false,
       false,
       -1,
       0,
       0,
       0,
       -1,
       -1,
       0,
       window},
      {{ExtractOption::Freshen, ExtractOption::FolderNames},
       false,
       true,
       false,
       0,
       0,
       -1,
       -1,
       0,
       -1,
       -1,
       window},
      {{ExtractOption::Freshen, ExtractOption::Update},
       false,
       false,
       true,
       0,
       -1,
       0,
       0,
       0,
       0,
       0,
       nullptr},
  };
  // The owner window used in the attended cases.
  zip.SetOwnerWindow(0x1234);
  zip.SetPassword("Geheim");
  zip.OnPasswordError = [](const std::string&, bool, std::string&, int&) {};
  for (const auto& c : cases) {
    zip.SetExtractOptions(c.options);
    zip.SetVerbose(c.verbose);
    zip.SetTrace(c.trace);
    zip.SetUnattended(c.unattended);
    ExtractInto({"1"});
    EXPECT_EQ(Head().test, c.test);
    EXPECT_EQ(Head().update, c.update);
    EXPECT_EQ(Head().freshen, c.freshen);
    EXPECT_EQ(Head().folderNames, c.folderNames);
    EXPECT_EQ(Head().overwrite, c.overwrite);
    EXPECT_EQ(Head().verbose, c.verboseFlag);
    EXPECT_EQ(Head().trace, c.traceFlag);
    EXPECT_EQ(Head().ownerWindow, c.owner);
    // The password property reaches the library in every case.
    EXPECT_EQ(fake.password, "Geheim");
  }
  // Only the third case enables trace, and it adds one 10701.
  EXPECT_EQ(messages, std::vector<int>{10701}) << "trace reports the loaded library";
}

// The first call lacks only the version entry point and gives 10703. The second lacks both and
// gives 10702, so a missing exec is reported ahead of a missing version.
TEST_F(FakeLibraryTest, ReportsALibraryThatCannotBeUsed) {
  exportVersion = false;
  ExtractInto({"1"});
  exportExec = false;
  ExtractInto({"1"});
  EXPECT_EQ(messages, (std::vector<int>{10703, 10702}));
  // Both are shown to the user with their fallback texts, unlike library messages.
  EXPECT_EQ(Shown(), (Strings{Fallback(10703), Fallback(10702)}));
  EXPECT_TRUE(zip.EntryNames().empty());
  EXPECT_FALSE(zip.Busy());
  // A library that cannot be used is not kept.
  EXPECT_EQ(sim.OpenLibraryCount(), 0);

  // A machine where no SZUNPACK.DLL can be found at all.
  platform::sim::SimPlatform bare;
  // The bare machine has the archive but no library in any folder.
  bare.PutFile("C:\\Setup\\Setup.szp", FixtureBytes("stored.zip"));
  archive::TZipUnpacker component(bare.platform(), "Tessarwolden");
  component.SetLibraryDir("C:\\Setup");
  component.SetArchivePath("C:\\Setup\\Setup.szp");
  component.EntryNames() = {"1"};
  component.Extract();
  EXPECT_EQ(component.LastErrorNumber(), 10704);
  // After the miss in C:\Setup, one load by bare name was tried, and it failed with 10704.
  EXPECT_EQ(bare.LoadedLibraries(), Strings{"SZUNPACK.DLL"});
  ASSERT_EQ(bare.Messages().size(), 1u);
  EXPECT_EQ(bare.Messages()[0].text, Fallback(10704));
  EXPECT_TRUE(component.EntryNames().empty());
  EXPECT_FALSE(component.Busy());
}

TEST_F(FakeLibraryTest, UnattendedWithoutPasswordPassesNoTriesForThisCallOnly) {
  zip.SetUnattended(true);
  zip.SetPasswordTries(5);
  ExtractInto({"1"});
  // Unattended with no password sends 0 tries. The property keeps 5, and 10502 is reported but not
  // shown.
  EXPECT_EQ(fake.passwordTries, 0);
  EXPECT_EQ(zip.PasswordTries(), 5u);
  EXPECT_EQ(messages, std::vector<int>{10502});
  EXPECT_TRUE(sim.Messages().empty());
}

TEST_F(FakeLibraryTest, ReactsToEveryActionCode) {
  std::vector<std::tuple<ProgressKind, int64_t, std::string>> progress;
  zip.OnProgress = [&](ProgressKind k, int64_t size, const std::string& name) {
    progress.emplace_back(k, size, name);
  };
  // Trailing spaces are cut and slashes become backslashes, so "dir/name   " is reported as
  // "dir\name".
  Callback(unpack::kActionNewEntry, 0, 99, "dir/name   ");
  Callback(unpack::kActionProgress, 0, 10, "");
  Callback(unpack::kActionEndOfBatch, 0, 3, "");
  Callback(unpack::kActionEntryDone, 0, 42, "");
  Callback(unpack::kActionTotalSize, 0, 1000, "");
  EXPECT_EQ(progress, (std::vector<std::tuple<ProgressKind, int64_t, std::string>>{
                          {ProgressKind::NewEntry, 99, "dir\\name"},
                          {ProgressKind::Step, 10, ""},
                          {ProgressKind::EndOfBatch, 3, ""},
                          {ProgressKind::EntryDone, 42, ""},
                          {ProgressKind::TotalSize, 1000, ""}}));
  // The TotalSize action also sets TotalSize().
  EXPECT_EQ(zip.TotalSize(), 1000);

  Callback(unpack::kActionMessage, 17, 0, "library says");
  EXPECT_EQ(zip.LastErrorNumber(), 17);
  EXPECT_EQ(zip.LastErrorText(), "library says");
  // A message without a number keeps the last number but replaces the text.
  Callback(unpack::kActionMessage, 0, 0, "no number");
  EXPECT_EQ(zip.LastErrorNumber(), 17);
  EXPECT_EQ(zip.LastErrorText(), "no number");

  // Without a handler, rename answers 0. With one, it answers 1 and writes the new name back into
  // the record's text.
  EXPECT_EQ(Callback(unpack::kActionRename, 0, 0, "old").number, 0);
  zip.OnRenameEntry = [](std::string& name) { name = "new/" + name; };
  auto renamed = Callback(unpack::kActionRename, 0, 0, "old");
  EXPECT_EQ(renamed.number, 1);
  EXPECT_STREQ(renamed.text, "new/old");

  // Without a handler, a CRC error is answered 2; a handler's own return value replaces that.
  EXPECT_EQ(Callback(unpack::kActionCrcError, 0, 0, "1").number, 2);
  zip.OnCrcError = [](const std::string& name) { return name == "1" ? 5 : 0; };
  EXPECT_EQ(Callback(unpack::kActionCrcError, 0, 0, "1").number, 5);

  zip.OnExtractOverwrite = [](const std::string& name) { return name == "1"; };
  // The handler's yes or no becomes 1 or 0.
  EXPECT_EQ(Callback(unpack::kActionOverwrite, 7, 0, "1").number, 1);
  EXPECT_EQ(Callback(unpack::kActionOverwrite, 7, 0, "2").number, 0);

  int reason = 0;
  zip.OnExtractSkipped = [&](const std::string&, int r) { reason = r; };
  // The skip reason comes from the record's number. It reaches the handler and LastErrorNumber but
  // is not added to the message list, which stays {17, 0}.
  Callback(unpack::kActionSkipped, 33, 0, "1");
  EXPECT_EQ(reason, 33);
  EXPECT_EQ(zip.LastErrorNumber(), 33);

  // The handler edits the comment in place, and the edit is written back into the record's text.
  zip.OnEntryComment = [](std::string& comment) { comment += "!"; };
  EXPECT_STREQ(Callback(unpack::kActionEntryComment, 0, 0, "Kommentar").text, "Kommentar!");
  EXPECT_EQ(messages, (std::vector<int>{17, 0}));
}

class FakePrompt : public core::PasswordPrompt {
 public:
  // Answers are handed out in order, one per Ask. Asking more often than answers were given makes
  // at(0) throw std::out_of_range.
  explicit FakePrompt(Strings answers) : answers_(std::move(answers)) {}
  std::string Ask(const std::string& caption, const std::string& prompt) override {
    captions.push_back(caption);
    EXPECT_EQ(prompt, "");
    std::string answer = answers_.at(0);
    answers_.erase(answers_.begin());
    return answer;
  }
  Strings captions;

 private:
  Strings answers_;
};

TEST_F(FakeLibraryTest, AsksForAPasswordThroughTheDialog) {
  // The caption is the fallback text for a message the program has no text for.
  const std::string caption =
      "The message texts are not linked into the program\nMissing message number: ";
  struct Case {
    int32_t flags;
    Strings answers;
    int32_t answer;
    std::string password;
    intptr_t repeat;
    std::vector<int> messages;
  };
  // A flags value of 1 asks twice for confirmation, and two different answers give 0 with 10104.
  // An empty answer counts as cancelled. A 100-character answer arrives cut to 80, and success
  // keeps the repeat count of 3.
  const Case cases[] = {
      {0, {"Geheim"}, 1, "Geheim", 3, {}},
      {0, {""}, 0, "", 0, {}},
      {1, {"Geheim", "Geheim"}, 1, "Geheim", 3, {}},
      {1, {"Geheim", "Anders"}, 0, "", 0, {10104}},
      {0, {std::string(100, 'p')}, 1, std::string(80, 'p'), 3, {}},
  };
  for (const auto& c : cases) {
    messages.clear();
    auto prompt = std::make_unique<FakePrompt>(c.answers);
    FakePrompt* seen = prompt.get();
    zip.SetPasswordPrompt(std::move(prompt));
    auto r = Callback(unpack::kActionPassword, c.flags, 3, "secret.txt");
    EXPECT_EQ(r.number, c.answer);
    // When nothing is accepted, the record keeps the entry name as its text.
    EXPECT_EQ(std::string(r.text), c.answer ? c.password : "secret.txt");
    EXPECT_EQ(r.size, c.repeat);
    EXPECT_EQ(messages, c.messages);
    // Exactly one caption is recorded per answer given, so every answer was asked for.
    EXPECT_EQ(seen->captions, Strings(c.answers.size(), caption));
  }
}

// Without a prompt, the request is answered as cancelled, with repeat 0, and nothing is reported.
TEST_F(FakeLibraryTest, WithoutAPromptAPasswordRequestIsAnsweredAsCancelled) {
  for (const int32_t confirm : {0, 1}) {
    auto r = Callback(unpack::kActionPassword, confirm, 3, "secret.txt");
    EXPECT_EQ(r.number, 0);
    EXPECT_EQ(r.size, 0) << "and the library asks no more";
    EXPECT_STREQ(r.text, "secret.txt");
  }
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(sim.Messages().empty());
}

TEST_F(FakeLibraryTest, AsksTheHandlerOrReportsWhenUnattended) {
  // The unattended request reports 10151 for a single password and 10150 for a confirmed one, and
  // shows nothing.
  zip.SetUnattended(true);
  zip.SetPassword("x");  // keeps 10502 out of the way
  Callback(unpack::kActionPassword, 0, 3, "a");
  Callback(unpack::kActionPassword, 1, 3, "a");
  EXPECT_EQ(messages, (std::vector<int>{10151, 10150}));
  EXPECT_TRUE(sim.Messages().empty());

  // The handler can supply the password and a repeat count.
  zip.OnPasswordError = [](const std::string& name, bool confirm, std::string& password,
                           int& repeat) {
    password = name + (confirm ? "-twice" : "");
    repeat = 40;
  };
  auto r = Callback(unpack::kActionPassword, 1, 3, "a");
  EXPECT_EQ(r.number, 1);
  EXPECT_STREQ(r.text, "a-twice");
  // A repeat count of 40 comes back as 15.
  EXPECT_EQ(r.size, 15) << "the repeat count is capped";
}

TEST_F(FakeLibraryTest, CancelsAtTheNextCallbackAndIgnoresNestedExtract) {
  std::vector<int32_t> answers;
  // Inside the callback a nested Extract does nothing, because the component is busy. The Cancel
  // then makes every later answer -1, including the current one.
  zip.OnProgress = [&](ProgressKind, int64_t, const std::string&) {
    zip.EntryNames() = {"nested"};
    zip.Extract();  // busy: does nothing
    zip.Cancel();
  };
  fake.exec = [&](unpack::Params* p) {
    for (int i = 0; i < 2; ++i) {
      unpack::CallbackRecord r{};
      r.caller = p->head.caller;
      r.action = unpack::kActionProgress;
      answers.push_back(p->head.callback(&r));
    }
    return 0;
  };
  ExtractInto({"1"});
  // Both callbacks of the single call answered -1.
  EXPECT_EQ(answers, (std::vector<int32_t>{-1, -1}));
  EXPECT_EQ(fake.names, Strings{"1"});
  // The two loads are the outer call's and the held reference.
  EXPECT_EQ(sim.LoadedLibraries().size(), 2u) << "the nested call loaded nothing";
  EXPECT_FALSE(zip.Busy());
}

// An exception from a handler becomes answer -1 and message 10501 carrying its text, and the
// component is no longer busy afterwards.
TEST_F(FakeLibraryTest, AFailingHandlerStopsTheLibraryAndIsReported) {
  zip.OnProgress = [](ProgressKind, int64_t, const std::string&) {
    throw std::runtime_error("Fehler");
  };
  int32_t result = 0;
  Callback(unpack::kActionProgress, 0, 1, "", &result);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(messages, std::vector<int>{10501});
  EXPECT_EQ(zip.LastErrorText(), Fallback(10501, "Fehler"));
  EXPECT_FALSE(zip.Busy());
}

// ------------------------------------------------------------ encryption

TEST_F(ExtractTest, DecryptsWithThePasswordTypedIntoTheDialog) {
  const std::string binary = FixtureBytes("binary.bin");
  struct Case {
    const char* fixture;
    std::string password;  // the Password property
    Strings typed;         // what the user types, one per request
    unsigned tries;
    int extracted;
    std::vector<int> skipped;
  };
  // The empty Password property means the dialog is asked. Two tries let "falsch" be followed by
  // "geheim", and the accepted password then serves the second entry without another ask. With one
  // try, each entry gets one wrong answer and is skipped; an empty answer gives up at once even
  // with three tries.
  const Case cases[] = {
      {"zipcrypto-stored.zip", "", {"geheim"}, 1, 2, {}},
      {"zipcrypto-deflated.zip", "", {"falsch", "geheim"}, 2, 2, {}},
      {"zipcrypto-bsdtar.zip", "", {"geheim"}, 1, 2, {}},
      {"zipcrypto-deflated.zip", "geheim", {}, 1, 2, {}},
      {"zipcrypto-stored.zip",
       "",
       {"falsch", "falsch"},
       1,
       0,
       {unpack::kMsgEncrypted, unpack::kMsgEncrypted}},
      {"zipcrypto-stored.zip", "", {"", ""}, 3, 0, {unpack::kMsgEncrypted, unpack::kMsgEncrypted}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + " typed " + std::to_string(c.typed.size()));
    auto prompt = std::make_unique<FakePrompt>(c.typed);
    FakePrompt* seen = prompt.get();
    zip.SetPasswordPrompt(std::move(prompt));
    zip.SetPassword(c.password);
    zip.SetPasswordTries(c.tries);
    std::vector<int> skipped;
    zip.OnExtractSkipped = [&](const std::string&, int reason) { skipped.push_back(reason); };
    // A numbered folder per case, made to exist by its "keep" file.
    const std::string dir = "C:\\Out\\" + std::to_string(++n);
    sim.PutFile(dir + "\\keep", "");
    zip.SetArchivePath(Put(c.fixture));
    ExtractInto(dir, {"1", "2"});
    EXPECT_EQ(zip.SuccessCount(), c.extracted);
    EXPECT_EQ(skipped, c.skipped);
    EXPECT_EQ(seen->captions.size(), c.typed.size()) << "every typed answer was asked for";
    if (c.extracted == 2) {
      EXPECT_EQ(HostFile(dir + "\\1"), "first file\n");
      EXPECT_TRUE(HostFile(dir + "\\2") == binary);
    } else {
      // A failed case must leave "2" unwritten.
      EXPECT_EQ(HostFile(dir + "\\2"), "<missing>");
    }
  }
  // Wrong passwords reach the handler and the skip list but are not shown.
  EXPECT_TRUE(sim.Messages().empty()) << "library messages are not shown";
}

}  // namespace
}  // namespace archive_test
