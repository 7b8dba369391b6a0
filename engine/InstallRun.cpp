/*
 * Drives one installation through the InstallPhases in a fixed order, showing status texts and
 * progress on the view. Each phase call goes through a step that checks the stop token before and
 * after it, so a requested stop throws RunStopped and unwinds the run. Protected regions still run
 * their clean-up (FinishExtraction, RemoveUninstallerImage) on the way out. RunInstallation turns
 * RunStopped and MediaStopped into the RunResult, and any other exception leaves it. A failing
 * registry region shows a message box and then forces the uninstall shortcut.
 */
#include "engine/InstallRun.h"

#include <cstdint>
#include <string>

namespace engine {

namespace {

constexpr std::string_view kRegistryError =
    "Beim Zugriff auf die Systemregistrierung trat ein Fehler auf!\r"
    "Es konnten keine Registry-Einträge erstellt werden!\r"
    "Zum deinstallieren der Software verwenden Sie bitte die entsprechende Verknüpfung im "
    "Startmenü!";

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// Runs `cleanup` when `body` is left, whether normally or by an exception.
template <typename Body, typename Cleanup>
void Protected(Body body, Cleanup cleanup) {
  // The clean-up runs exactly once on either path. The bare rethrow passes on the original
  // exception unchanged.
  try {
    body();
  } catch (...) {
    cleanup();
    throw;
  }
  cleanup();
}

template <typename Step>
void PlaceFiles(core::InstallView& view, InstallPhases& phases, Step step) {
  int count = 0;
  step([&] { count = phases.BeginFiles(); });
  // With zero files the loop never runs, so the progress division below never sees a zero count.
  for (int n = 1; n <= count; ++n) {
    view.ShowStatus("Setup extrahiert Dateien...",
                    "Datei " + Quoted(phases.FileEntry(n)) + " wird extrahiert...");
    step([&] { phases.ExtractFile(n); });
    view.ShowStatus("Setup kopiert Dateien...", "Verzeichnisse aktualisieren...");
    std::string destination;
    // Filled by reference inside the step; both the copy status text and CopyFile use this value.
    step([&] { destination = phases.UpdateDirectories(n); });
    view.ShowStatus("Setup kopiert Dateien...",
                    "Datei " + Quoted(destination) + " wird kopiert...");
    step([&] { phases.CopyFile(n, destination); });
    view.ShowStatus("Setup entfernt temporäre Dateien...",
                    "Datei " + Quoted(std::to_string(n)) + " wird entfernt...");
    step([&] { phases.RemoveTemporaryFile(n); });
    // Widened to 64 bits so n * 100 cannot overflow; for example, n = 3 and count = 8 give 300 / 8
    // = 37 percent.
    view.SetBarPosition(static_cast<int>(static_cast<int64_t>(n) * 100 / count));
  }
}

// Thrown between steps once the stop was requested; the run then stops
// before it touches anything else.
struct RunStopped {};

// Returns true when the region failed and the user was told.
template <typename Step>
bool RegistryRegion(const RunSettings& settings, core::InstallView& view, InstallPhases& phases,
                    platform::Dialogs& dialogs, Step step) {
  // Any failure other than a stop skips the remaining registrations, shows the message and reports
  // true.
  try {
    view.ShowStatus("Setup aktualisiert die Registrierungsdaten...", "");
    step([&] { phases.WriteRegistryEntries(); });
    if (settings.StandardReg)
      step([&] { phases.RegisterUninstall(); });
    if (settings.Marrowlink) {
      view.ShowStatus("Setup registriert die Anwendung für Marrowlink...", "");
      step([&] { phases.RegisterWebUpdate(); });
    }
  } catch (const RunStopped&) {
    // A stop is not a registry error: it must reach RunInstallation unchanged.
    throw;
  } catch (...) {
    dialogs.MessageBox("Registry-Fehler", kRegistryError, platform::MsgButtons::Ok,
                       platform::MsgIcon::Error);
    return true;
  }
  return false;
}

// Thrown when joining the installation media stopped.
struct MediaStopped {};

void Run(RunSettings& settings, core::InstallView& view, InstallPhases& phases,
         platform::Dialogs& dialogs, const std::stop_token& stop, RunResult& result) {
  auto checkNotStopped = [&] {
    if (stop.stop_requested())
      throw RunStopped{};
  };
  // The check after the phase ends the run before the next status text or phase once a stop
  // arrives during a long phase.
  auto step = [&](auto phase) {
    checkNotStopped();
    phase();
    checkNotStopped();
  };

  view.SetupBar(30, 0, core::BarDirection::LeftToRight, core::BarColorStyle::TwoColors);
  view.EnableAnimation(true);

  step([&] { phases.Prepare(); });

  if (settings.SplitPayload) {
    view.SetStatus("Lesen der Installationsmedien...");
    // Not wrapped in step: the stop is checked after joining, so a stop wins over a false result
    // and yields Stopped, not MediaStopped.
    const bool joined = phases.JoinMedia();
    checkNotStopped();
    if (!joined)
      throw MediaStopped{};
  }

  // One installation of a product at a time: one in another folder goes
  // first.
  if (phases.Earlier() == EarlierPlace::OtherFolder) {
    view.ShowStatus("Setup entfernt die bisherige Installation...", "");
    step([&] { phases.RemoveEarlierInstallation(); });
  }

  step([&] { phases.WriteLogHeader(); });
  step([&] { phases.CreateTargetDirectory(); });

  Protected(
      [&] {
        step([&] { phases.OpenPayloadList(); });
        view.EnableAnimation(false);
        // The bar is rescaled to percent for the file loop, which sets positions 0 to 100.
        view.SetupBar(100, 0, core::BarDirection::LeftToRight, core::BarColorStyle::OneColor);
        PlaceFiles(view, phases, step);
        view.ShowStatus("Systemkomponenten werden installiert...", "");
        step([&] { phases.RunSystemComponents(); });
        step([&] { phases.PointAtPayload(); });
      },
      [&] { phases.FinishExtraction(); });
  // FinishExtraction is not a step, so a stop that came during it is caught here.
  checkNotStopped();

  view.SetStatus("Setup erstellt Verzeichnisse...");
  step([&] { phases.CreateDirectories(); });

  Protected([&] { step([&] { phases.PlaceUninstaller(); }); },
            [&] { phases.RemoveUninstallerImage(); });

  // Runs after the uninstaller is placed, and before shortcuts, so a forced
  // CreateUninstallShortcut still reaches CreateShortcuts.
  if (RegistryRegion(settings, view, phases, dialogs, step)) {
    // Without registry entries the uninstall shortcut and Uninstall.inf are
    // the only way left to remove the program.
    settings.CreateUninstallShortcut = true;
    result.uninstallShortcutForced = true;
  }
  checkNotStopped();

  step([&] { phases.CreateShortcuts(); });
  step([&] { phases.RunComponentsAfterInstall(); });
  // Must come before TakeOverEarlierInstallation, which compares the new record's program path
  // with the earlier one's.
  step([&] { phases.LogProgramFolder(); });
  if (phases.Earlier() == EarlierPlace::SameFolder) {
    if (settings.RemoveObsolete)
      view.ShowStatus("Setup entfernt nicht mehr benötigte Teile der bisherigen Version...", "");
    step([&] { phases.TakeOverEarlierInstallation(); });
  }
  if (settings.StandardReg)
    step([&] { phases.SaveUninstallLog(); });
  if (settings.CreateUninstallShortcut)
    step([&] { phases.SaveUninstallLog(); });

  view.SetStatus("Fertig.");
  result.restartPage = settings.RebootRequired;
}

}  // namespace

// The result stays Completed unless one of the two stop exceptions arrives; restartPage is set
// only when Run reaches its end.
RunResult RunInstallation(RunSettings& settings, core::InstallView& view, InstallPhases& phases,
                          platform::Dialogs& dialogs, std::stop_token stop) {
  RunResult result;
  try {
    Run(settings, view, phases, dialogs, stop, result);
  } catch (const RunStopped&) {
    result.end = RunEnd::Stopped;
  } catch (const MediaStopped&) {
    result.end = RunEnd::MediaStopped;
  }
  return result;
}

}  // namespace engine
