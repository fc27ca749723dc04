// The event mutex: the named system-wide mutex
// "CED_Mutex_EAB51DB13819401C8A286A5ACFB36558" that lets one event at a time
// reach the host's event callback, across threads and processes.  The service
// object opens it (or creates it) when it is made and closes it when it is
// freed, after every sender has ended.
#pragma once

// Opens the mutex, or creates it (not owned) when it does not exist.  When
// neither works no handle is kept, and events then go unserialised.
void OpenOrCreateEventMutex();
void CloseEventMutex();

// Waits for the event mutex without a time limit; false at once when no
// handle is open.
bool WaitCedMutex();
// Releases one ownership of the calling thread; false when no handle is open
// or the thread owns none.
bool ReleaseCedMutex();

// Owns the event mutex for its life: waits for it when made, and releases the
// ownership it got when freed, however the sender leaves (the host's callback
// failed, or the system ended the thread inside it).
class CedMutexHold {
 public:
  CedMutexHold() : owned_(WaitCedMutex()) {}
  ~CedMutexHold() {
    if (owned_) ReleaseCedMutex();
  }
  CedMutexHold(const CedMutexHold&) = delete;
  CedMutexHold& operator=(const CedMutexHold&) = delete;

 private:
  const bool owned_;
};
