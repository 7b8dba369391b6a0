/*
 * Converts an UninstallRecord to the INI text of Uninstall.inf and back, and checks names and
 * paths before a run records them. UninstallRecordText builds the lines in file order through
 * Lines, which ends every line with CR LF. ParseUninstallRecordText reads them back through
 * RecordReader, which wraps a ProfileSnapshot and an IniReader around the text under one fixed
 * file name, so lookups behave as profile reads of a real file. The ANSI wrappers convert code
 * pages around these two. ItemsOf flattens a parsed record into InstalledItems, and the Refuse
 * functions return a German message or nullopt.
 */
#include "records/UninstallRecord.h"

#include <algorithm>
#include <set>

#include "core/Convert.h"
#include "core/IniReader.h"
#include "core/ProfileSnapshot.h"
#include "records/NameFolding.h"
#include "records/TrustedCopies.h"
#include "records/WindowsNames.h"

namespace records {

namespace {

// The writer puts the copies' AppName between these two halves, and CopiesName finds it again by
// the same two halves, so both sides depend on this exact text.
constexpr std::string_view kCommentStart = ";Ziehen Sie diese Datei auf \"Inst_";
constexpr std::string_view kCommentEnd = "_remove.exe\" im Windows-Ordner.";

// Puts double quotes around the text as it stands; nothing inside is escaped.
std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// Collects the whole file text. Every Add ends its line with CR LF, the line end the file format
// requires after every line, the last one included.
class Lines {
 public:
  void Add(std::string_view line) {
    text_ += line;
    text_ += "\r\n";
  }
  // Writes key=value with no blanks around '='; for example, Add("FileCount", 3) gives
  // "FileCount=3\r\n".
  void Add(std::string_view key, std::string_view value) {
    text_ += key;
    text_ += '=';
    Add(value);
  }
  void Add(std::string_view key, int value) { Add(key, std::to_string(value)); }
  // Uses each item's own number rather than its position, so gaps survive a round trip: items
  // numbered 1 and 3 give File1 and File3, and no File2.
  void Numbered(std::string_view key, const std::vector<NumberedPath>& items) {
    for (const NumberedPath& item : items)
      Add(std::string(key) + std::to_string(item.number), item.path);
  }
  // Writes a heading such as "[Reg2]" for prefix "Reg" and number 2.
  void Section(std::string_view prefix, int number) {
    Add("[" + std::string(prefix) + std::to_string(number) + "]");
  }
  // Rvalue-qualified: it moves the text out, so it is called once, at the end, as
  // std::move(lines).Text().
  std::string Text() && { return std::move(text_); }

 private:
  std::string text_;
};

// No value read from a file can hold a line break: a key read with it as
// the fallback is missing.
constexpr std::string_view kMissing = "\n";
// The name under which the snapshot holds the text. The snapshot, the reader and SectionNames must
// all use the same name, or the lookups find nothing.
constexpr std::string_view kPath = "Uninstall.inf";

// Answers section and key lookups on one text held in memory. ini_ is built from snapshot_, so
// snapshot_ must be declared before it: members are initialized in declaration order.
class RecordReader {
 public:
  // maxItems_ is the number of '\n' characters plus one: "a\nb" gives 2, and an empty text gives
  // 1. Section names are stored upper-cased, so HasSection ignores case.
  explicit RecordReader(std::string_view text)
      : snapshot_(std::string(kPath), text),
        ini_(snapshot_, std::string(kPath)),
        maxItems_(static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1) {
    for (const std::string& name : snapshot_.SectionNames(kPath))
      sections_.insert(core::UpperAscii(name));
  }

  // A missing key reads as "", so this cannot tell a missing key from an empty value; Present can.
  std::string Text(std::string_view section, std::string_view key) const {
    return ini_.ReadString(section, key, "");
  }

  // Reads with kMissing as the fallback. An empty value still comes back as "", so only an absent
  // key yields nullopt.
  std::optional<std::string> Present(std::string_view section, std::string_view key) const {
    std::string value = ini_.ReadString(section, key, kMissing);
    if (value == kMissing)
      return std::nullopt;
    return value;
  }

  bool HasSection(std::string_view section) const {
    return sections_.contains(core::UpperAscii(section));
  }

