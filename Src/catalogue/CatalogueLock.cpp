#include "catalogue/CatalogueLock.h"

#include "catalogue/UltDbScript.h"

platform::CriticalSection& CatalogueLock() {
  // Made at the first use, so no other global's start-up depends on it.
  static platform::CriticalSection lock;
  return lock;
}

TUltDbScript* LockedCatalogue::Get() const { return G_UltDbScript.Get(); }
