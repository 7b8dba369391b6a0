/*
 * Runs the start-up form's sequence. HoldSingleInstance turns away a second running copy, and
 * FirstPage picks the window that follows start-up. Startup::Run undoes unfinished runs, checks
 * Setup.inf and its AppName, then reads [Settings] and registry defaults into SetupState, filling
 * page texts while it moves Label3 and ProgressBar1. Inside Run the helpers depend on their order:
 * ReadRegistryDefaults yields programsDir for FillProgramFolders and FindInstalled, the
 * ProgramFolder default is set before FindInstalled may replace it, and AcceptInstalledVersion
 * reads the state_.Installed that FindInstalled fills. Every early stop goes through Quit, which
 * sets ExitState to -1 and posts a quit.
 */
#include "app/Startup.h"

#include <algorithm>

#include "core/Convert.h"
#include "core/Versions.h"
#include "engine/EarlierInstallation.h"
#include "engine/Uninstaller.h"
#include "records/NameFolding.h"
#include "records/UnfinishedRuns.h"

namespace app {

namespace {

// The section of Setup.inf that holds every key Run reads.
constexpr std::string_view kSettings = "Settings";

// Shown by Fail when Setup.inf is not in the module's folder; the start directory is not searched.
constexpr std::string_view kMissingControlFile =
    "Die Steuerdatei \"Setup.inf\" wurde nicht gefunden. Setup kann nicht ausgeführt werden.\r"
    "Wenden Sie sich bitte an den Hersteller des zu installierenden Programms, um Hilfe zu "
    "erhalten!";

// Windows whose header picture is the start-up form's picture.
constexpr core::WindowId kHeaderPictureWindows[] = {
    core::WindowId::Schritt4, core::WindowId::Schritt5,   core::WindowId::Install,
    core::WindowId::Schritt2, core::WindowId::Schritt6,   core::WindowId::Schritt3,
    core::WindowId::Schritt7, core::WindowId::RebootForm,
};

}  // namespace

bool HoldSingleInstance(platform::Platform& platform, core::Ending& ending) {
  if (platform.system.HoldLock(records::kSingleInstanceLock))
    return true;
  platform.dialogs.MessageBox("Setup",
                              "Setup wird bereits ausgeführt.\rBitte warten Sie, bis das "
                              "laufende Setup beendet ist, und starten Sie es dann erneut.",
                              platform::MsgButtons::Ok, platform::MsgIcon::Information);
  ending.Outcome = core::RunOutcome::AlreadyRunning;
  return false;
}

core::WindowId FirstPage(const std::vector<std::string>& arguments) {
  // Only the first argument counts, compared exactly: "/READY", or "/ready" given second, leads to
  // Schritt1.
  return (!arguments.empty() && arguments[0] == "/ready") ? core::WindowId::Ready
                                                          : core::WindowId::Schritt1;
}

Startup::Startup(platform::Platform& platform, core::SetupState& state, core::Ui& ui,
                 std::function<void(std::string_view)> setArchiveLibraryDir)
    : platform_(platform),
      state_(state),
      ui_(ui),
      setArchiveLibraryDir_(std::move(setArchiveLibraryDir)),
      setupDir_(core::DirectoryOf(platform.system.ModulePath())),
      startDirectory_(platform.files.CurrentDirectory()) {}

void Startup::SetStatus(std::string_view text) {
  ui_.SetText(core::WindowId::Hauptprogramm, "Label3", text);
}

void Startup::SetProgress(int position) {
  ui_.SetPosition(core::WindowId::Hauptprogramm, "ProgressBar1", position);
}

void Startup::FormatLabel(core::WindowId window, std::string_view control, std::string_view value) {
  // The control's current text is the pattern, so each call builds on whatever the label holds at
  // that moment.
  ui_.SetText(window, control, core::FormatText(ui_.Text(window, control), value));
}

void Startup::RecoverUnfinishedRuns() {
  // Nothing noted means no status text, no repaint and no recovery call.
  if (!records::RunsNoted(platform_.registry))
    return;
  SetStatus("Setup macht eine unterbrochene Installation rückgängig...");
  // Repainting puts the status text on screen before the recovery call blocks.
  ui_.Repaint(core::WindowId::Hauptprogramm);
  const records::Recovered recovered =
      records::RecoverUnfinishedRuns(platform_.files, platform_.registry);
  // Told only when something could not be put back.
  if (!recovered.left.empty()) {
    platform_.dialogs.MessageBox(records::kUndoneCaption, records::UndoneText(recovered.left),
                                 platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
  }
}

bool Startup::Fail(std::string_view text, core::RunOutcome outcome) {
  platform_.dialogs.MessageBox("Fehler beim Initialisieren", text, platform::MsgButtons::Ok,
                               platform::MsgIcon::Error);
  return Quit(outcome);
}

bool Startup::Quit(core::RunOutcome outcome) {
  // A failed start-up always leaves ExitState -1 and the outcome in state_; returning false lets
  // callers write `return Quit(...)`.
  state_.ExitState = -1;
  state_.Outcome = outcome;
  platform_.system.PostQuit();
  return false;
}

bool Startup::Run() {
  // First of all, the machine goes back to how it was before a run that
  // never ended (its process was killed, the power failed).
  RecoverUnfinishedRuns();
  const std::string controlFile = setupDir_ + "Setup.inf";
  if (!platform_.files.FileExists(controlFile))
    return Fail(kMissingControlFile, core::RunOutcome::ControlFileMissing);
  // The product's name becomes a file name in the Windows directory.
  if (const auto refused = engine::RefuseAppName(
          core::IniReader(platform_.profile, controlFile).ReadString(kSettings, "AppName", "")))
    return Fail(*refused, core::RunOutcome::Refused);

  // Ready takes Schritt1's picture; the listed windows take the start-up form's own.
  ui_.CopyPicture(core::WindowId::Schritt1, core::WindowId::Ready);
  for (core::WindowId window : kHeaderPictureWindows)
    ui_.CopyPicture(core::WindowId::Hauptprogramm, window);

  // Set only after the checks that end through Fail, so a failed start-up never reaches 0.
  state_.ExitState = 0;
  // The unzip library is then looked for in the setup folder.
  setArchiveLibraryDir_(setupDir_);

  const core::IniReader ini(platform_.profile, controlFile);

  // AppName "Foo" with no Version gives "Foo 2.0"; without AppName the title is "%s 2.0". Version
  // is read again later with default "", so the version check then sees an empty string.
  state_.ProductTitle = ini.ReadString(kSettings, "AppName", "%s") + " " +
                        ini.ReadString(kSettings, "Version", "2.0");

  // Case-sensitive: "True" reads as false here, unlike License and Information, which ignore case.
  state_.RebootRequired = ini.ReadString(kSettings, "Reboot", "false") == "true";
  state_.SplitPayload = ini.ReadString(kSettings, "Splitted", "false") == "true";
  // SplitFileCount is read only for a split payload; otherwise state_ keeps its earlier value.
  if (state_.SplitPayload)
    state_.SplitFileCount = ini.ReadInteger(kSettings, "SplitFileCount", 1);

  // These three labels get the title before the trimming below; later labels get the trimmed one.
  FormatLabel(core::WindowId::Hauptprogramm, "Label1", state_.ProductTitle);
  FormatLabel(core::WindowId::Install, "Label12", state_.ProductTitle);
  FormatLabel(core::WindowId::Ready, "Label1", state_.ProductTitle);
  ui_.Repaint(core::WindowId::Hauptprogramm);

  SetStatus("Setup initialisiert Steuerdatei...");
  SetProgress(10);

  state_.Company = ini.ReadString(kSettings, "Company", "%s");

  state_.CreateUninstallShortcut = ini.ReadBool(kSettings, "CreateUninstallShortcut", false);
  state_.ExtendedUninstall = ini.ReadBool(kSettings, "ExtendedUninstall", false);
  state_.StandardReg = ini.ReadBool(kSettings, "StandardReg", false);
  state_.Marrowlink = ini.ReadBool(kSettings, "Marrowlink", false);
  state_.RemoveObsolete = ini.ReadBool(kSettings, "RemoveObsolete", false);
  state_.Version = ini.ReadString(kSettings, "Version", "");
  SetProgress(20);

  // Trimmed before the ProgramFolder default and the page 1 and 4 labels use them.
  state_.ProductTitle = core::Trim(state_.ProductTitle);
  state_.Company = core::Trim(state_.Company);

  std::string programsDir;
  // Fills UserName, UserCompany and programFilesDir_, so it must come before the Schritt5 edits
  // and the folder list.
  ReadRegistryDefaults(programFilesDir_, programsDir);
  ui_.SetText(core::WindowId::Schritt5, "Edit1", state_.UserName);
  ui_.SetText(core::WindowId::Schritt5, "Edit2", state_.UserCompany);

  SetStatus("Setup liest Anwendungsname...");
  FormatLabel(core::WindowId::Schritt1, "Label2", state_.ProductTitle);
  FormatLabel(core::WindowId::Schritt1, "Label1", state_.ProductTitle);
  FormatLabel(core::WindowId::Schritt4, "Label4", state_.ProductTitle);

  // Opened at the program files folder first; FindInstalled may reopen it at the installed
  // product's folder, which then wins.
  ui_.OpenTreePath(programFilesDir_);
  FillProgramFolders(programsDir);

  // Company "" and title "Foo 2.0" give "Foo 2.0"; FindInstalled may replace it, and Edit1 is set
  // afterwards so it shows the final proposal.
  state_.ProgramFolder = state_.Company.empty() ? state_.ProductTitle : state_.Company;
  // The raw AppName, without the version, is what the earlier installation is searched under.
  const std::string appName = ini.ReadString(kSettings, "AppName", "");
  FindInstalled(appName, programsDir);
  ui_.SetText(core::WindowId::Schritt6, "Edit1", state_.ProgramFolder);
  // On false, Quit has already set ExitState and posted the quit.
  if (!AcceptInstalledVersion(appName))
    return false;
  SetProgress(30);

  SetStatus("Setup liest Optionen...");
  state_.LicensePage =
      core::SameTextIgnoreCase(ini.ReadString(kSettings, "License", "false"), "True");
  LoadPageText(state_.LicensePage, "License.txt", core::WindowId::Schritt2,
               "Setup konnte keine Lizenzangaben finden.");
  state_.InformationPage =
      core::SameTextIgnoreCase(ini.ReadString(kSettings, "Information", "false"), "True");
  LoadPageText(state_.InformationPage, "Information.txt", core::WindowId::Schritt3,
               "Setup konnte keine Informationen finden.");

  SetProgress(40);
  SetStatus("Setup erstellt Dateilisten...");
  // The bar steps through fixed positions with no work between them.
  for (int position : {50, 70, 80, 90})
    SetProgress(position);

  SetStatus("Setup startet...");
  SetProgress(100);
  return true;
}

void Startup::FindInstalled(const std::string& appName, const std::string& programsDir) {
  // Replaces any earlier result, so a second call never keeps a stale installation.
  earlier_ = engine::FindEarlierInstallation(platform_, appName);
  if (!earlier_)
    return;
  const engine::EarlierInstallation& earlier = *earlier_;
  state_.Installed = core::InstalledProduct{earlier.dir, earlier.version, earlier.Title(appName),
                                            earlier.record.has_value()};
  // The tree shows where the product is; page 4 proposes that folder.
  ui_.OpenTreePath(earlier.dir);
  // Without a record of the earlier installation, or without a programs folder, page 6 keeps the
  // default.
  if (!earlier.record || programsDir.empty())
    return;
  // Page 6 proposes the program folder it has, when it has one.
  const std::string& path = earlier.record->programPath;
  const std::string programs = programsDir + "\\";
  // With programsDir "X\Programs" and programPath "X\Programs\Foo", the prefix "X\Programs\"
  // matches by SameName and "Foo" is proposed; a path no longer than the prefix, or a remainder of
  // "(kein)", proposes nothing.
  if (path.size() > programs.size() &&
      records::SameName(path.substr(0, programs.size()), programs) &&
      path.substr(programs.size()) != "(kein)") {
    state_.ProgramFolder = path.substr(programs.size());
  }
}

bool Startup::AcceptInstalledVersion(const std::string& appName) {
  if (!state_.Installed)
    return true;
  const std::optional<int> order = core::CompareVersions(state_.Version, state_.Installed->Version);
  // Versions that cannot be compared, or a version at least as new as the installed one, go ahead
  // without asking.
  if (!order || *order >= 0)
    return true;
  const std::string text = "Auf diesem Computer ist bereits die neuere Version " +
                           state_.Installed->Version + " von " + appName +
                           " installiert.\r\rMöchten Sie trotzdem " + state_.ProductTitle +
                           " installieren? Die neuere Version wird dabei ersetzt.";
  // Only Yes continues; No, or any other answer, ends the program.
  if (platform_.dialogs.MessageBox("Setup", text, platform::MsgButtons::YesNo,
                                   platform::MsgIcon::Question) == platform::MsgAnswer::Yes) {
    return true;
  }
  return Quit(core::RunOutcome::NewerInstalled);
}

void Startup::ReadRegistryDefaults(std::string& programFilesDir, std::string& programsDir) {
  using platform::RegRoot;
  // A key that failed to open, or a missing value, both read as "".
  auto readText = [](platform::RegistryKey* key, std::string_view name) {
    return key ? key->ReadString(name).value_or("") : std::string();
  };

  auto windows = platform_.registry.OpenKey(RegRoot::LocalMachine,
                                            "\\Software\\Microsoft\\Windows\\CurrentVersion");
  state_.UserName = readText(windows.get(), "RegisteredOwner");
  state_.UserCompany = readText(windows.get(), "RegisteredOrganization");
  programFilesDir = readText(windows.get(), "ProgramFilesDir");
  // The key is closed before the next ones are opened.
  windows.reset();

  // The NT key is read only when both values are empty; if one was found, the other stays empty.
  if (state_.UserName.empty() && state_.UserCompany.empty()) {
    auto windowsNt = platform_.registry.OpenKey(
        RegRoot::LocalMachine, "\\Software\\Microsoft\\Windows NT\\CurrentVersion");
    state_.UserName = readText(windowsNt.get(), "RegisteredOwner");
    state_.UserCompany = readText(windowsNt.get(), "RegisteredOrganization");
  }

  auto shellFolders = platform_.registry.OpenKey(
      RegRoot::CurrentUser,
      "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
  // An empty result makes FillProgramFolders list the start directory and stops FindInstalled from
  // matching a program folder.
  programsDir = readText(shellFolders.get(), "Programs");
}

void Startup::FillProgramFolders(const std::string& programsDir) {
  const std::string& dir = programsDir.empty() ? startDirectory_ : programsDir;
  std::vector<std::string> names;
  for (const platform::DirEntry& entry : platform_.files.ListSubdirectories(dir)) {
    // Hidden and system folders never appear in page 6's list.
    if (entry.attributes & (platform::attr::Hidden | platform::attr::System))
      continue;
    names.push_back(entry.name);
  }
  // Ordered by the system's name comparison; names it finds equal keep their listing order.
  std::stable_sort(names.begin(), names.end(), [this](const std::string& a, const std::string& b) {
    return platform_.system.CompareNames(a, b) < 0;
  });
  ui_.SetLines(core::WindowId::Schritt6, "ListBox1", names);
}

void Startup::LoadPageText(bool wanted, std::string_view fileName, core::WindowId page,
                           std::string_view replacement) {
  if (!wanted)
    return;
  std::optional<std::string> text = platform_.files.ReadFile(setupDir_ + std::string(fileName));
  if (!text) {
    // A missing or unreadable file shows the single replacement line instead.
    ui_.SetLines(page, "Memo1", {std::string(replacement)});
    return;
  }
  // Texts are ANSI as the setup builder writes them; a text saved by a
  // current editor as UTF-8 says so with its byte-order mark.
  constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
  std::string_view content = *text;
  // A UTF-8 text only loses its 3-byte mark; anything else is converted from the system's ANSI
  // code page.
  std::string utf8 = content.starts_with(kUtf8Bom) ? std::string(content.substr(kUtf8Bom.size()))
                                                   : platform_.system.AnsiToUtf8(content);
  ui_.SetLines(page, "Memo1", core::SplitLines(utf8));
}

}  // namespace app
