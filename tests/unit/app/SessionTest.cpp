/*
 * Runs the whole setup program through app::Session on the simulated machine that RunFixture sets
 * up: walking the pages, the installation run on its own thread, unattended runs, a cancel during
 * the run and a failing run. The fixture builds a GuiQueue, a GuiPlatform over the simulated
 * platform, that queue and a stop token, an unpacker on that GuiPlatform, a SharedProgress and a
 * FormsUi, and passes them with the fixture's state to the session. The test thread acts as the
 * GUI thread: Pump runs what the run thread hands over, and every message box is noted with its
 * thread. Tests then check placed files, box captions, the outcome in the state and the exit code.
 */
#include "app/Session.h"
#include "app/Silent.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/SharedProgress.h"
#include "tests/support/RecordingUi.h"
#include "tests/unit/engine/RunFixture.h"
#include "tools/builder/Description.h"
#include "tools/builder/SetupBuilder.h"

namespace {

namespace fs = std::filesystem;
using core::UiEvent;
using core::WindowId;

// The windows as the program's forms behave: showing a form reports its
// show event; the test tells which page the user looks at.
class FormsUi : public testing_support::RecordingUi {
 public:
  // Set by the fixture to the session, so each shown form reports its Show event to it; while
  // null, Show only records.
  core::UiEvents* events = nullptr;
  // The form last shown; it starts at the main window, and WalkToTheInstallation and the Pump
  // conditions read it.
  WindowId visible = WindowId::Hauptprogramm;
  bool programEnded = false;

  void Show(WindowId window) override {
    RecordingUi::Show(window);
    visible = window;
    if (events)
      events->OnEvent(window, "", UiEvent::Show);
  }
  void Close(WindowId window) override {
    RecordingUi::Close(window);
    // Only closing the main window counts as the end of the program, which the cancel and error
    // tests wait for.
    if (window == WindowId::Hauptprogramm)
      programEnded = true;
  }
};

// The whole program on the simulated machine, with this test's thread as
// the GUI thread: the session starts its run on a thread of its own, and
// the test runs what that thread hands over, as the message loop would.
class SessionTest : public engine_test::RunFixture {
 protected:
  SessionTest() {
    ui.events = &session;
    // Every message box is noted with the thread that showed it.
    sim.OnMessage([this](const platform::sim::ShownMessage&) {
      const std::lock_guard lock(mutex);
      boxThreads.insert(std::this_thread::get_id());
    });
  }

