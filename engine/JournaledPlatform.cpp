/*
 * Wraps the file, registry and shell services so that each change outside the run's work folder is
 * written to the journal before it is made. JournaledFiles uses Outside to decide whether a path
 * is journaled, records the files and folders it creates, and moves existing files into the
 * journal's backups instead of overwriting or deleting them; Place builds a whole file under a
 * temporary name and then renames it. JournaledRegistry hands out JournaledKey wrappers that
 * journal a value's former content before each write or delete, and it journals each key level it
 * creates. JournaledShell reuses JournaledFiles' ClearForNew and PutBack around each shortcut
 * write.
 */
#include "engine/JournaledPlatform.h"

#include <algorithm>
#include <vector>

#include "records/NameFolding.h"

namespace engine {

namespace {

// A path as Windows compares it: without regard to case, either slash.
std::string Folded(std::string_view path) {
  std::string folded = records::FoldName(path);
  // Folding comes first and slashes are unified after, so "C:/Data" and "c:\DATA" give the same
  // string wherever paths are compared (Outside, created_).
  std::replace(folded.begin(), folded.end(), '/', '\\');
  return folded;
}

// The levels of a key path, without empty ones (a leading backslash).
std::vector<std::string> KeyLevels(std::string_view path) {
  // Backslashes only separate levels, so runs of them and a leading one give no empty level:
  // "\Software\\A" yields {"Software", "A"}.
  std::vector<std::string> levels;
  std::string level;
  for (const char c : path) {
    if (c != '\\') {
      level += c;
    } else if (!level.empty()) {
      levels.push_back(level);
      level.clear();
    }
  }
  if (!level.empty())
    levels.push_back(level);
  return levels;
}

}  // namespace

bool JournaledFiles::Outside(std::string_view path) const {
  const std::string folded = Folded(path);
  const std::string work = Folded(workFolder_);
  // With no work folder set, every path counts as outside and is journaled. The added backslash
  // keeps a sibling out: with work "C:\W", "C:\W\a" is inside but "C:\Wx" is outside.
  return work.empty() || !(folded == work || folded.starts_with(work + "\\"));
}

void JournaledFiles::NoteCreated(std::string_view path) {
  journal_.FileCreated(path);
  // created_ lets DeleteFile remove this file later without backing it up, because undoing the run
  // removes it anyway.
  created_.insert(Folded(path));
}

bool JournaledFiles::CreateDirectory(std::string_view path) {
  // Only a folder that does not exist yet is journaled, so undo never removes a folder the run
  // found already there; the journal entry is made before the folder is.
  if (Outside(path) && !inner_.DirectoryExists(path) && !inner_.FileExists(path))
    journal_.FolderCreated(path);
  return inner_.CreateDirectory(path);
}

bool JournaledFiles::RemoveDirectory(std::string_view path) {
  // Journaled before the removal, and only when the folder exists, so undo recreates just what was
  // really removed.
  if (Outside(path) && inner_.DirectoryExists(path))
    journal_.FolderRemoved(path);
  return inner_.RemoveDirectory(path);
}

bool JournaledFiles::BackUp(std::string_view path, std::string& backup) {
  // The journal chooses the backup path and records the replacement before the move; the move does
  // not replace, so an existing file at the backup path makes it fail.
  backup = journal_.FileReplaced(path);
  return inner_.MoveFile(path, backup, false);
}

bool JournaledFiles::ClearForNew(std::string_view path, std::optional<std::string>& backup) {
  backup.reset();
  // Inside the work folder nothing is recorded and backup stays empty.
  if (!Outside(path))
    return true;
  // A missing file is recorded as created, so undo deletes whatever is written there; an existing
  // one is moved away so undo can restore it.
  if (!inner_.FileExists(path)) {
    NoteCreated(path);
    return true;
  }
  std::string moved;
  if (!BackUp(path, moved))
    return false;
  backup = moved;
  return true;
}

void JournaledFiles::PutBack(const std::string& backup, std::string_view path) {
  inner_.MoveFile(backup, path, true);
}

template <typename Write>
bool JournaledFiles::Place(std::string_view to, bool failIfExists, Write write) {
  const std::optional<uint32_t> attributes = inner_.Attributes(to);
  // A folder at the destination is never replaced by a file.
  if (attributes && (*attributes & platform::attr::Directory))
    return false;
  const bool exists = attributes.has_value();
  // Windows refuses to replace a read-only file; so does the run.
  if (exists && (failIfExists || (*attributes & platform::attr::ReadOnly)))
    return false;
  // A temporary name nobody uses, beside the destination.
  std::string temporary;
  // Tries "<to>.tewol1~", then "...2~" and so on until a name is free, so no existing file is
  // overwritten by the temporary.
  for (int n = 1; temporary.empty() || inner_.FileExists(temporary); ++n)
    temporary = std::string(to) + ".tewol" + std::to_string(n) + "~";
  // Journaled before writing, so a stop during the write still leaves the temporary in the journal
  // for undo to remove.
  NoteCreated(temporary);
  if (!write(temporary)) {
    inner_.DeleteFile(temporary);
    return false;
  }
  std::string backup;
  // The old file is moved away only after the new content is complete, so a failed write leaves
  // the destination untouched.
  if (exists) {
    if (!BackUp(to, backup)) {
      inner_.DeleteFile(temporary);
      return false;
    }
  } else {
    NoteCreated(to);
  }
  // If the rename fails, the backed-up original goes back to its place and the temporary is
  // deleted, leaving the destination as it was.
  if (!inner_.MoveFile(temporary, to, false)) {
    if (exists)
      inner_.MoveFile(backup, to, false);
    inner_.DeleteFile(temporary);
    return false;
  }
  return true;
}

bool JournaledFiles::CopyFile(std::string_view from, std::string_view to, bool failIfExists) {
  if (!Outside(to))
    return inner_.CopyFile(from, to, failIfExists);
  // Inner copy with failIfExists true is enough for the temporary target, since Place picked a
  // name that does not exist.
  return Place(to, failIfExists,
               [&](std::string_view target) { return inner_.CopyFile(from, target, true); });
}

bool JournaledFiles::WriteFile(std::string_view path, std::string_view content) {
  if (!Outside(path))
    return inner_.WriteFile(path, content);
  return Place(path, false,
               [&](std::string_view target) { return inner_.WriteFile(target, content); });
}

bool JournaledFiles::MoveFile(std::string_view from, std::string_view to, bool replace) {
  if (!Outside(from) && !Outside(to))
    return inner_.MoveFile(from, to, replace);
  // Moving across the work folder's boundary is done as a journaled copy plus a journaled delete;
  // `!replace` turns the move's replace flag into the copy's failIfExists.
  return CopyFile(from, to, !replace) && DeleteFile(from);
}

bool JournaledFiles::DeleteFile(std::string_view path) {
  // Paths inside the work folder, files this run created and files that do not exist are handed
  // straight to the inner service.
  if (!Outside(path) || created_.contains(Folded(path)) || !inner_.FileExists(path))
    return inner_.DeleteFile(path);
  // A file the run did not make goes into the backups, so that an undone
  // run can put it back.
  std::string backup;
  return BackUp(path, backup);
}

std::unique_ptr<platform::WriteStream> JournaledFiles::OpenWrite(std::string_view path) {
  std::optional<std::string> backup;
  if (!ClearForNew(path, backup))
    return nullptr;
  auto stream = inner_.OpenWrite(path);
  // OpenWrite writes in place rather than through Place; when the stream cannot be opened, the
  // file that was moved aside is restored.
  if (!stream && backup)
    PutBack(*backup, path);
  return stream;
}

namespace {

class JournaledKey : public platform::RegistryKey {
 public:
  JournaledKey(std::unique_ptr<platform::RegistryKey> inner, platform::RegRoot root,
               std::string path, records::Journal& journal)
      : inner_(std::move(inner)), root_(root), path_(std::move(path)), journal_(journal) {}

