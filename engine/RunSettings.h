#pragma once

#include <optional>
#include <string>

#include "core/SetupState.h"
#include "core/TargetDirectory.h"
#include "engine/EarlierInstallation.h"

namespace engine {

/// What the installation run reads: Setup.inf's settings as start-up read
/// them and the user's choices, copied on the GUI thread when the run
/// starts, with the installation start-up found. The run works on its own
/// copy, so the windows may go on using SetupState while it runs on its
/// thread; what it decides comes back in its RunResult.
struct RunSettings : core::SetupSettings {
  std::string UserName;
  std::string UserCompany;
  core::TargetDirectory TargetDir;
  std::string ProgramFolder;
  bool NoShortcuts = false;
  /// The installation of this product that start-up found; the run takes
  /// it over or removes it when its record is the run's trusted copy.
  std::optional<EarlierInstallation> Earlier;

  /// The program folder as the summary page shows it.
  std::string ProgramFolderLine() const { return NoShortcuts ? "(kein)" : ProgramFolder; }
};

/// The run's settings as SetupState holds them now, with the installation
/// start-up found.
RunSettings SnapshotOf(const core::SetupState& state, std::optional<EarlierInstallation> earlier);

}  // namespace engine
