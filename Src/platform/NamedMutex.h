// A system-wide named mutex.
//
// On Windows it is the system's named mutex.  On POSIX it stands in for one:
// a robust, process-shared, recursive mutex in a shared-memory object named
// after the mutex (mode 0600).  On both, an owner that dies leaves it
// abandoned and the next waiter takes it over, and the named object exists
// while some process holds a handle on it: it goes when the last handle
// closes, also when the other handles went with processes that died.
//
// On POSIX, whatever else lies under the name (an object whose creator was
// killed while making it, or anything another program put there) is never
// used as a mutex, and no call waits more than a fraction of a second for it.
#pragma once

#include <memory>

#include "platform/Text.h"

namespace platform {

class NamedMutex {
 public:
  // Opens an existing mutex of that name; nullptr when there is none, also
  // when what lies under the name is not a complete mutex.
  static std::unique_ptr<NamedMutex> Open(const Text& name);
  // Opens the mutex of that name, creating it (not owned) when missing;
  // nullptr when neither works.  A half-made object under the name that no
  // process holds is removed and the mutex made anew; one that a live process
  // still holds (its creator may still be at work) is left alone, and the
  // call gives up with nullptr after a fraction of a second.
  static std::unique_ptr<NamedMutex> Create(const Text& name);

  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;
  // Closes the handle; the last handle removes the named object.
  ~NamedMutex();

  // Waits without time limit; true once owned (also when it was abandoned).
  bool Wait();
  // Releases one ownership of the calling thread; false when it owns none.
  // Ownership is counted per handle: a thread releases through the handle it
  // waited on.
  bool Release();

  // The system's object behind the handle.
  struct Native;
  explicit NamedMutex(std::unique_ptr<Native> native);

 private:
  std::unique_ptr<Native> native_;
};

}  // namespace platform
