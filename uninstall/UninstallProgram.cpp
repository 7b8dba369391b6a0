/*
 * The uninstaller's entry point: it takes the Uninstall.inf named on the command line, restores
 * the machine after any setup run that died, reads and checks the record, asks the user, builds
 * the removal plan and carries it out while showing progress. With /silent no message box or
 * progress window appears and the outcome shows only in the returned code. Every refusal happens
 * before anything of the product is removed.
 */
#include "uninstall/UninstallProgram.h"

#include <optional>
#include <string>

#include "core/Convert.h"
#include "records/TrustedCopies.h"
#include "records/UnfinishedRuns.h"
#include "uninstall/PathRules.h"
#include "uninstall/Removal.h"
#include "uninstall/RemovalPlan.h"

namespace uninstall {

namespace {

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

constexpr std::string_view kCaption = "Deinstallation";
constexpr std::string_view kNothingChanged = "\n\nEs wurde nichts verändert.";

struct CommandLine {
  bool silent = false;
  std::optional<std::string> file;
};

// Matching ignores case, the first argument not starting with '/' is the file and later ones are
// ignored, as are other switches: "/SILENT a.inf b.inf" gives silent with file a.inf.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  for (const std::string& argument : arguments) {
    if (core::SameTextIgnoreCase(argument, "/silent")) {
      line.silent = true;
    } else if (!argument.empty() && argument.front() != '/' && !line.file) {
      line.file = argument;
    }
  }
  return line;
}

class Run {
 public:
  Run(platform::Platform& platform, RemovalView& view, bool silent)
      : platform_(platform), view_(view), silent_(silent) {}

  // Every refusal returns kRefusedOrFailed, and the message always ends by saying that nothing was
  // changed.
  int Refuse(std::string_view text) {
    if (!silent_)
      platform_.dialogs.MessageBox(kCaption, std::string(text) + std::string(kNothingChanged),
                                   MsgButtons::Ok, MsgIcon::Error);
    return kRefusedOrFailed;
  }

  int Remove(const std::string& file) {
    if (!platform_.files.FileExists(file)) {
      return Refuse("Die Deinstallationsdatei \"" + file +
                    "\" wurde nicht gefunden. Vielleicht ist das Programm schon entfernt.");
    }
    // Recovery comes before the record is read, so the record, its checks and the plan all see the
    // machine as it is after recovery.
    RecoverUnfinishedRuns();
    const std::string unusable = "\"" + file + "\" kann nicht verwendet werden.\n\n";
    const ProtectedFolders protectedFolders(platform_);
    // A record that fails to read as trusted comes back without a value and with the reason in
    // `refused`.
    const records::TrustedRecord trusted =
        records::ReadTrustedRecord(platform_, file, protectedFolders.WindowsDirectory());
    if (!trusted.record)
      return Refuse(unusable + trusted.refused);
    const records::InstalledItems& record = *trusted.record;
    // The content checks run only on a record that was read successfully; their reason follows the
    // same "cannot be used" lead-in.
    if (const auto refused = RefuseRecord(record, file, protectedFolders))
      return Refuse(unusable + *refused);

    const std::string product = record.ProductTitle();
    // Any answer but Yes counts as cancelling, and the plan is not even built then.
    if (!silent_ &&
        platform_.dialogs.MessageBox(product + " deinstallieren",
                                     "Möchten Sie " + product +
                                         " und alle seine Bestandteile von diesem Computer "
                                         "entfernen?",
                                     MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes) {
      return kCancelled;
    }

    const RemovalPlan plan = MakeRemovalPlan(record, file, platform_, protectedFolders);
    if (!silent_)
      view_.Open(product + " wird deinstalliert", static_cast<int>(plan.steps.size()));
    // In silent mode CarryOut gets no view, so no progress is reported.
    const RemovalReport report = CarryOut(plan, platform_, silent_ ? nullptr : &view_);
    if (!silent_) {
      view_.Finish();
      platform_.dialogs.MessageBox(
          product + " deinstallieren", ClosingMessage(product, report), MsgButtons::Ok,
          report.failed.empty() ? MsgIcon::Information : MsgIcon::Exclamation);
    }
    // A run where a single step failed returns kRefusedOrFailed too, not kRemoved.
    return report.failed.empty() ? kRemoved : kRefusedOrFailed;
  }

 private:
  // A setup whose process died may have been changing this very product:
  // the machine first goes back to how it was before that run. While a
  // setup runs (it may have started this uninstaller), its runs are its own.
  void RecoverUnfinishedRuns() {
    // The lock is tried only when runs are noted at all; when another process holds it, recovery
    // is left to that process.
    if (!records::RunsNoted(platform_.registry) ||
        !platform_.system.HoldLock(records::kSingleInstanceLock)) {
      return;
    }
    const records::Recovered recovered =
        records::RecoverUnfinishedRuns(platform_.files, platform_.registry);
    // Only what recovery could not undo is reported, and only outside silent mode.
    if (!silent_ && !recovered.left.empty()) {
      platform_.dialogs.MessageBox(records::kUndoneCaption, records::UndoneText(recovered.left),
                                   MsgButtons::Ok, MsgIcon::Exclamation);
    }
  }

  platform::Platform& platform_;
  RemovalView& view_;
  bool silent_;
};

}  // namespace

int RunUninstaller(platform::Platform& platform, RemovalView& view) {
  const CommandLine line = ParseCommandLine(platform.system.Arguments());
  Run run(platform, view, line.silent);
  // Without a file the run refuses with instructions; in silent mode only the code is returned.
  if (!line.file) {
    return run.Refuse(
        "Dieses Programm entfernt ein mit Tessarwolden Setup installiertes Programm.\n\n"
        "Bitte starten Sie es über „Apps & Features“ oder über die Verknüpfung "
        "„… deinstallieren“ im Startmenü, oder ziehen Sie die Datei Uninstall.inf aus dem "
        "Installationsverzeichnis auf dieses Programm.");
  }
  // The path is made absolute before any check, because RefuseRecord tests whether the
  // installation folder holds this very file.
  return run.Remove(platform.files.FullPath(*line.file));
}

}  // namespace uninstall
