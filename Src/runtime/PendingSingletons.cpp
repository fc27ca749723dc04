// Places of the singletons whose classes are not part of the library yet:
// they are never made, so readiness stays false until they are.
#include "runtime/Singletons.h"

#define TOLVANE_PENDING_SINGLETON(Name) \
  void Create##Name() {}                \
  void Free##Name() {}                  \
  bool Name##Created() { return false; }

TOLVANE_PENDING_SINGLETON(DbPrts)
TOLVANE_PENDING_SINGLETON(DbSwModules)
TOLVANE_PENDING_SINGLETON(DbPermissions)
TOLVANE_PENDING_SINGLETON(DbCmn)
TOLVANE_PENDING_SINGLETON(UltDbScript)

bool DbCmnIsReady() { return false; }
