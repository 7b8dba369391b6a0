/*
 * Maps how far the program got, as recorded in the ending's Outcome, onto the number Setup.exe
 * returns to the script that started it.
 */
#include "app/ExitCode.h"

namespace app {

int ExitCodeOf(const core::Ending& ending) {
  using core::RunOutcome;
  switch (ending.Outcome) {
    case RunOutcome::NotStarted:
      return kExitCancelled;
    case RunOutcome::ControlFileMissing:
      return kExitNoControlFile;
    case RunOutcome::AlreadyRunning:
      return kExitAlreadyRunning;
    case RunOutcome::MediaStopped:
      return kExitMediaStopped;
    case RunOutcome::Refused:
    // A run that stayed at Started ended with an error, so it counts as failed, as a refused one
    // does.
    case RunOutcome::Started:
      return kExitFailed;
    case RunOutcome::Cancelled:
      return kExitCancelledDuringRun;
    case RunOutcome::NewerInstalled:
      return kExitNewerInstalled;
    case RunOutcome::Installed:
      return kExitInstalled;
    case RunOutcome::RestartPending:
      return kExitRestartPending;
  }
  // Reached only for a value outside the listed outcomes.
  return kExitFailed;
}

}  // namespace app