  /// Runs the handed-over work until `done` holds; false after a minute.
  bool Pump(const std::function<bool()>& done) {
    // 60000 rounds with a 1 ms sleep give about a minute; pending work runs before each check, so
    // a state reached by that work is seen in the same round.
    for (int i = 0; i < 60000; ++i) {
      gui.RunPending();
      if (done())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  /// The user clicks "&Weiter" on every page up to the installation form,
  /// typing `target` on page 4.
  void WalkToTheInstallation(const std::string& target) {
    ASSERT_TRUE(session.RunStartup());
    session.OpenFirstPage();
    // At most ten clicks; a walk that does not reach the installation form within them fails the
    // assertion after the loop.
    for (int i = 0; i < 10 && ui.visible != WindowId::Install; ++i) {
      if (ui.visible == WindowId::Schritt4)
        ui.SetText(WindowId::Schritt4, "Edit1", target);
      session.OnEvent(ui.visible, "Button2", UiEvent::Click);
    }
    ASSERT_EQ(ui.visible, WindowId::Install);
  }

  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    for (const platform::sim::ShownMessage& m : sim.Messages())
      captions.push_back(m.caption);
    return captions;
  }

  std::set<std::thread::id> BoxThreads() {
    const std::lock_guard lock(mutex);
    return boxThreads;
  }

  // Members are built in declaration order, so gui, stopSource and guiPlatform exist before the
  // unpacker and the session that take them; the empty wake-up function suits a test that polls.
  core::GuiQueue gui{[] {}};
  std::stop_source stopSource;
  app::GuiPlatform guiPlatform{sim.platform(), gui, stopSource.get_token()};
  archive::TZipUnpacker unpacker{guiPlatform.platform(), "Tessarwolden"};
  core::SharedProgress progress{[] {}};
  FormsUi ui;
  // The session gets the GuiPlatform's platform rather than sim's own, together with the state
  // from RunFixture.
  app::Session session{{guiPlatform.platform(), ui, unpacker, gui, progress, stopSource}, state};
  std::mutex mutex;
  std::set<std::thread::id> boxThreads;
};

// The target typed with two trailing blanks ends up as C:\Ziel in the placed files and in Label10
// on page 7.
TEST_F(SessionTest, AWholeInstallationFromTheFirstPageToTheFinishPage) {
  SetupInf(
      "[Settings]\r\nAppName=Produkt\r\nVersion=2.1\r\nCompany=Firma\r\nStandardReg=1\r\n"
      "[Directories]\r\nFolderCount=0\r\n[Registry]\r\nRegCount=0\r\n[Links]\r\nLinkCount=0\r\n");
  Payload("example.szp");
  WalkToTheInstallation("C:\\Ziel  ");

  session.StartRun();
  // Whatever shows the form again does not start a second run.
  session.OnEvent(WindowId::Install, "", UiEvent::Show);
  // Asked again after the run started; the test expects a single run that ends on the finish page.
  session.StartRun();
  ASSERT_TRUE(Pump([this] { return ui.visible == WindowId::Ready; }));

  EXPECT_EQ(Content("C:\\Ziel\\produkt.exe"), "MZ produkt");
  EXPECT_EQ(Content("C:\\Ziel\\liesmich.txt"), "Bitte lesen.\r\n");
  EXPECT_NE(Content("C:\\Ziel\\Uninstall.inf"), "<missing>");
  EXPECT_TRUE(sim.Messages().empty());
  EXPECT_EQ(ui.Text(WindowId::Schritt7, "Label10"), "C:\\Ziel");
  EXPECT_EQ(progress.Take().status, "Fertig.");
  EXPECT_EQ(state.Outcome, core::RunOutcome::Installed);

  // Button1 on the finish page closes the main window, and the completed installation exits with
  // code 0.
  session.OnEvent(WindowId::Ready, "Button1", UiEvent::Click);
  EXPECT_TRUE(ui.programEnded);
  EXPECT_EQ(session.ExitCode(), 0);
}

// A target directory Uninstall.inf could not hold ends an unattended run
// before anything is placed, with the reason in its log.
TEST_F(SessionTest, AnUnattendedRunRefusesATargetUninstallInfCannotHold) {
  SetupInf("[Settings]\r\nAppName=Produkt\r\nVersion=2.1\r\nCompany=Firma\r\n");
  Payload("example.szp");
  app::QuietDialogs notes(sim.platform().dialogs);
  notes.BeQuiet();
  // Exit code 4 comes with a last note starting with the error text, while the log in the
  // temporary directory records Ergebnis: 4.
  EXPECT_EQ(session.RunUnattended({.silent = true, .dir = "C:\\Жук", .group = std::nullopt}, notes),
            4);
  ASSERT_FALSE(notes.Notes().empty());
  EXPECT_TRUE(notes.Notes().back().starts_with("Fehler: Das Zielverzeichnis \"C:\\Жук\""))
      << notes.Notes().back();
  const std::string log = Content(sim.platform().files.TempDirectory() + "Tessarwolden-Setup.log");
  EXPECT_NE(log.find("Ergebnis: 4"), std::string::npos) << log;
  EXPECT_EQ(WorkFolders(), std::vector<std::string>{"Tessarwolden-Setup.log"})
      << "no run began: no work folder beside the log";
  EXPECT_FALSE(Exists("C:\\Жук"));
}

// A target directory the uninstaller would refuse to act on ends an
// unattended run the same way: the product could not be removed again.
TEST_F(SessionTest, AnUnattendedRunRefusesATargetTheUninstallerWouldNotRemove) {
  SetupInf("[Settings]\r\nAppName=Produkt\r\nVersion=2.1\r\nCompany=Firma\r\n");
  Payload("example.szp");
  // One path with an 8.3 short-name part and one with the device name NUL as a folder; each gets
  // its own QuietDialogs, so its notes hold only its own run.
  for (const std::string dir : {"C:\\PROGRA~1\\Produkt", "C:\\Daten\\NUL\\Produkt"}) {
    SCOPED_TRACE(dir);
    app::QuietDialogs notes(sim.platform().dialogs);
    notes.BeQuiet();
    EXPECT_EQ(session.RunUnattended({.silent = true, .dir = dir, .group = std::nullopt}, notes), 4);
    ASSERT_FALSE(notes.Notes().empty());
    EXPECT_TRUE(notes.Notes().back().starts_with("Fehler: Das Zielverzeichnis \"" + dir +
                                                 "\" ist nicht zulässig ("))
        << notes.Notes().back();
    EXPECT_FALSE(Exists(dir));
  }
  EXPECT_EQ(WorkFolders(), std::vector<std::string>{"Tessarwolden-Setup.log"})
      << "no run began: no work folder beside the log";
}

// Read part by part, the installed 2.10 is newer than 2.1 since 10 exceeds 1; the queued No
// answers the question as the quiet boxes would, ending the run with code 7.
TEST_F(SessionTest, AnUnattendedRunInstallsNoOlderVersionOverANewerOne) {
  SetupInf("[Settings]\r\nAppName=Produkt\r\nVersion=2.1\r\nCompany=Firma\r\nStandardReg=1\r\n");
  Payload("example.szp");
  const std::string entry = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Produkt";
  sim.PutRegString(platform::RegRoot::LocalMachine, entry, "InstallLocation", "C:\\Produkt");
  sim.PutRegString(platform::RegRoot::LocalMachine, entry, "DisplayVersion", "2.10");
  const std::string before = sim.Describe();
  app::QuietDialogs notes(sim.platform().dialogs);
  notes.BeQuiet();
  // As the program's quiet boxes answer the question.
  sim.QueueAnswers({platform::MsgAnswer::No});

  EXPECT_EQ(
      session.RunUnattended({.silent = true, .dir = std::nullopt, .group = std::nullopt}, notes),
      7);
  ASSERT_FALSE(notes.Notes().empty());
  EXPECT_EQ(notes.Notes().back(),
            "Nicht installiert: Auf diesem Computer ist bereits die neuere Version 2.10 "
            "installiert. Ohne Rückfrage installiert Setup keine ältere Version darüber.");
  const std::string log = sim.platform().files.TempDirectory() + "Tessarwolden-Setup.log";
  EXPECT_NE(Content(log).find("Ergebnis: 7"), std::string::npos) << Content(log);
  // With the log removed, the machine must describe itself exactly as before the run: nothing else
  // was written.
  sim.platform().files.DeleteFile(log);
  EXPECT_EQ(sim.Describe(), before);
}

TEST_F(SessionTest, CancelDuringTheRunAsksOnTheGuiThreadAndYesStopsTheRun) {
  // A component program that would wait for minutes keeps the run busy.
  const fs::path source = sim.HostPath("C:\\Quelle");
  fs::create_directories(source);
  std::ofstream(source / "produkt.exe", std::ios::binary) << "MZ produkt";
  fs::copy_file(RECORDER_PATH, source / "recorder.exe");
  const fs::path started = sim.HostPath("C:\\gestartet.txt");
  builder::BuildOptions options;
  options.output = sim.HostPath("C:\\Setup");
  fs::remove_all(options.output);
  // The component runs recorder.exe with the started file and the /warten option on a file the
  // test never makes, so the run stays inside that program until it is stopped.
  builder::BuildSetupFolder(
      builder::ParseDescription("[Files]\nprodukt.exe=%selected%\\produkt.exe\n"
                                "[Component1]\nExecutable=recorder.exe " +
                                    started.string() + " /warten " +
                                    sim.HostPath("C:\\nie.txt").string() +
                                    "\nFile=recorder.exe\n"
                                    "[Settings]\nAppName=Produkt\nVersion=1.0\n"
                                    "Company=Firma\n"
                                    "[Registry]\nRegCount=0\n[Links]\nLinkCount=0\n",
                                source),
      options);
  sim.PutFile("C:\\Setup\\SZUNPACK.DLL", "");
  WalkToTheInstallation("C:\\Ziel");

  session.StartRun();
  // Waits until the component program has started, so the cancel below lands while the run is
  // busy.
  ASSERT_TRUE(Pump([&] { return fs::exists(started); }));
  sim.QueueAnswers({platform::MsgAnswer::No});
  // Button1 of the installation form is the cancel; the first Setup beenden question takes the
  // queued No.
  session.OnEvent(WindowId::Install, "Button1", UiEvent::Click);
  EXPECT_TRUE(session.RunInProgress()) << "No lets the run go on";
  EXPECT_FALSE(ui.programEnded);

  session.OnEvent(WindowId::Install, "", UiEvent::Close);  // Yes this time
  // The cancel button is disabled at once, before the run has finished undoing.
  EXPECT_FALSE(ui.Enabled(WindowId::Install, "Button1"));
  ASSERT_TRUE(Pump([this] { return ui.programEnded; }));

  // Two Setup beenden questions, one per cancel attempt, then the box reporting the undo.
  EXPECT_EQ(Captions(),
            (std::vector<std::string>{"Setup beenden", "Setup beenden",
                                      "Installation rückgängig gemacht - Tessarwolden"}));
  EXPECT_EQ(sim.Messages().back().text,
            "Die Installation wurde rückgängig gemacht. Ihr Computer ist wieder so, wie er vor "
            "dem Setup war.");
  // Every box shown during the run appeared on the test thread.
  EXPECT_EQ(BoxThreads(), std::set<std::thread::id>{std::this_thread::get_id()});
  EXPECT_FALSE(session.RunInProgress());
  // A cancelled and undone run exits with code 6 and leaves no work folder.
  EXPECT_EQ(session.ExitCode(), 6);
  EXPECT_FALSE(Exists("C:\\Ziel")) << "what the run placed before the cancel went again";
  EXPECT_EQ(WorkFolders(), std::vector<std::string>{});
}

TEST_F(SessionTest, AnErrorOfTheRunIsShownOnTheGuiThreadThenTheRunIsUndone) {
  // No payload: the archive component says so, then the run cannot go on.
  SetupInf("[Settings]\r\nAppName=Produkt\r\n");
  WalkToTheInstallation("C:\\Ziel");

  session.StartRun();
  ASSERT_TRUE(Pump([this] { return ui.programEnded; }));

  const std::vector<std::string> captions = Captions();
  // Only the last two boxes are pinned: the archive component's error with the Error icon, then
  // the undo report.
  ASSERT_GE(captions.size(), 3u);
  EXPECT_EQ(captions[captions.size() - 2], "Tessarwolden");
  EXPECT_EQ(sim.Messages()[captions.size() - 2].icon, platform::MsgIcon::Error);
  EXPECT_EQ(captions.back(), "Installation rückgängig gemacht - Tessarwolden");
  EXPECT_EQ(BoxThreads(), std::set<std::thread::id>{std::this_thread::get_id()});
  EXPECT_FALSE(Exists("C:\\Ziel")) << "the target directory the run made went again";
  EXPECT_EQ(session.ExitCode(), 4);
}

}  // namespace
