// The turn of one user of the catalogue.  The catalogue's connection keeps
// state from one call to the next (the parameters of the next statement, an
// open transaction, its prepared queries) and is opened without SQLite's own
// locking, so two threads that used it at once would mix their statements:
// SQLite crashes or spins, or a thread reads another's answer.  Every use of
// the catalogue object, from its making (the build, the self-tests, the
// debug copies) through each look-up to its freeing, therefore holds one
// process-wide lock.  A thread that holds it may take it again.
#pragma once

#include "platform/CriticalSection.h"

class TUltDbScript;

// The catalogue lock itself, for the making and the freeing.
platform::CriticalSection& CatalogueLock();

// Holds the catalogue lock for its life and gives the catalogue object.
class LockedCatalogue {
 public:
  LockedCatalogue() : guard_(CatalogueLock()) {}
  LockedCatalogue(const LockedCatalogue&) = delete;
  LockedCatalogue& operator=(const LockedCatalogue&) = delete;

  // The catalogue object; null while there is none.  Valid while this lives.
  TUltDbScript* Get() const;

 private:
  platform::CriticalSectionGuard guard_;
};
