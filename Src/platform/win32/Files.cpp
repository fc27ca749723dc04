#include "platform/Files.h"

#include <limits>
#include <vector>

#include "platform/Exceptions.h"
#include "platform/win32/Win32.h"

namespace platform {

using win32::SystemErrorText;
using win32::Wide;

namespace {

HANDLE HandleOf(intptr_t native) { return reinterpret_cast<HANDLE>(native); }

// Appending writers take turns on one byte far past any end of file: a lock
// there keeps no reader of the file out.
constexpr DWORD kTurnOffsetHigh = 0x7FFFFFFF;
constexpr DWORD kTurnOffsetLow = 0xFFFFFF00;

// An empty path counts as not found without asking the system, so both existence checks are false
// for it.
DWORD Attributes(const Text& path) {
  return path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(Wide(path));
}

// A path in the system's device space ("\\.\pipe\...", "\\.\COM1"): it
// names no file, and merely opening it connects to a pipe's server.
bool IsDevicePath(const Text& path) {
  return path.size() >= 4 && (path[0] == u'\\' || path[0] == u'/') && (path[1] == u'\\' || path[1] == u'/') &&
         path[2] == u'.' && (path[3] == u'\\' || path[3] == u'/');
}

const char16_t kNotARegularFile[] = u"It is not a regular file.";

// Opens path only when it is a regular file on a disk: a pipe, the console
// or another device ("CON", "NUL", "COM1", in any folder) would make each
// read or write wait for a peer that may never come.  A sharing conflict
// (ERROR_SHARING_VIOLATION, ERROR_LOCK_VIOLATION) is tried again while it
// lasts no longer than retryMs in all: indexers and virus scanners hold a
// file for a moment just after it was written.  Gives the handle, or
// INVALID_HANDLE_VALUE with the system's error code in error (0 when the
// path is no regular file).
HANDLE OpenRegularFile(const Text& path, DWORD access, DWORD share, DWORD disposition, DWORD retryMs,
                       DWORD& error) {
  error = 0;
  if (IsDevicePath(path)) return INVALID_HANDLE_VALUE;
  constexpr DWORD kPauseMs = 50;
  for (DWORD waited = 0;; waited += kPauseMs) {
    const HANDLE file =
        CreateFileW(Wide(path), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      if (GetFileType(file) == FILE_TYPE_DISK) return file;
      CloseHandle(file);
      return INVALID_HANDLE_VALUE;
    }
    error = GetLastError();
    if ((error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION) || waited >= retryMs) {
      return INVALID_HANDLE_VALUE;
    }
    Sleep(kPauseMs);
  }
}

}  // namespace

Text PathDelimiter() { return u"\\"; }

Text DriveC() {
  // An unset variable and an empty one both read as empty text, so both fall back to C:.
  Text drive = GetEnvironmentVariable(u"TOLVANE_DRIVE_C");
  return drive.empty() ? Text(u"C:") : drive;
}

bool FileExists(const Text& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DirectoryExists(const Text& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Also false when the directory already exists or its parent is missing.
bool CreateDir(const Text& path) { return !path.empty() && CreateDirectoryW(Wide(path), nullptr) != 0; }

void AppendToFile(const Text& path, const AnsiText& bytes) {
  // Append-only writing: every write goes to the end as one piece, also
  // while other writers have the file open.  Read access is there only for
  // the lock below, which the system refuses on a handle without it.
  DWORD error = 0;
  const HANDLE file = OpenRegularFile(path, FILE_APPEND_DATA | FILE_READ_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      OPEN_ALWAYS, 0, error);
  if (file == INVALID_HANDLE_VALUE) {
    throw EInOutError(u"I/O error: cannot open file \"" + path + u"\": " +
                      (error == 0 ? Text(kNotARegularFile) : SystemErrorText(error)));
  }
  // The system appends each write whole, but not every implementation of it
  // (Wine's) does so against other writers; writers that take turns do.
  OVERLAPPED turn{};
  turn.Offset = kTurnOffsetLow;
  turn.OffsetHigh = kTurnOffsetHigh;
  const bool hasTurn = LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &turn) != 0;
  size_t done = 0;
  DWORD writeError = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
    DWORD written = 0;
    if (WriteFile(file, bytes.data() + done, chunk, &written, nullptr) == 0) {
      writeError = GetLastError();
      break;
    }
    done += written;
  }
  if (hasTurn) UnlockFileEx(file, 0, 1, 0, &turn);
  const BOOL closed = CloseHandle(file);
  const DWORD closeError = closed ? 0 : GetLastError();
  if (writeError != 0) {
    throw EInOutError(u"I/O error: cannot write file \"" + path + u"\": " + SystemErrorText(writeError));
  }
  if (!closed) {
    throw EInOutError(u"I/O error: cannot close file \"" + path + u"\": " + SystemErrorText(closeError));
  }
}

// Without MOVEFILE_REPLACE_EXISTING the system refuses an existing target.
bool MoveFileNoReplace(const Text& from, const Text& to) {
  // With flags of 0 the system does not copy either, so moving a file to another volume fails and
  // gives false.
  return !from.empty() && !to.empty() && MoveFileExW(Wide(from), Wide(to), 0) != 0;
}

ExclusiveReadFile::ExclusiveReadFile(const Text& path) : path_(path) {
  // Share mode 0: no other opener, of this process or another, gets the file
  // while it is open.  About a second covers an indexer's or a scanner's
  // look at the file, and is short beside a download.
  constexpr DWORD kSharingRetryMs = 1000;
  DWORD error = 0;
  const HANDLE file = OpenRegularFile(path, GENERIC_READ, 0, OPEN_EXISTING, kSharingRetryMs, error);
  if (file == INVALID_HANDLE_VALUE) {
    const Text reason = error == 0                         ? Text(kNotARegularFile)
                        : error == ERROR_SHARING_VIOLATION ? Text(u"The file is in use by another opener.")
                                                           : SystemErrorText(error);
    throw EInOutError(u"Cannot open file \"" + path + u"\". " + reason);
  }
  native_ = reinterpret_cast<intptr_t>(file);
}

// A constructor that throws never gets here, so native_ holds an open handle.
ExclusiveReadFile::~ExclusiveReadFile() { CloseHandle(HandleOf(native_)); }

int64_t ExclusiveReadFile::Size() const {
  LARGE_INTEGER size{};
  if (GetFileSizeEx(HandleOf(native_), &size) == 0) {
    throw EInOutError(u"I/O error: cannot read the size of \"" + path_ + u"\": " +
                      SystemErrorText(GetLastError()));
  }
  return size.QuadPart;
}

int64_t ExclusiveReadFile::Position() const {
  LARGE_INTEGER zero{}, position{};
  // A move by 0 from the current place reads the pointer without changing it. Failure gives -1
  // here, not an exception.
  if (SetFilePointerEx(HandleOf(native_), zero, &position, FILE_CURRENT) == 0) return -1;
  return position.QuadPart;
}

void ExclusiveReadFile::SetPosition(int64_t position) {
  LARGE_INTEGER target{};
  target.QuadPart = position;
  // A negative position is refused before the system is asked, so GetLastError is consulted only
  // after a real call. A position past the end is accepted; a Read there returns 0.
  if (position < 0 || SetFilePointerEx(HandleOf(native_), target, nullptr, FILE_BEGIN) == 0) {
    const Text reason = position < 0 ? Text(u"negative position") : SystemErrorText(GetLastError());
    throw EInOutError(u"I/O error: cannot move in \"" + path_ + u"\": " + reason);
  }
}

// Repeats until count bytes are read or the file ends, so a smaller result means the end was
// reached. With count 10 and 6 bytes left, the first pass gets 6, the second gets 0, and 6 is
// returned. A count of 0 or less reads nothing.
int32_t ExclusiveReadFile::Read(uint8_t* buffer, int32_t count) {
  int32_t done = 0;
  while (done < count) {
    DWORD got = 0;
    if (ReadFile(HandleOf(native_), buffer + done, static_cast<DWORD>(count - done), &got, nullptr) == 0) {
      throw EInOutError(u"I/O error: cannot read \"" + path_ + u"\": " + SystemErrorText(GetLastError()));
    }
    if (got == 0) break;
    done += static_cast<int32_t>(got);
  }
  return done;
}

Text GetEnvironmentVariable(const Text& name) {
  // The size counts the terminating null, the length below does not: the value C: gives size 3 and
  // length 2.
  const DWORD size = GetEnvironmentVariableW(Wide(name), nullptr, 0);
  if (size == 0) return {};
  std::vector<wchar_t> value(size);
  const DWORD length = GetEnvironmentVariableW(Wide(name), value.data(), size);
  // A length of size or more means the variable grew between the two calls; the buffer then holds
  // no usable value, and the result is empty.
  return length == 0 || length >= size ? Text() : win32::FromWide(value.data(), length);
}

}  // namespace platform
