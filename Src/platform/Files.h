// Files, folders and environment variables.
//
// Paths are library texts.  "C:" is the file-system root on POSIX and the
// drive C: on Windows, or, on both, the value of TOLVANE_DRIVE_C when that
// variable is set (tests put the developer folder in a temporary folder that
// way).
//
// On POSIX a path that is not well-formed UTF-16 (a lone or reversed
// surrogate) names no file: it exists neither as file nor as folder, no
// folder is made and no file moved under it, and an open of it fails with the
// reason "The name is not valid UTF-16."  Its UTF-8 would name another file.
// On Windows the wide file functions take such a path as it stands.
#pragma once

#include <cstdint>

#include "platform/Text.h"

namespace platform {

// The path delimiter: "/" on POSIX, "\\" on Windows.
Text PathDelimiter();

// What stands for the drive "C:": the text to which "\" + folder is appended.
Text DriveC();

bool FileExists(const Text& path);
bool DirectoryExists(const Text& path);

// Creates one folder level; the parent must exist.  False on failure
// (also when it exists already).
bool CreateDir(const Text& path);

// Opens the file for appending (creating it, one level, when missing),
// writes the bytes and closes it again, also when the write failed.
// EInOutError when the file cannot be opened, written or closed; a name that
// leads to anything but a regular file (a FIFO, a pipe, a device, a folder)
// cannot be opened, so no append waits for a peer.  The bytes
// go out in one write, so lines of concurrent writers do not interleave.
void AppendToFile(const Text& path, const AnsiText& bytes);

// Moves a file; fails (false) when the target exists, never replacing it.
bool MoveFileNoReplace(const Text& from, const Text& to);

// A file opened for reading with exclusive sharing, as the font download
// reads its file: while it is open, no other exclusive open of the same file
// succeeds, in this process or another.  On POSIX that is an advisory lock,
// so only openers that ask for it are kept out; on Windows the file is
// opened without sharing, so every other opener is kept out.  Closed when
// freed.
class ExclusiveReadFile {
 public:
  // Opens path for reading.  EInOutError when the file does not exist, is
  // no regular file (as for appending), cannot be read, or is held
  // exclusively already: failing to get the lock is failing to open.  On
  // Windows a file that another opener holds is tried again for about a
  // second before that.
  explicit ExclusiveReadFile(const Text& path);
  ~ExclusiveReadFile();
  ExclusiveReadFile(const ExclusiveReadFile&) = delete;
  ExclusiveReadFile& operator=(const ExclusiveReadFile&) = delete;

  // The size in bytes as it is now.  EInOutError when it cannot be learnt.
  int64_t Size() const;
  // The position of the next read, from 0.
  int64_t Position() const;
  // Moves the position; EInOutError for a negative one.
  void SetPosition(int64_t position);
  // Reads up to count bytes at the position into buffer and moves the
  // position on by what was read; returns that count, less than count only
  // at the end of the file.  EInOutError when the read fails.
  int32_t Read(uint8_t* buffer, int32_t count);

 private:
  Text path_;
  // The system's handle of the open file: a descriptor on POSIX, a file
  // handle on Windows.
  intptr_t native_ = -1;
};

// The value of an environment variable; empty when unset.
Text GetEnvironmentVariable(const Text& name);

}  // namespace platform
