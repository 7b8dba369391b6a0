/*
 * Sets up the state one installation run shares and extracts archive entries through the shared
 * archive component. Every entry's place is checked before the component is given any name,
 * directory or list.
 */
#include "engine/RunContext.h"

#include <algorithm>

#include "core/Convert.h"
#include "engine/InstallError.h"
#include "engine/PayloadFormat.h"

namespace engine {

// Members start in declaration order, so setupDir is ready when control opens Setup.inf in it and
// when archiveDir copies it; windowsDir and workFolder start empty.
RunContext::RunContext(platform::Platform& platform, RunSettings& settings,
                       archive::TZipUnpacker& zip, core::InstallView& view, std::stop_token stop)
    : platform(platform),
      settings(settings),
      zip(zip),
      view(view),
      stop(std::move(stop)),
      setupDir(core::DirectoryOf(platform.system.ModulePath())),
      control(platform.profile, setupDir + "Setup.inf"),
      archiveDir(setupDir),
      placeholders(platform, settings) {}

std::string RunContext::PayloadArchive() const {
  return archiveDir + std::string(payload::kArchiveName);
}

void RunContext::Extract(const std::string& archive, std::vector<std::string> entries,
                         std::string_view dir) {
  if (!platform.files.DirectoryExists(dir))
    return;
  // The archive component never replaces a file: one already in the place
  // of an entry would be used as if it had come from the payload.
  const std::string folder = std::string(dir) + (dir.ends_with('\\') ? "" : "\\");
  for (const std::string& entry : entries) {
    if (entry.empty())
      continue;
    std::string path = folder + entry;
    // For example, entry "sub/a.dll" with dir "C:\Work" is checked at "C:\Work\sub\a.dll".
    std::replace(path.begin(), path.end(), '/', '\\');
    if (platform.files.Attributes(path)) {
      throw EInstallError("Im Arbeitsordner liegt schon \"" + path +
                          "\", bevor Setup es entpackt hat. Setup verwendet nichts, was es "
                          "nicht selbst entpackt hat");
    }
  }
  if (zip.ArchivePath() != archive)
    zip.SetArchivePath(archive);
  // The entries are only moved in after every check has passed, so a refused extraction leaves the
  // component's list and directory as they were.
  zip.EntryNames() = std::move(entries);
  zip.SetExtractDir(dir);
  zip.Extract();
}

}  // namespace engine
