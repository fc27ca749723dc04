// Files, folders and environment variables.
//
// Paths are library texts.  "C:" is the file-system root on POSIX, or the
// value of TOLVANE_DRIVE_C when that variable is set (tests put the developer
// folder in a temporary folder that way).
#pragma once

#include "platform/Text.h"

namespace platform {

// The path delimiter: "/" on POSIX.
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
// EInOutError when the file cannot be opened, written or closed.  The bytes
// go out in one write, so lines of concurrent writers do not interleave.
void AppendToFile(const Text& path, const AnsiText& bytes);

// Moves a file; fails (false) when the target exists, never replacing it.
bool MoveFileNoReplace(const Text& from, const Text& to);

// The value of an environment variable; empty when unset.
Text GetEnvironmentVariable(const Text& name);

}  // namespace platform
