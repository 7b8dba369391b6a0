/*
 * Indexes a ZIP central directory for lookups by name and for checking whether an entry's data
 * overlaps another's. The constructor walks the directory once, keeping each header's offset, a
 * hash of its folded name and its data span; Find hashes a folded key, then reads each candidate
 * header again and compares the real name, so equal hashes cause no wrong match. OverlapsAnother
 * answers from the spans sorted by start with running maxima of their ends. IndexCache keeps one
 * index per file identity and hands it out under a lock.
 */
#include "unpack/DirectoryIndex.h"

#include <algorithm>

#include "records/CodePages.h"
#include "unpack/EntryName.h"
#include "unpack/OemCodePage.h"

namespace unpack {
namespace {

// Slashes become backslashes and only ASCII capitals are lowered, so "Docs/A.TXT" becomes
// "docs\a.txt" while a non-ASCII byte stays as it is.
char FoldForMatch(char c) {
  if (c == '/')
    return '\\';
  if (c >= 'A' && c <= 'Z')
    return static_cast<char>(c + 32);
  return c;
}

// FNV-1a over the match key of `name`, folded on the way.
uint64_t KeyHash(std::string_view name) {
  uint64_t hash = 0xcbf29ce484222325u;
  for (char c : name) {
    hash ^= static_cast<unsigned char>(FoldForMatch(c));
    hash *= 0x100000001b3u;
  }
  return hash;
}

std::string EntryName(const CentralEntry& e) {
  return EntryTextToUtf8(e.rawName, e.header.versionMadeBy, e.header.flags, NameCodePage::Auto,
                         OemToUtf8);
}

// Enough for one header with a name of usual length.
constexpr size_t kOneHeader = 1024;

}  // namespace

// Folds exactly as KeyHash does, so a key from MatchKey hashes like the name it came from; Find
// expects its key already folded.
std::string MatchKey(std::string_view name) {
  std::string key(name);
  for (char& c : key)
    c = FoldForMatch(c);
  return key;
}

DirectoryIndex::DirectoryIndex(InputFile& file, const DirectoryLocation& where) : where_(where) {
  struct Span {
    EntrySpan span;
    uint32_t header;
  };
  std::vector<Span> spans;
  // As many as the end record counts where the size has room for them, so
  // that no vector doubles past what it holds.
  const auto expected =
      static_cast<size_t>(std::min<uint64_t>(where.record.entries, where.size / zip::kCentralSize));
  headerOffsets_.reserve(expected);
  byKey_.reserve(expected);
  spans.reserve(expected);
  DirectoryWalker walker(file, where);
  while (const std::optional<std::string_view> raw = walker.NextName()) {
    // The header index is the entry's position in headerOffsets_, and byKey_ and the spans refer
    // to entries by it.
    const auto header = static_cast<uint32_t>(headerOffsets_.size());
    headerOffsets_.push_back(walker.CurrentOffset());
    // ASCII names are their own UTF-8; only others are converted.
    const uint64_t hash = records::IsAscii(*raw) ? KeyHash(*raw) : KeyHash(EntryName(walker.Current()));
    byKey_.emplace_back(hash, header);
    spans.push_back({walker.CurrentSpan(), header});
  }
  // The walker may stop past the size the end record gives, and the directory then reaches to
  // where it stopped.
  directoryEnd_ = std::max(where.offset + where.size, walker.Position());
  const uint64_t fileSize = file.Size();
  // Spans that end past the file or touch the directory leave only the overlap index; their
  // entries can still be found by name.
  std::erase_if(spans, [&](const Span& s) {
    return s.span.end > fileSize || (s.span.start < directoryEnd_ && where.offset < s.span.end);
  });
  damaged_ = walker.Damaged();
  // Sorting by hash and then header index makes equal hashes adjacent in directory order, which
  // the lower_bound in Find relies on.
  std::sort(byKey_.begin(), byKey_.end());

  std::sort(spans.begin(), spans.end(),
            [](const Span& a, const Span& b) { return a.span.start < b.span.start; });
  spanStarts_.reserve(spans.size());
  prefixEnds_.reserve(spans.size());
  // For each prefix of the sorted spans: the largest end, the header it belongs to and the largest
  // end of any other header. Spans A 0-10, B 5-30 and C 20-25 give 10/A/-, then 30/B/10, then
  // 30/B/25.
  PrefixEnds ends;
  for (const Span& s : spans) {
    spanStarts_.push_back(s.span.start);
    if (prefixEnds_.empty() || s.span.end > ends.largest) {
      // When the same header sets a new maximum, the other headers' maximum is kept as it was.
      if (!prefixEnds_.empty() && s.header != ends.header)
        ends.largestOfOthers = ends.largest;
      ends.largest = s.span.end;
      ends.header = s.header;
    } else {
      ends.largestOfOthers = std::max(ends.largestOfOthers, s.span.end);
    }
    prefixEnds_.push_back(ends);
  }
}

std::optional<IndexedEntry> DirectoryIndex::Find(InputFile& file, std::string_view key) const {
  const uint64_t hash = KeyHash(key);
  auto it = std::lower_bound(byKey_.begin(), byKey_.end(), std::make_pair(hash, uint32_t{0}));
  for (; it != byKey_.end() && it->first == hash; ++it) {
    const uint64_t at = headerOffsets_[it->second];
    DirectoryLocation one;
    one.offset = at;
    one.size = directoryEnd_ - at;
    one.shift = where_.shift;
    DirectoryWalker walker(file, one, kOneHeader);
    const CentralEntry* e = walker.Next();
    // A candidate whose header cannot be read again ends the search with nullopt, and later
    // candidates are not tried.
    if (!e)
      return std::nullopt;
    std::string name = records::IsAscii(e->rawName) ? std::string(e->rawName) : EntryName(*e);
    // Another name with the same hash; the next candidate is tried.
    if (MatchKey(name) != key)
      continue;
    IndexedEntry found;
    found.name = std::move(name);
    found.header = e->header;
    found.extent = e->extent;
    found.headerIndex = it->second;
    return found;
  }
  return std::nullopt;
}

bool DirectoryIndex::OverlapsAnother(size_t headerIndex, uint64_t from, uint64_t to) const {
  // The spans that start before `to`; one of them reaches past `from` when
  // the largest end among them does, leaving out the entry's own span.
  const auto count = static_cast<size_t>(
      std::lower_bound(spanStarts_.begin(), spanStarts_.end(), to) - spanStarts_.begin());
  if (count == 0)
    return false;
  const PrefixEnds& ends = prefixEnds_[count - 1];
  // The entry's own span is left out, so for B 5-30 in the example the answer comes from C's end
  // 25, which is past 5: an overlap.
  const uint64_t largest = ends.header == headerIndex ? ends.largestOfOthers : ends.largest;
  return largest > from;
}

bool IndexCache::Identity::operator==(const Identity& o) const {
  return path == o.path && size == o.size && lastWrite == o.lastWrite &&
         where.offset == o.where.offset && where.size == o.where.size &&
         where.shift == o.where.shift && where.record == o.where.record &&
         oemCodePage == o.oemCodePage;
}

IndexCache::Lease IndexCache::Get(const std::string& path, InputFile& file,
                                  const DirectoryLocation& where) {
  Lease lease;
  // When another thread holds the cache, the caller builds its own index that the lease owns,
  // instead of waiting.
  lease.lock_ = std::unique_lock<std::mutex>(mutex_, std::try_to_lock);
  if (!lease.lock_.owns_lock()) {
    lease.own_ = std::make_unique<DirectoryIndex>(file, where);
    lease.index_ = lease.own_.get();
    return lease;
  }
  // The OEM code page is part of the identity because it decides how non-ASCII names are read and
  // hashed; size and write time make a changed file get a new index.
  Identity now{path, file.Size(), file.LastWriteTime(), where, OemCodePage()};
  if (!index_ || !(now == identity_)) {
    // The old index goes first, so that two are never held at once.
    index_.reset();
    index_ = std::make_unique<DirectoryIndex>(file, where);
    identity_ = std::move(now);
  }
  // The lease keeps the lock, so the cached index is neither replaced nor freed while a caller
  // uses it.
  lease.index_ = index_.get();
  return lease;
}

IndexCache& IndexCache::Shared() {
  // A function-local static is initialised once, even when several threads call Shared at once.
  static IndexCache cache;
  return cache;
}

}  // namespace unpack