  std::optional<platform::RegType> ValueType(std::string_view name) override {
    return inner_->ValueType(name);
  }
  std::optional<std::string> ReadString(std::string_view name) override {
    return inner_->ReadString(name);
  }
  std::optional<uint32_t> ReadDWord(std::string_view name) override {
    return inner_->ReadDWord(name);
  }
  std::optional<std::vector<uint8_t>> ReadBinary(std::string_view name) override {
    return inner_->ReadBinary(name);
  }
  bool WriteString(std::string_view name, std::string_view value, bool expand) override {
    // Note runs first and short-circuits: when the current value's type cannot be journaled, the
    // write is not attempted and false is returned.
    return Note(name) && inner_->WriteString(name, value, expand);
  }
  bool WriteDWord(std::string_view name, uint32_t value) override {
    return Note(name) && inner_->WriteDWord(name, value);
  }
  bool WriteBinary(std::string_view name, const std::vector<uint8_t>& value) override {
    return Note(name) && inner_->WriteBinary(name, value);
  }
  bool DeleteValue(std::string_view name) override {
    return Note(name) && inner_->DeleteValue(name);
  }
  std::vector<std::string> ValueNames() override { return inner_->ValueNames(); }
  std::vector<std::string> SubkeyNames() override { return inner_->SubkeyNames(); }

