// What the installation run's thread hands to the GUI thread: work that
// must run there, and what the installation form is to show.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/GuiQueue.h"
#include "core/SharedProgress.h"

namespace {

// The worker's Call waits until this thread runs the work in RunPending, so the worker sees the
// order of its items and also gets back the exception thrown by the third item.
TEST(GuiQueue, WorkOfAnotherThreadRunsOnTheGuiThreadInOrderAndItsFailureComesBack) {
  // Counts calls of the wake-up function given to the queue; handing work over must call it at
  // least once.
  std::atomic<int> wakes = 0;
  core::GuiQueue gui([&] { ++wakes; });
  const std::thread::id guiThread = std::this_thread::get_id();
  std::vector<std::thread::id> ranOn;
  std::vector<int> order;
  std::atomic<bool> done = false;
  std::string failure;

  std::jthread worker([&] {
    gui.Call([&] {
      ranOn.push_back(std::this_thread::get_id());
      order.push_back(1);
    });
    gui.Post([&] { order.push_back(2); });
    try {
      gui.Call([] { throw std::runtime_error("im GUI-Faden"); });
    } catch (const std::runtime_error& error) {
      failure = error.what();
    }
    done = true;
  });
  // Polls in 1 ms steps for at most 60000 rounds, about a minute, then joins the worker whatever
  // the outcome.
  for (int i = 0; i < 60000 && !done; ++i) {
    gui.RunPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  worker.join();

  // Only one work item records its thread, and it must be the thread that built the queue and
  // pumps it.
  EXPECT_EQ(ranOn, std::vector<std::thread::id>{guiThread});
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(failure, "im GUI-Faden");
  EXPECT_GE(wakes, 1);
  // On the GUI thread itself work runs at once.
  bool atOnce = false;
  EXPECT_TRUE(gui.Call([&] { atOnce = true; }));
  EXPECT_TRUE(atOnce);
}

// waiting is set just before Call, so Close may come before or during that Call; either way the
// Call must return false without running the work.
TEST(GuiQueue, ClosingLetsAWaitingCallReturnWithoutRunningIt) {
  core::GuiQueue gui([] {});
  std::atomic<bool> waiting = false;
  bool ran = false;
  // Starts true so that a false result can only come from Call.
  bool answered = true;
  std::jthread worker([&] {
    waiting = true;
    answered = gui.Call([&] { ran = true; });
  });
  while (!waiting)
    std::this_thread::yield();
  gui.Close();
  worker.join();
  EXPECT_FALSE(answered);
  EXPECT_FALSE(ran);
  EXPECT_FALSE(gui.Call([&] { ran = true; })) << "nothing runs after the close";
  EXPECT_FALSE(ran);
}

// RunPending keeps running the queue after an item throws and rethrows that failure only
// afterwards, so later is already true when the exception arrives.
TEST(GuiQueue, AFailureOfPostedWorkReachesTheGuiThreadAfterTheRestHasRun) {
  core::GuiQueue gui([] {});
  bool later = false;
  gui.Post([] { throw std::runtime_error("gepostet"); });
  gui.Post([&] { later = true; });
  EXPECT_THROW(gui.RunPending(), std::runtime_error);
  EXPECT_TRUE(later);
}

// Seven changes before any Take wake the owner once; Take gives the last value of each kind, and
// the position 10 set before SetupBar is replaced by the 50 set after it.
TEST(SharedProgress, WakesOnceUntilTakenAndShowsTheLastOfEachChange) {
  int wakes = 0;
  core::SharedProgress progress([&] { ++wakes; });
  progress.SetStatus("Setup extrahiert Dateien...");
  progress.SetDetail("Datei \"1\" wird extrahiert...");
  progress.SetBarPosition(10);
  progress.SetupBar(100, 0, core::BarDirection::LeftToRight, core::BarColorStyle::OneColor);
  progress.EnableAnimation(false);
  progress.SetStatus("Setup kopiert Dateien...");
  progress.SetBarPosition(50);
  EXPECT_EQ(wakes, 1);

  const core::SharedProgress::Changes changes = progress.Take();
  EXPECT_EQ(changes.status, "Setup kopiert Dateien...");
  EXPECT_EQ(changes.detail, "Datei \"1\" wird extrahiert...");
  ASSERT_TRUE(changes.bar);
  EXPECT_EQ(changes.bar->max, 100);
  EXPECT_EQ(changes.bar->style, core::BarColorStyle::OneColor);
  EXPECT_EQ(changes.animation, false);
  EXPECT_EQ(changes.position, 50) << "the position after the new range";
  EXPECT_FALSE(changes.repaintForm);

  const core::SharedProgress::Changes none = progress.Take();
  EXPECT_FALSE(none.status || none.detail || none.bar || none.animation || none.position);
  // After a Take the next change wakes again, and an empty detail still counts as a change, unlike
  // a field that Take reports as unset.
  progress.SetDetail("");
  EXPECT_EQ(wakes, 2);
  EXPECT_EQ(progress.Take().detail, "") << "an empty text clears the line";
}

}  // namespace