  // A missing count, or one that is no number, reads as 0; for example, "FileCount=abc" gives 0,
  // and then no File lines are read.
  int Count(std::string_view section, std::string_view key) const {
    return core::TryStrToInt(Text(section, key)).value_or(0);
  }

  // How many numbered items a loop over `count` visits: never more than
  // the file has lines.
  int Visited(int count) const { return std::clamp(count, 0, maxItems_); }

  // The present keys key1 ... keyN of one section, N its count.
  std::vector<NumberedPath> Numbered(std::string_view section, int count,
                                     std::string_view key) const {
    std::vector<NumberedPath> items;
    // The bound comes from Visited, so a count of 1000000 in a ten-line CR LF text stops after 11
    // lookups.
    for (int n = 1; n <= Visited(count); ++n) {
      // An absent key is skipped and the numbers of the present keys are kept. A key present with
      // an empty value still counts as an item.
      if (std::optional<std::string> path = Present(section, std::string(key) + std::to_string(n)))
        items.push_back({n, std::move(*path)});
    }
    return items;
  }

  // A missing key reads as false.
  bool Flag(std::string_view section, std::string_view key) const {
    return ini_.ReadBool(section, key, false);
  }

 private:
  core::ProfileSnapshot snapshot_;
  core::IniReader ini_;
  int maxItems_ = 0;
  std::set<std::string> sections_;
};

// The AppName in the comment line that names the uninstaller's copy.
std::string CopiesName(std::string_view text, std::string fallback) {
  // Only the lines above the first section heading are scanned; a matching comment further down is
  // not found.
  size_t next = 0;
  while (next < text.size()) {
    // For the last line without '\n', find returns npos, and min turns that into the text's end.
    // next then passes size(), which ends the loop.
    const size_t end = std::min(text.find('\n', next), text.size());
    std::string_view line = text.substr(next, end - next);
    next = end + 1;
    // Drops the CR of a CR LF line, so that kCommentEnd can match at the very end of the line.
    if (line.ends_with('\r'))
      line.remove_suffix(1);
    // The size test rules out a line so short that its start and end overlap. Such a line would
    // pass both affix tests, but the length handed to substr would be negative.
    if (line.starts_with(kCommentStart) && line.ends_with(kCommentEnd) &&
        line.size() >= kCommentStart.size() + kCommentEnd.size()) {
      return std::string(line.substr(kCommentStart.size(),
                                     line.size() - kCommentStart.size() - kCommentEnd.size()));
    }
    // The first section heading ends the search, because the comment lines stand above [Settings].
    if (line.starts_with('['))
      break;
  }
  // When no line matches, the caller's fallback is returned: the record's default "1".
  return fallback;
}

}  // namespace

// Sections are written in a fixed order. Counts come from the record's count fields, not from the
// list sizes, so a count may exceed the number of items written.
std::string UninstallRecordText(const UninstallRecord& record) {
  Lines lines;
  lines.Add(";Manuelle Deinstallation:");
  lines.Add(std::string(kCommentStart) + record.copiesName + std::string(kCommentEnd));
  lines.Add(";");
  lines.Add("[Settings]");
  lines.Add("Signature", Quoted(record.signature));
  lines.Add("AppName", Quoted(record.appName));
  lines.Add("Company", Quoted(record.company));
  lines.Add("Version", Quoted(record.version));
  // Flags are written as 1 or 0.
  lines.Add("StandardReg", record.standardReg ? "1" : "0");
  lines.Add("Marrowlink", record.marrowlink ? "1" : "0");
  lines.Add("[Directories]");
  lines.Add("MainDir", record.mainDir);

  lines.Add("[Files]");
  lines.Add("FileCount", record.fileCount);
  lines.Numbered("File", record.files);
  // The heading and count are written only when extraCount is not 0. The parser reads an absent
  // count as 0, so a count of 0 survives the round trip.
  if (record.extraCount != 0) {
    lines.Add("[ExtraFiles]");
    lines.Add("ExtraCount", record.extraCount);
  }
  lines.Numbered("ExFile", record.extraFiles);
  lines.Add("[ExtraDir]");
  lines.Add("DirCount", record.dirCount);
  lines.Numbered("Dir", record.dirs);

  // Only the [Registry] heading and its count depend on regCount. Each value has its own [Reg<n>]
  // section and is written in any case.
  if (record.regCount != 0) {
    lines.Add("[Registry]");
    lines.Add("RegCount", record.regCount);
  }
  // Root, Key and Title are written without quotes, whereas AppName, Company, Version and Path
  // lines are quoted.
  for (const RegistrySection& section : record.values) {
    lines.Section("Reg", section.number);
    lines.Add("Root", section.value.root);
    lines.Add("Key", section.value.key);
    lines.Add("Title", section.value.title);
  }
  // The section is written only when programId holds a value. Because the parser uses Present for
  // this key, an absent key reads back as nullopt.
  if (record.programId) {
    lines.Add("[Marrowlink]");
    lines.Add("ProgramID", *record.programId);
  }
  if (record.linkCount != 0) {
    lines.Add("[Links]");
    lines.Add("LinkCount", record.linkCount);
  }
  // A link without a path gets its heading alone. The parser keeps such an entry because the
  // section exists, and gives it a nullopt path.
  for (const LinkSection& section : record.links) {
    lines.Section("Link", section.number);
    if (section.path)
      lines.Add("Path", Quoted(*section.path));
  }
  lines.Add("[ProgramPath]");
  lines.Add("Path", Quoted(record.programPath));
  return std::move(lines).Text();
}

// The UTF-8 text becomes ANSI bytes here; RefuseUnrecordable checks in advance that a path
// survives this conversion.
std::string WriteUninstallRecord(const UninstallRecord& record, platform::System& system) {
  return system.Utf8ToAnsi(UninstallRecordText(record));
}

// Starts from a default record. Text overwrites even a missing key with "", so a file without a
// Signature line yields an empty signature, not kSignature.
UninstallRecord ParseUninstallRecordText(std::string_view text) {
  const RecordReader file(text);
  UninstallRecord record;
  // The default "1" is passed in as the fallback for a file without the comment line.
  record.copiesName = CopiesName(text, record.copiesName);
  record.signature = file.Text("Settings", "Signature");
  record.appName = file.Text("Settings", "AppName");
  record.company = file.Text("Settings", "Company");
  record.version = file.Text("Settings", "Version");
  record.standardReg = file.Flag("Settings", "StandardReg");
  record.marrowlink = file.Flag("Settings", "Marrowlink");
  record.mainDir = file.Text("Directories", "MainDir");

  record.fileCount = file.Count("Files", "FileCount");
  record.files = file.Numbered("Files", record.fileCount, "File");
  record.extraCount = file.Count("ExtraFiles", "ExtraCount");
  record.extraFiles = file.Numbered("ExtraFiles", record.extraCount, "ExFile");
  record.dirCount = file.Count("ExtraDir", "DirCount");
  record.dirs = file.Numbered("ExtraDir", record.dirCount, "Dir");

  record.regCount = file.Count("Registry", "RegCount");
  for (int n = 1; n <= file.Visited(record.regCount); ++n) {
    const std::string section = "Reg" + std::to_string(n);
    std::optional<std::string> key = file.Present(section, "Key");
    std::optional<std::string> title = file.Present(section, "Title");
    // A Reg section with neither Key nor Title is dropped. With either one present, the other
    // becomes "" and a missing Root becomes "HKLM".
    if (!key && !title)
      continue;
    record.values.push_back(
        {n,
         {file.Present(section, "Root").value_or("HKLM"), key.value_or(""), title.value_or("")}});
  }

  record.programId = file.Present("Marrowlink", "ProgramID");
  record.linkCount = file.Count("Links", "LinkCount");
  // Entries are kept because the section exists, not because a Path line does, so a [Link2]
  // without Path yields {2, nullopt}.
  for (int n = 1; n <= file.Visited(record.linkCount); ++n) {
    const std::string section = "Link" + std::to_string(n);
    if (file.HasSection(section))
      record.links.push_back({n, file.Present(section, "Path")});
  }
  record.programPath = file.Text("ProgramPath", "Path");
  return record;
}

// The ANSI bytes become UTF-8 first, because the parser works on UTF-8 text.
UninstallRecord ReadUninstallRecord(std::string_view bytes, platform::System& system) {
  return ParseUninstallRecordText(system.AnsiToUtf8(bytes));
}

// With both parts empty, the joined text is a single blank, which Trim removes; the fallback word
// is then returned.
std::string InstalledItems::ProductTitle() const {
  const std::string title = core::Trim(appName + " " + version);
  return title.empty() ? "das Programm" : title;
}

// An empty AppName stands for "1", the default the run used when it named the copies.
std::string InstalledItems::NameOfCopies() const {
  return appName.empty() ? "1" : appName;
}

InstalledItems ItemsOf(const UninstallRecord& record, std::vector<std::string> createdFolders) {
  InstalledItems items;
  items.signature = record.signature;
  items.appName = record.appName;
  items.company = record.company;
  items.version = record.version;
  items.standardReg = record.standardReg;
  items.marrowlink = record.marrowlink;
  items.mainDir = record.mainDir;
  // Files and then extra files are merged in order, and a path is skipped when its FoldName key
  // was already seen, so the first spelling wins. Empty paths are skipped before the key is taken.
  std::set<std::string> seen;
  for (const std::vector<NumberedPath>* list : {&record.files, &record.extraFiles}) {
    for (const NumberedPath& file : *list) {
      if (!file.path.empty() && seen.insert(records::FoldName(file.path)).second)
        items.files.push_back(file.path);
    }
  }
  // Folders are only filtered for empty paths, not deduplicated.
  for (const NumberedPath& dir : record.dirs) {
    if (!dir.path.empty())
      items.extraDirs.push_back(dir.path);
  }
  // Values are copied as they are; the parser has already dropped sections that have neither Key
  // nor Title.
  for (const RegistrySection& section : record.values)
    items.values.push_back(section.value);
  items.programId = record.programId;
  for (const LinkSection& link : record.links) {
    if (link.path && !link.path->empty())
      items.links.push_back(*link.path);
  }
  items.programPath = record.programPath;
  items.createdFolders = std::move(createdFolders);
  return items;
}

// The signature is checked first and compared exactly, so a foreign file gets that message even
// when its AppName would fail as well.
std::optional<std::string> RefuseIdentity(const InstalledItems& items) {
  if (items.signature != kSignature)
    return "Die Datei ist keine Deinstallationsdatei von Tessarwolden Setup oder sie ist "
           "beschädigt.";
  if (!IsPlainAppName(items.appName))
    return "Der Programmname (AppName) \"" + items.appName +
           "\" ergibt keinen einfachen Dateinamen: Er enthält \"\\\", \"/\", \":\", "
           "\"..\" oder ein anderes Zeichen, das Windows in Dateinamen nicht zulässt.";
  return std::nullopt;
}

std::optional<std::string> RefuseUnrecordable(platform::System& system, std::string_view what,
                                              std::string_view path) {
  // Round trip from UTF-8 to ANSI and back: a character the code page cannot hold comes back
  // changed, and the comparison fails.
  if (system.AnsiToUtf8(system.Utf8ToAnsi(path)) == path)
    return std::nullopt;
  return std::string(what) + " \"" + std::string(path) +
         "\" enthält Zeichen, die Setup in der Deinstallationsdatei nicht festhalten kann; das "
         "Programm ließe sich dann nicht mehr entfernen. Bitte wählen Sie einen Namen ohne diese "
         "Zeichen.";
}

std::optional<std::string> RefuseUnremovable(std::string_view what, std::string_view path) {
  // Trailing blanks of the whole path are cut before the check, so "C:\Prog " passes even though
  // its last name ends in a blank.
  const std::optional<NameFault> fault = FolderPathFault(core::TrimRight(path));
  if (!fault)
    return std::nullopt;
  return std::string(what) + " \"" + std::string(path) + "\" ist nicht zulässig (" +
         NameFaultText(*fault) +
         "): Setup könnte das Programm dann nicht wieder entfernen. Bitte wählen Sie einen "
         "anderen Namen.";
}

std::optional<std::string> RefuseInstallPath(platform::System& system, std::string_view what,
                                             std::string_view path) {
  // The code-page check runs first, so a path that fails both checks gets that message.
  if (std::optional<std::string> refused = RefuseUnrecordable(system, what, path))
    return refused;
  return RefuseUnremovable(what, path);
}

}  // namespace records