 private:
  // Journals the value as it is now; false, with nothing journaled, when
  // it is of a type that could not be put back.
  bool Note(std::string_view name) {
    const std::optional<platform::RegType> type = inner_->ValueType(name);
    // A value that does not exist yet is journaled as absent, so undo deletes it.
    if (!type) {
      journal_.ValueChanged(root_, path_, name, std::nullopt);
      return true;
    }
    records::OldValue old;
    old.type = *type;
    switch (*type) {
      case platform::RegType::String:
      case platform::RegType::ExpandString:
        // A value that cannot be read back is journaled with an empty or zero default.
        old.text = inner_->ReadString(name).value_or("");
        break;
      case platform::RegType::DWord:
        old.dword = inner_->ReadDWord(name).value_or(0);
        break;
      case platform::RegType::Binary:
        old.bytes = inner_->ReadBinary(name).value_or(std::vector<uint8_t>{});
        break;
      // Any type other than the four handled here makes the caller's write fail with nothing
      // changed.
      default:
        return false;
    }
    journal_.ValueChanged(root_, path_, name, old);
    return true;
  }

  std::unique_ptr<platform::RegistryKey> inner_;
  platform::RegRoot root_;
  std::string path_;
  records::Journal& journal_;
};

}  // namespace

std::unique_ptr<platform::RegistryKey> JournaledRegistry::OpenKey(platform::RegRoot root,
                                                                  std::string_view path) {
  // Opening journals nothing; only writes through the returned wrapper are journaled.
  auto key = inner_.OpenKey(root, path);
  if (!key)
    return nullptr;
  return std::make_unique<JournaledKey>(std::move(key), root, std::string(path), journal_);
}

std::unique_ptr<platform::RegistryKey> JournaledRegistry::CreateKey(platform::RegRoot root,
                                                                    std::string_view path) {
  // Every level that is missing now is made by this call.
  std::string level;
  // Levels are checked from the top down and journaled before the key is created. With only
  // "Software" existing, "Software\A\B" journals "Software\A" and then "Software\A\B".
  for (const std::string& part : KeyLevels(path)) {
    level += (level.empty() ? "" : "\\") + part;
    if (!inner_.KeyExists(root, level))
      journal_.KeyCreated(root, level);
  }
  auto key = inner_.CreateKey(root, path);
  if (!key)
    return nullptr;
  return std::make_unique<JournaledKey>(std::move(key), root, std::string(path), journal_);
}

bool JournaledRegistry::DeleteEmptyKey(platform::RegRoot root, std::string_view path) {
  // The removal is journaled before the delete is tried and whether or not it succeeds.
  if (inner_.KeyExists(root, path))
    journal_.KeyRemoved(root, path);
  return inner_.DeleteEmptyKey(root, path);
}

platform::ShortcutResult JournaledShell::WriteShortcut(const platform::Shortcut& shortcut,
                                                       std::string_view path) {
  std::optional<std::string> backup;
  // Shortcut files are journaled like any other file: a new one as created, an existing one moved
  // into the backups.
  if (!files_.ClearForNew(path, backup))
    return platform::ShortcutResult::NotSaved;
  const platform::ShortcutResult result = inner_.WriteShortcut(shortcut, path);
  // Any result other than Saved puts the earlier shortcut back.
  if (result != platform::ShortcutResult::Saved && backup)
    files_.PutBack(*backup, path);
  return result;
}

}  // namespace engine
