/*
 * Carries out the platform's file operations on Windows. Each call widens its UTF-8 path with
 * Widen, makes the matching W call, and narrows any text it gets back. Opened files are held by
 * Handle, which closes them when it leaves scope, so a Win32ReadStream or Win32WriteStream owns
 * its file until the stream is destroyed. Reads and writes move at most kChunk bytes per call
 * through ReadAt and WriteAll. Calls that return a path of unknown length go through
 * GrowingBuffer. Failure comes back as false, nullopt, an empty string or nullptr, never as an
 * exception.
 */
#include "platform/win32/WinApi.h"

#include "platform/win32/Utf16.h"
#include "platform/win32/Win32Files.h"

#include <sddl.h>

#include <algorithm>
#include <vector>

namespace platform::win32 {

namespace {

// Handles this code owns are closed when they go out of scope.
class Handle {
 public:
  // Takes ownership of `handle`, which must come from a call that reports failure as
  // INVALID_HANDLE_VALUE, as CreateFileW does.
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    // Only INVALID_HANDLE_VALUE counts as holding nothing, so a handle that failed to open is
    // never closed.
    if (valid())
      CloseHandle(handle_);
  }
  // Copying is deleted so that two Handles never close the same handle.
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// Reads and writes go in pieces that fit a DWORD.
constexpr size_t kChunk = 1u << 30;

// Other processes may read the file while it is open, but not write it; OPEN_EXISTING fails when
// the file is missing.
HANDLE OpenForReading(std::string_view path) {
  return CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE OpenForWriting(std::string_view path) {
  // CREATE_ALWAYS cuts an existing file to zero length, or creates the file when there is none.
  return CreateFileW(Widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Loops until every byte is written. It returns false when a call fails, and also when a call
// writes nothing, which would otherwise loop forever. Example: 3 GiB goes out in at least three
// calls of 1 GiB.
bool WriteAll(HANDLE file, const void* data, size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    // 1 << 30 is 1073741824, which fits a DWORD, so the cast never cuts the piece.
    const DWORD piece = static_cast<DWORD>(std::min(size, kChunk));
    DWORD written = 0;
    if (!::WriteFile(file, bytes, piece, &written, nullptr) || written == 0)
      return false;
    // Advances by what was actually written, not by the piece, so a short write resumes where it
    // stopped.
    bytes += written;
    size -= written;
  }
  return true;
}

// The space of the drive of `root`. An empty floppy or CD drive would
// otherwise ask the user to insert a medium; the mode is the calling
// thread's, as the installation run asks from a thread of its own.
bool DiskSpace(std::string_view root, ULARGE_INTEGER* available, ULARGE_INTEGER* total) {
  DWORD previous = 0;
  SetThreadErrorMode(SEM_FAILCRITICALERRORS, &previous);
  const BOOL ok = GetDiskFreeSpaceExW(Widen(root).c_str(), available, total, nullptr);
  // The thread's previous mode is restored whether or not the query succeeded.
  SetThreadErrorMode(previous, nullptr);
  return ok != FALSE;
}

// A W call that fills a buffer of a given size and answers the length it
// needs when the buffer is too small.
template <typename Call>
std::string GrowingBuffer(Call call) {
  std::wstring buffer(MAX_PATH, L'\0');
  while (true) {
    // The call answers the characters it copied, without the terminating null, when the buffer was
    // big enough. When it was too small, it answers the size it needs, null included. It answers 0
    // on failure.
    const DWORD length = call(static_cast<DWORD>(buffer.size()), buffer.data());
    if (length == 0)
      return {};
    // Example: with a buffer of 260, a 300-character path first answers 301. The buffer grows to
    // 301, and the second call answers 300, which is less than 301 and ends the loop.
    if (length < buffer.size()) {
      buffer.resize(length);
      return Narrow(buffer);
    }
    // Grows to the size asked for and tries again; if the text has grown meanwhile, the loop
    // simply repeats.
    buffer.resize(length);
  }
}

class Win32ReadStream : public ReadStream {
 public:
  explicit Win32ReadStream(HANDLE file) : file_(file) {}

  uint64_t Size() override {
    LARGE_INTEGER size{};
    // A failed query answers 0, the same as an empty file.
    if (!GetFileSizeEx(file_.get(), &size))
      return 0;
    return static_cast<uint64_t>(size.QuadPart);
  }

  // Each piece is read at an absolute offset given through OVERLAPPED, so the file pointer plays
  // no part. The result is the number of bytes read, fewer than `size` at the end of the file, or
  // nullopt on any other error.
  std::optional<size_t> ReadAt(uint64_t offset, void* buffer, size_t size) override {
    auto* bytes = static_cast<char*>(buffer);
    size_t total = 0;
    while (total < size) {
      OVERLAPPED at{};
      const uint64_t position = offset + total;
      at.Offset = static_cast<DWORD>(position);
      // The 64-bit position is split into the low and high DWORDs the OVERLAPPED offset needs.
      at.OffsetHigh = static_cast<DWORD>(position >> 32);
      const DWORD piece = static_cast<DWORD>(std::min(size - total, kChunk));
      DWORD read = 0;
      if (!::ReadFile(file_.get(), bytes + total, piece, &read, &at)) {
        // Reading at an offset past the end fails with ERROR_HANDLE_EOF; that counts as the end,
        // not as an error.
        if (GetLastError() == ERROR_HANDLE_EOF)
          break;
        return std::nullopt;
      }
      if (read == 0)
        break;
      total += read;
    }
    return total;
  }

 private:
  Handle file_;
};

class Win32WriteStream : public WriteStream {
 public:
  explicit Win32WriteStream(HANDLE file) : file_(file) {}

  bool Write(const void* data, size_t size) override { return WriteAll(file_.get(), data, size); }
  bool Flush() override { return FlushFileBuffers(file_.get()) != 0; }

 private:
  Handle file_;
};

}  // namespace

bool Win32Files::FileExists(std::string_view path) {
  const DWORD attributes = GetFileAttributesW(Widen(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool Win32Files::DirectoryExists(std::string_view path) {
  const DWORD attributes = GetFileAttributesW(Widen(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool Win32Files::CreateDirectory(std::string_view path) {
  return CreateDirectoryW(Widen(path).c_str(), nullptr) != 0;
}

// Creates the folder with a protected access list that grants full access only to administrators,
// the system and the running user.
bool Win32Files::CreatePrivateDirectory(std::string_view path) {
  // The running user's SID, for the third entry of the access list.
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
    return false;
  DWORD size = 0;
  // This first call only asks for the size of the user information; it fails and fills `size`.
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<BYTE> user(size);
  const BOOL gotUser = size > 0 && GetTokenInformation(token, TokenUser, user.data(), size, &size);
  // The token is closed before any later return.
  CloseHandle(token);
  LPWSTR userSid = nullptr;
  if (!gotUser ||
      !ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &userSid)) {
    return false;
  }
  // "P": protected, nothing inherited from the parent (the Temp folder lets
  // every user create files in its subfolders). Full access for the
  // administrators, the system and the running user, passed on to
  // everything made inside.
  const std::wstring sddl =
      std::wstring(L"D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;FA;;;") + userSid + L")";
  // The string form of the SID has been copied into `sddl`, so it is freed here.
  LocalFree(userSid);
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                            &descriptor, nullptr)) {
    return false;
  }
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
  const BOOL created = CreateDirectoryW(Widen(path).c_str(), &attributes);
  // The descriptor is freed whether or not the folder was created.
  LocalFree(descriptor);
  return created != 0;
}

bool Win32Files::RemoveDirectory(std::string_view path) {
  return RemoveDirectoryW(Widen(path).c_str()) != 0;
}

bool Win32Files::CopyFile(std::string_view from, std::string_view to, bool failIfExists) {
  return CopyFileW(Widen(from).c_str(), Widen(to).c_str(), failIfExists) != 0;
}

bool Win32Files::MoveFile(std::string_view from, std::string_view to, bool replace) {
  // MOVEFILE_COPY_ALLOWED lets a move across volumes go through as a copy followed by a delete.
  const DWORD flags = MOVEFILE_COPY_ALLOWED | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
  return MoveFileExW(Widen(from).c_str(), Widen(to).c_str(), flags) != 0;
}

bool Win32Files::DeleteFile(std::string_view path) {
  return DeleteFileW(Widen(path).c_str()) != 0;
}

bool Win32Files::DeleteAtRestart(std::string_view path) {
  // MoveFileEx does not look at the file when it only records the delayed
  // deletion, so a missing file is caught here.
  const std::wstring wide = Widen(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return false;
  // A null new name together with MOVEFILE_DELAY_UNTIL_REBOOT records the file for deletion at the
  // next restart.
  return MoveFileExW(wide.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != 0;
}

std::optional<std::string> Win32Files::ReadFile(std::string_view path) {
  const HANDLE handle = OpenForReading(path);
  if (handle == INVALID_HANDLE_VALUE)
    return std::nullopt;
  Win32ReadStream file(handle);
  const uint64_t size = file.Size();
  // Where size_t is 32 bits, a file of 4 GiB or more cannot be held in one string, so reading it
  // fails.
  if (size != static_cast<size_t>(size))
    return std::nullopt;
  std::string content(static_cast<size_t>(size), '\0');
  const std::optional<size_t> read = file.ReadAt(0, content.data(), content.size());
  if (!read)
    return std::nullopt;
  // Shrinks the content to what was actually read, in case the file got shorter after it was
  // measured.
  content.resize(*read);
  return content;
}

bool Win32Files::WriteFile(std::string_view path, std::string_view content) {
  // The file is cut to zero length before writing starts, and it is closed when `file` leaves
  // scope.
  const Handle file(OpenForWriting(path));
  return file.valid() && WriteAll(file.get(), content.data(), content.size());
}

std::unique_ptr<ReadStream> Win32Files::OpenRead(std::string_view path) {
  const HANDLE file = OpenForReading(path);
  if (file == INVALID_HANDLE_VALUE)
    return nullptr;
  // From here on the stream owns the handle and closes it.
  return std::make_unique<Win32ReadStream>(file);
}

std::unique_ptr<WriteStream> Win32Files::OpenWrite(std::string_view path) {
  const HANDLE file = OpenForWriting(path);
  if (file == INVALID_HANDLE_VALUE)
    return nullptr;
  return std::make_unique<Win32WriteStream>(file);
}

std::optional<uint32_t> Win32Files::Attributes(std::string_view path) {
  const DWORD attributes = GetFileAttributesW(Widen(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES)
    return std::nullopt;
  return attributes;
}

std::vector<DirEntry> Win32Files::ListDirectory(std::string_view path) {
  std::vector<DirEntry> entries;
  std::string pattern(path);
  // Example: "C:\Dir" becomes the pattern "C:\Dir\*". An empty path becomes "*", which lists the
  // current directory.
  if (!pattern.empty() && pattern.back() != '\\' && pattern.back() != '/')
    pattern += '\\';
  pattern += '*';
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW(Widen(pattern).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE)
    return entries;
  do {
    const std::wstring_view name = found.cFileName;
    if (name == L"." || name == L"..")
      continue;
    entries.push_back(DirEntry{Narrow(name), found.dwFileAttributes});
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return entries;
}

std::string Win32Files::CurrentDirectory() {
  return GrowingBuffer(
      [](DWORD size, wchar_t* buffer) { return GetCurrentDirectoryW(size, buffer); });
}

bool Win32Files::SetCurrentDirectory(std::string_view path) {
  return SetCurrentDirectoryW(Widen(path).c_str()) != 0;
}

std::string Win32Files::WindowsDirectory() {
  std::wstring buffer(1024, L'\0');
  const UINT length = GetWindowsDirectoryW(buffer.data(), static_cast<UINT>(buffer.size()));
  // An answer of at least 1024 is the size the call needs, and 0 means failure; both give an empty
  // string.
  buffer.resize(length < buffer.size() ? length : 0);
  return Narrow(buffer);
}

std::string Win32Files::TempDirectory() {
  return GrowingBuffer([](DWORD size, wchar_t* buffer) { return GetTempPathW(size, buffer); });
}

std::string Win32Files::FullPath(std::string_view path) {
  const std::wstring wide = Widen(path);
  // `wide` is captured by reference, and it outlives every retry of the call.
  return GrowingBuffer([&wide](DWORD size, wchar_t* buffer) {
    return GetFullPathNameW(wide.c_str(), size, buffer, nullptr);
  });
}

uint32_t Win32Files::LogicalDrives() {
  return GetLogicalDrives();
}

DriveType Win32Files::GetDriveType(std::string_view root) {
  // The DriveType is the number GetDriveTypeW answers, cast without change.
  return static_cast<DriveType>(GetDriveTypeW(Widen(root).c_str()));
}

std::optional<VolumeInfo> Win32Files::VolumeInformation(std::string_view root) {
  wchar_t label[MAX_PATH + 1] = {};
  DWORD serial = 0;
  if (!GetVolumeInformationW(Widen(root).c_str(), label, MAX_PATH + 1, &serial, nullptr, nullptr,
                             nullptr, 0)) {
    return std::nullopt;
  }
  return VolumeInfo{Narrow(label), serial};
}

std::optional<uint64_t> Win32Files::DiskSize(std::string_view root) {
  ULARGE_INTEGER total = {};
  // Only the total size is asked for; the free space that is available is not.
  if (!DiskSpace(root, nullptr, &total))
    return std::nullopt;
  return total.QuadPart;
}

std::optional<uint64_t> Win32Files::FreeSpace(std::string_view root) {
  ULARGE_INTEGER available = {};
  if (!DiskSpace(root, &available, nullptr))
    return std::nullopt;
  return available.QuadPart;
}

}  // namespace platform::win32
