// Places of the singletons whose classes are not part of the library yet:
// they are never made, so readiness stays false until they are.
#include "runtime/Singletons.h"

#define TOLVANE_PENDING_SINGLETON(Name) \
  void Create##Name() {}                \
  void Free##Name() {}                  \
  bool Name##Created() { return false; }

TOLVANE_PENDING_SINGLETON(ConstKeyS)
TOLVANE_PENDING_SINGLETON(ConstKeyDo)
TOLVANE_PENDING_SINGLETON(ConstKeyOther)
TOLVANE_PENDING_SINGLETON(ConstKeyI)
TOLVANE_PENDING_SINGLETON(ConstKeyName)
TOLVANE_PENDING_SINGLETON(ConstKeyDoName)
TOLVANE_PENDING_SINGLETON(UtilityVar)
TOLVANE_PENDING_SINGLETON(UtilityData)

