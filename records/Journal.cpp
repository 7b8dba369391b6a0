/*
 * Keeps the journal that lets an installation run be undone. Journal writes one tab-separated line
 * per change and flushes it before the change is made. ReadJournal parses the whole lines back,
 * and UndoJournal walks them in reverse and puts each change back. Two heads are read: the current
 * one, with kind and root names, and kEarlierHead, with letters and root numbers. Only the current
 * head is written. Fields are escaped so that tabs and line ends inside paths or values cannot
 * split a line. Open must succeed before any record is written, or Write throws.
 */
#include "records/Journal.h"

#include <charconv>
#include <stdexcept>
#include <utility>

#include "records/RegistryRoots.h"

namespace records {

namespace {

using platform::RegRoot;
using platform::RegType;

constexpr std::string_view kHead = "Tessarwolden Journal 2";
// The version before wrote its kinds as letters and its roots as the
// numbers of the roots' order in its own build.
constexpr std::string_view kEarlierHead = "Tessarwolden Journal 1";
constexpr std::string_view kLineEnd = "\r\n";

// One row per JournalKind: its name, its letter in the earlier format, and how many fields follow
// the kind.
struct Kind {
  JournalKind kind;
  std::string_view name;
  // The letter the version before wrote; both kinds of value were its "V".
  char letter;
  // The fields after the kind.
  size_t fields;
};

// Example: OldValue has 5 fields (root, key, name, type and data), while NewValue stops after the
// name with 3.
constexpr Kind kKinds[] = {
    {JournalKind::FolderCreated, "FolderCreated", 'D', 1},
    {JournalKind::FolderRemoved, "FolderRemoved", 'X', 1},
    {JournalKind::FileCreated, "FileCreated", 'F', 1},
    {JournalKind::FileReplaced, "FileReplaced", 'R', 2},
    {JournalKind::KeyCreated, "KeyCreated", 'K', 2},
    {JournalKind::KeyRemoved, "KeyRemoved", 'Y', 2},
    {JournalKind::NewValue, "NewValue", 'V', 3},
    {JournalKind::OldValue, "OldValue", 'V', 5},
};

// Throws for a kind that has no row in kKinds.
const Kind& KindOf(JournalKind kind) {
  for (const Kind& known : kKinds) {
    if (known.kind == kind)
      return known;
  }
  throw std::invalid_argument("unknown journal record kind");
}

// The value types whose values the journal can put back; Windows gives
// them their numbers, which the version before wrote.
struct Type {
  RegType type;
  std::string_view name;
};

// Only these four types are written and read. TypeName throws for any other type, and reading
// fails for any other name or number.
constexpr Type kTypes[] = {
    {RegType::String, "REG_SZ"},
    {RegType::ExpandString, "REG_EXPAND_SZ"},
    {RegType::Binary, "REG_BINARY"},
    {RegType::DWord, "REG_DWORD"},
};

std::string_view TypeName(RegType type) {
  for (const Type& known : kTypes) {
    if (known.type == type)
      return known.name;
  }
  throw std::invalid_argument("a registry value of this type cannot be journaled");
}

// The whole text must be decimal digits that fit a uint32_t. "", "12a", "-1" and "4294967296" all
// give nullopt.
std::optional<uint32_t> Number(std::string_view text) {
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

std::optional<RegType> TypeNamed(std::string_view name) {
  for (const Type& known : kTypes) {
    if (known.name == name)
      return known.type;
  }
  return std::nullopt;
}

// The number is compared with the numeric value of each RegType listed in kTypes.
std::optional<RegType> TypeNumbered(std::string_view number) {
  const std::optional<uint32_t> value = Number(number);
  for (const Type& known : kTypes) {
    if (value && static_cast<uint32_t>(known.type) == *value)
      return known.type;
  }
  return std::nullopt;
}

// Earlier journals wrote a root as its index in this order. "2" gives LocalMachine; a number of 6
// or more gives nullopt.
std::optional<RegRoot> RootNumbered(std::string_view number) {
  static constexpr RegRoot kEarlierOrder[] = {RegRoot::ClassesRoot,   RegRoot::CurrentUser,
                                              RegRoot::LocalMachine,  RegRoot::Users,
                                              RegRoot::CurrentConfig, RegRoot::DynData};
  const std::optional<uint32_t> value = Number(number);
  if (!value || *value >= std::size(kEarlierOrder))
    return std::nullopt;
  return kEarlierOrder[*value];
}

// A backslash is doubled, and tab, LF and CR become backslash t, n and r. Example: a folder "C:\A"
// is written as "C:\\A".
std::string Escaped(std::string_view field) {
  std::string out;
  for (const char c : field) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Splits only at raw tabs and undoes the escapes of Escaped. After a backslash, any other
// character stands for itself, and a lone backslash at the end is kept. An empty line gives one
// empty field.
std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> fields(1);
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\t') {
      fields.emplace_back();
    } else if (line[i] == '\\' && i + 1 < line.size()) {
      const char next = line[++i];
      fields.back() += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    } else {
      fields.back() += line[i];
    }
  }
  return fields;
}

// Two upper-case digits per byte: {0x0A, 0xFF} becomes "0AFF".
std::string Hex(const std::vector<uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const uint8_t b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// An odd length, or any pair that is not two hex digits, gives nullopt. Lower-case digits are
// accepted too.
std::optional<std::vector<uint8_t>> Bytes(std::string_view hex) {
  if (hex.size() % 2 != 0)
    return std::nullopt;
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < hex.size(); i += 2) {
    uint8_t value = 0;
    const auto [end, error] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
    if (error != std::errc() || end != hex.data() + i + 2)
      return std::nullopt;
    bytes.push_back(value);
  }
  return bytes;
}

// The lines that were written whole; what follows the last line end is a
// line the writer did not finish.
std::vector<std::string_view> WholeLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  for (size_t end = bytes.find(kLineEnd); end != std::string_view::npos;
       end = bytes.find(kLineEnd)) {
    // Example: "a\r\nb" gives only "a"; the unfinished "b" is dropped.
    lines.push_back(bytes.substr(0, end));
    bytes.remove_prefix(end + kLineEnd.size());
  }
  return lines;
}

