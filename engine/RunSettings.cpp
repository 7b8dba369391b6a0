/*
 * Copies SetupState into the run's own settings: the SetupSettings part is assigned at once, then
 * the user's choices one by one, then the earlier installation.
 */
#include "engine/RunSettings.h"

namespace engine {

RunSettings SnapshotOf(const core::SetupState& state, std::optional<EarlierInstallation> earlier) {
  RunSettings settings;
  static_cast<core::SetupSettings&>(settings) = state;
  settings.UserName = state.UserName;
  settings.UserCompany = state.UserCompany;
  settings.TargetDir = state.TargetDir;
  settings.ProgramFolder = state.ProgramFolder;
  settings.NoShortcuts = state.NoShortcuts;
  settings.Earlier = std::move(earlier);
  return settings;
}

}  // namespace engine
