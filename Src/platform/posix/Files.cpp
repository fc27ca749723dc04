#include "platform/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/Exceptions.h"

namespace platform {

namespace {

Text ErrorText(int error) { return Utf8ToText(std::strerror(error)); }

// Opens path only when it is a regular file: a FIFO or a device would make
// the open itself, or every read or write after it, wait for another party
// that may never come.  O_NONBLOCK keeps the open from waiting (a FIFO
// without a peer fails with ENXIO or opens at once), and the descriptor is
// kept only when it leads to a regular file, then in blocking mode again.
// Gives the descriptor, or -1 with the reason in reason.
int OpenRegularFile(const Text& path, int flags, Text& reason) {
  const std::optional<std::string> name = FileNameToUtf8(path);
  if (!name) {
    reason = kNameNotUtf16;
    return -1;
  }
  const std::string& native = *name;  // the name as the system takes it
  const int fd = open(native.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int error = errno;
    struct stat st {};
    const bool special = stat(native.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
    reason = special ? Text(u"It is not a regular file.") : ErrorText(error);
    return -1;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    reason = ErrorText(errno);
    close(fd);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    reason = u"It is not a regular file.";
    close(fd);
    return -1;
  }
  const int status = fcntl(fd, F_GETFL);
  if (status == -1 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    reason = ErrorText(errno);
    close(fd);
    return -1;
  }
  return fd;
}

// What the system says of what path names; false when it names nothing.
bool StatOf(const Text& path, struct stat& st) {
  const std::optional<std::string> native = FileNameToUtf8(path);
  return !path.empty() && native && stat(native->c_str(), &st) == 0;
}

}  // namespace

Text PathDelimiter() { return u"/"; }

Text DriveC() { return GetEnvironmentVariable(u"TOLVANE_DRIVE_C"); }

bool FileExists(const Text& path) {
  struct stat st {};
  return StatOf(path, st) && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const Text& path) {
  struct stat st {};
  return StatOf(path, st) && S_ISDIR(st.st_mode);
}

bool CreateDir(const Text& path) {
  const std::optional<std::string> native = FileNameToUtf8(path);
  return !path.empty() && native && mkdir(native->c_str(), 0755) == 0;
}

void AppendToFile(const Text& path, const AnsiText& bytes) {
  Text reason;
  const int fd = OpenRegularFile(path, O_WRONLY | O_APPEND | O_CREAT, reason);
  if (fd < 0) throw EInOutError(u"I/O error: cannot open file \"" + path + u"\": " + reason);
  size_t done = 0;
  int writeError = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      writeError = errno;
      break;
    }
    done += static_cast<size_t>(n);
  }
  const int closeResult = close(fd);
  if (writeError != 0) {
    throw EInOutError(u"I/O error: cannot write file \"" + path + u"\": " + ErrorText(writeError));
  }
  if (closeResult != 0) {
    throw EInOutError(u"I/O error: cannot close file \"" + path + u"\": " + ErrorText(errno));
  }
}

bool MoveFileNoReplace(const Text& from, const Text& to) {
  const std::optional<std::string> sourceName = FileNameToUtf8(from), targetName = FileNameToUtf8(to);
  if (!sourceName || !targetName) return false;
  const std::string& source = *sourceName;
  const std::string& target = *targetName;
#ifdef SYS_renameat2
  constexpr unsigned kNoReplace = 1;  // RENAME_NOREPLACE
  if (syscall(SYS_renameat2, AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), kNoReplace) == 0)
    return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  // A file system without renameat2: a hard link fails when the target
  // exists, so it never replaces a file either.
  if (link(source.c_str(), target.c_str()) != 0) return false;
  unlink(source.c_str());
  return true;
}

ExclusiveReadFile::ExclusiveReadFile(const Text& path) : path_(path) {
  Text reason;
  const int fd = OpenRegularFile(path, O_RDONLY, reason);
  if (fd < 0) throw EInOutError(u"Cannot open file \"" + path + u"\". " + reason);
  // flock, not fcntl: its lock belongs to this open file, so a second open in
  // the same process is kept out too, and it needs no write access.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    close(fd);
    const Text reason = error == EWOULDBLOCK ? Text(u"The file is in use by another opener.")
                                             : ErrorText(error);
    throw EInOutError(u"Cannot open file \"" + path + u"\". " + reason);
  }
  native_ = fd;
}

// Closing the descriptor also gives up the flock.
ExclusiveReadFile::~ExclusiveReadFile() { close(static_cast<int>(native_)); }

int64_t ExclusiveReadFile::Size() const {
  struct stat st {};
  if (fstat(static_cast<int>(native_), &st) != 0) {
    throw EInOutError(u"I/O error: cannot read the size of \"" + path_ + u"\": " + ErrorText(errno));
  }
  return st.st_size;
}

int64_t ExclusiveReadFile::Position() const { return lseek(static_cast<int>(native_), 0, SEEK_CUR); }

void ExclusiveReadFile::SetPosition(int64_t position) {
  if (lseek(static_cast<int>(native_), position, SEEK_SET) < 0) {
    throw EInOutError(u"I/O error: cannot move in \"" + path_ + u"\": " + ErrorText(errno));
  }
}

// Loops over short reads, so a result below count means the end of the file was reached; a count
// of 0 returns 0 without reading.
int32_t ExclusiveReadFile::Read(uint8_t* buffer, int32_t count) {
  int32_t done = 0;
  while (done < count) {
    const ssize_t n = read(static_cast<int>(native_), buffer + done, static_cast<size_t>(count - done));
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EInOutError(u"I/O error: cannot read \"" + path_ + u"\": " + ErrorText(errno));
    }
    done += static_cast<int32_t>(n);
  }
  return done;
}

Text GetEnvironmentVariable(const Text& name) {
  const char* value = std::getenv(TextToUtf8(name).c_str());
  return value == nullptr ? Text() : Utf8ToText(value);
}

}  // namespace platform