using RootReader = std::optional<RegRoot> (*)(std::string_view);
using TypeReader = std::optional<RegType> (*)(std::string_view);

// The record of `kind` from its fields after the kind, which are as many as
// the kind has; nullopt when one of them is not what the kind needs.
std::optional<JournalRecord> Decoded(JournalKind kind, const std::vector<std::string>& f,
                                     RootReader readRoot, TypeReader readType) {
  // `f` is indexed without checks, so the caller must pass exactly the field count the kind's row
  // gives.
  JournalRecord record;
  record.kind = kind;
  switch (kind) {
    case JournalKind::FolderCreated:
    case JournalKind::FolderRemoved:
    case JournalKind::FileCreated:
      record.path = f[0];
      return record;
    case JournalKind::FileReplaced:
      record.path = f[0];
      record.backup = f[1];
      return record;
    case JournalKind::KeyCreated:
    case JournalKind::KeyRemoved:
    case JournalKind::NewValue:
    case JournalKind::OldValue:
      break;
  }
  const std::optional<RegRoot> root = readRoot(f[0]);
  if (!root)
    return std::nullopt;
  record.root = *root;
  record.key = f[1];
  if (kind == JournalKind::KeyCreated || kind == JournalKind::KeyRemoved)
    return record;
  record.name = f[2];
  if (kind == JournalKind::NewValue)
    return record;
  const std::optional<RegType> type = readType(f[3]);
  if (!type)
    return std::nullopt;
  record.old.type = *type;
  // The data field depends on the type: decimal for DWord, hex for Binary, and the raw text for
  // both string types.
  if (*type == RegType::DWord) {
    const std::optional<uint32_t> dword = Number(f[4]);
    if (!dword)
      return std::nullopt;
    record.old.dword = *dword;
  } else if (*type == RegType::Binary) {
    std::optional<std::vector<uint8_t>> bytes = Bytes(f[4]);
    if (!bytes)
      return std::nullopt;
    record.old.bytes = std::move(*bytes);
  } else {
    record.old.text = f[4];
  }
  return record;
}

