// The system critical section: a lock that the thread holding it may enter
// again (a recursive mutex).
#pragma once

#include <memory>

namespace platform {

class CriticalSection {
 public:
  CriticalSection();
  ~CriticalSection();
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  // Waits until the calling thread holds it; a holder enters at once.
  void Enter();
  // Leaves one entry of the calling thread, which must hold it.
  void Leave();

 private:
  struct Native;  // the system's lock
  std::unique_ptr<Native> native_;
};

// Holds a critical section for the life of the object, also when the scope
// is left by a failure.
class CriticalSectionGuard {
 public:
  explicit CriticalSectionGuard(CriticalSection& section) : section_(section) { section_.Enter(); }
  ~CriticalSectionGuard() { section_.Leave(); }
  CriticalSectionGuard(const CriticalSectionGuard&) = delete;
  CriticalSectionGuard& operator=(const CriticalSectionGuard&) = delete;

 private:
  CriticalSection& section_;
};

}  // namespace platform
