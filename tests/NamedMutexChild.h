// The second process of the named-mutex tests: it opens the mutex of that
// name through the library, takes it or not, and dies with its handle still
// open.  On POSIX the test forks and the child plays this part; on Windows
// the test starts tolvane_mutex_child.exe, which does.
#pragma once

#include <cstdlib>
#include <string>

#include "platform/NamedMutex.h"
#include "platform/Text.h"

enum class MutexChildPart {
  kHoldAHandle,  // opens the mutex and dies holding the handle alone
  kOwnIt,        // opens the mutex, takes it and dies owning it
};

// The part's name on the child program's command line.
inline const char* MutexChildArgument(MutexChildPart part) {
  return part == MutexChildPart::kOwnIt ? "own" : "hold";
}

// Plays the part, then ends the process at once: nothing is closed or
// released, as when a process is killed.  The exit status is 0 when the part
// was played, 1 when the mutex could not be opened or taken.
[[noreturn]] inline void PlayMutexChild(MutexChildPart part, const Text& name) {
  auto own = platform::NamedMutex::Open(name);
  const bool played = own != nullptr && (part != MutexChildPart::kOwnIt || own->Wait());
  own.release();  // never closed
  std::_Exit(played ? 0 : 1);
}