std::optional<JournalRecord> RecordOf(std::vector<std::string> fields) {
  const std::string name = std::move(fields.front());
  fields.erase(fields.begin());
  for (const Kind& kind : kKinds) {
    if (kind.name == name) {
      // The field count must match the kind's exactly; a line with too few or too many fields
      // fails.
      if (fields.size() != kind.fields)
        return std::nullopt;
      return Decoded(kind.kind, fields, RootNamed, TypeNamed);
    }
  }
  return std::nullopt;
}

std::optional<JournalRecord> EarlierRecordOf(std::vector<std::string> fields) {
  const std::string letter = std::move(fields.front());
  fields.erase(fields.begin());
  if (letter.size() != 1)
    return std::nullopt;
  // A value that did not exist had "-" in place of its type and data.
  const bool newValue = letter == "V" && fields.size() == 4;
  if (newValue) {
    if (fields.back() != "-")
      return std::nullopt;
    fields.pop_back();
  }
  for (const Kind& kind : kKinds) {
    // The letter, the field count and the new-value case must all agree. "V" with five fields
    // therefore maps only to OldValue, and "V" with "-" maps only to NewValue.
    if (kind.letter == letter[0] && kind.fields == fields.size() &&
        (kind.kind == JournalKind::NewValue) == newValue) {
      return Decoded(kind.kind, fields, RootNumbered, TypeNumbered);
    }
  }
  return std::nullopt;
}

std::string BackupFolder(std::string_view workFolder) {
  return std::string(workFolder) + "\\" + std::string(Journal::kBackupFolder);
}

std::string JournalPath(std::string_view workFolder) {
  return std::string(workFolder) + "\\" + std::string(Journal::kFileName);
}

JournalRecord PathRecord(JournalKind kind, std::string_view path) {
  JournalRecord record;
  record.kind = kind;
  record.path = path;
  return record;
}

JournalRecord KeyRecord(JournalKind kind, RegRoot root, std::string_view key) {
  JournalRecord record;
  record.kind = kind;
  record.root = root;
  record.key = key;
  return record;
}

// Puts one recorded change back; false when it could not be.
bool UndoOne(platform::Files& files, platform::Registry& registry, const JournalRecord& r) {
  switch (r.kind) {
    case JournalKind::FileCreated:
      return !files.FileExists(r.path) || files.DeleteFile(r.path);
    case JournalKind::FileReplaced:
      // The backup is moved back over the current file, replacing it.
      return !files.FileExists(r.backup) || files.MoveFile(r.backup, r.path, true);
    case JournalKind::FolderCreated:
      return !files.DirectoryExists(r.path) || files.RemoveDirectory(r.path);
    case JournalKind::FolderRemoved:
      // Only an empty folder is made again; what the folder held is not brought back.
      return files.DirectoryExists(r.path) || files.CreateDirectory(r.path);
    case JournalKind::KeyCreated:
      return !registry.KeyExists(r.root, r.key) || registry.DeleteEmptyKey(r.root, r.key);
    case JournalKind::KeyRemoved:
      return registry.KeyExists(r.root, r.key) || registry.CreateKey(r.root, r.key) != nullptr;
    case JournalKind::NewValue: {
      const auto key = registry.OpenKey(r.root, r.key);
      // A key or value that no longer exists counts as undone.
      return !key || !key->ValueType(r.name) || key->DeleteValue(r.name);
    }
    case JournalKind::OldValue:
      break;
  }
  // An old value is written back under its recorded type. It fails when the key cannot be had or
  // the type is not one of the four.
  const auto key = registry.CreateKey(r.root, r.key);
  if (!key)
    return false;
  switch (r.old.type) {
    case RegType::String:
      return key->WriteString(r.name, r.old.text, false);
    case RegType::ExpandString:
      return key->WriteString(r.name, r.old.text, true);
    case RegType::DWord:
      return key->WriteDWord(r.name, r.old.dword);
    case RegType::Binary:
      return key->WriteBinary(r.name, r.old.bytes);
    default:
      return false;
  }
}

// The item of a record, for the user.
std::string Item(const JournalRecord& r) {
  switch (r.kind) {
    case JournalKind::FolderCreated:
    case JournalKind::FolderRemoved:
    case JournalKind::FileCreated:
      return r.path;
    case JournalKind::FileReplaced:
      return r.path + " (die frühere Datei liegt in " + r.backup + ")";
    case JournalKind::KeyCreated:
    case JournalKind::KeyRemoved:
    case JournalKind::NewValue:
    case JournalKind::OldValue:
      break;
  }
  const std::string key =
      std::string(RootName(r.root)) + "\\" + (r.key.starts_with("\\") ? r.key.substr(1) : r.key);
  return r.kind == JournalKind::NewValue || r.kind == JournalKind::OldValue
             ? key + " (" + r.name + ")"
             : key;
}

}  // namespace

std::string JournalHead() {
  return std::string(kHead) + std::string(kLineEnd);
}

// Example: FileReplaced of "C:\a.txt" with backup "W\1" becomes "FileReplaced", "C:\\a.txt" and
// "W\\1", joined by tabs and followed by CR LF.
std::string JournalLine(const JournalRecord& record) {
  std::vector<std::string_view> fields = {KindOf(record.kind).name};
  std::string data;
  switch (record.kind) {
    case JournalKind::FolderCreated:
    case JournalKind::FolderRemoved:
    case JournalKind::FileCreated:
      fields.push_back(record.path);
      break;
    case JournalKind::FileReplaced:
      fields.push_back(record.path);
      fields.push_back(record.backup);
      break;
    case JournalKind::KeyCreated:
    case JournalKind::KeyRemoved:
      fields.push_back(RootName(record.root));
      fields.push_back(record.key);
      break;
    case JournalKind::NewValue:
    case JournalKind::OldValue:
      fields.push_back(RootName(record.root));
      fields.push_back(record.key);
      fields.push_back(record.name);
      break;
  }
  // Only an old value carries its type and data, which UndoOne needs to write it back.
  if (record.kind == JournalKind::OldValue) {
    fields.push_back(TypeName(record.old.type));
    if (record.old.type == RegType::DWord)
      data = std::to_string(record.old.dword);
    else if (record.old.type == RegType::Binary)
      data = Hex(record.old.bytes);
    else
      data = record.old.text;
    fields.push_back(data);
  }
  std::string line;
  for (const std::string_view field : fields)
    line += (line.empty() ? "" : "\t") + Escaped(field);
  return line + std::string(kLineEnd);
}

std::vector<JournalRecord> ReadJournal(std::string_view bytes) {
  std::vector<JournalRecord> records;
  const std::vector<std::string_view> lines = WholeLines(bytes);
  // Bytes with no whole first line, or with a head that matches neither format, give no records.
  if (lines.empty() || (lines[0] != kHead && lines[0] != kEarlierHead))
    return records;
  const bool earlier = lines[0] == kEarlierHead;
  for (size_t i = 1; i < lines.size(); ++i) {
    std::optional<JournalRecord> record =
        earlier ? EarlierRecordOf(Fields(lines[i])) : RecordOf(Fields(lines[i]));
    // Reading stops at the first line that does not parse; the records before it are kept.
    if (!record)
      break;
    records.push_back(std::move(*record));
  }
  return records;
}

Journal::~Journal() = default;

bool Journal::Open(std::string workFolder) {
  workFolder_ = std::move(workFolder);
  // Creates the journal file, or cuts an existing one to zero length.
  out_ = files_.OpenWrite(JournalPath(workFolder_));
  if (!out_)
    return false;
  const std::string head = JournalHead();
  // When the head cannot be written, `out_` is reset, so any later Write throws instead of writing
  // a journal with no head.
  if (!out_->Write(head.data(), head.size()) || !out_->Flush()) {
    out_.reset();
    return false;
  }
  return true;
}

void Journal::Write(const JournalRecord& record) {
  const std::string line = JournalLine(record);
  ++entries_;
  // The record must be on the disk before the change it announces is made:
  // a change the journal does not know of could never be undone.
  if (!out_ || !out_->Write(line.data(), line.size()) || !out_->Flush())
    throw std::runtime_error("Das Protokoll der Installation kann nicht geschrieben werden");
}

void Journal::FolderCreated(std::string_view path) {
  Write(PathRecord(JournalKind::FolderCreated, path));
  // The path is also kept in `createdFolders_`, in the order the folders were reported.
  createdFolders_.emplace_back(path);
}

void Journal::FolderRemoved(std::string_view path) {
  Write(PathRecord(JournalKind::FolderRemoved, path));
}

void Journal::FileCreated(std::string_view path) {
  Write(PathRecord(JournalKind::FileCreated, path));
}

std::string Journal::FileReplaced(std::string_view path) {
  // The backup folder is created once, before the first backup is named.
  if (backups_ == 0)
    files_.CreateDirectory(BackupFolder(workFolder_));
  JournalRecord record = PathRecord(JournalKind::FileReplaced, path);
  // Backups are numbered 1, 2, … inside the backup folder. The path goes to the caller only after
  // the record that names it is on the disk.
  record.backup = BackupFolder(workFolder_) + "\\" + std::to_string(++backups_);
  Write(record);
  return record.backup;
}

void Journal::KeyCreated(RegRoot root, std::string_view key) {
  Write(KeyRecord(JournalKind::KeyCreated, root, key));
}

void Journal::KeyRemoved(RegRoot root, std::string_view key) {
  Write(KeyRecord(JournalKind::KeyRemoved, root, key));
}

void Journal::ValueChanged(RegRoot root, std::string_view key, std::string_view name,
                           const std::optional<OldValue>& old) {
  // Without an old value the record is NewValue; with one it is OldValue and carries that value.
  JournalRecord record = KeyRecord(old ? JournalKind::OldValue : JournalKind::NewValue, root, key);
  record.name = name;
  record.old = old.value_or(OldValue{});
  Write(record);
}

void Journal::Discard() {
  // The stream is closed first so that the journal file can be deleted afterwards. Then backups 1
  // to `backups_`, their folder and the journal are removed.
  out_.reset();
  for (int n = 1; n <= backups_; ++n)
    files_.DeleteFile(BackupFolder(workFolder_) + "\\" + std::to_string(n));
  files_.RemoveDirectory(BackupFolder(workFolder_));
  files_.DeleteFile(JournalPath(workFolder_));
}

bool HasJournal(platform::Files& files, std::string_view workFolder) {
  return files.FileExists(JournalPath(workFolder));
}

std::vector<std::string> UndoJournal(platform::Files& files, platform::Registry& registry,
                                     std::string_view workFolder) {
  std::vector<std::string> left;
  const std::optional<std::string> text = files.ReadFile(JournalPath(workFolder));
  if (!text)
    return left;
  const std::vector<JournalRecord> records = ReadJournal(*text);
  // Walking in reverse undoes later changes first, so a file inside a created folder is deleted
  // before the folder itself is removed.
  for (auto record = records.rbegin(); record != records.rend(); ++record) {
    if (!UndoOne(files, registry, *record))
      left.push_back(Item(*record));
  }
  // A backup that could not be put back is the user's file: it stays.
  files.RemoveDirectory(BackupFolder(workFolder));
  // The journal is deleted even when some items could not be put back; the returned list names
  // those items for the user.
  files.DeleteFile(JournalPath(workFolder));
  return left;
}

}  // namespace records
