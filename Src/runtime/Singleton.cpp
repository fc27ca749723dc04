/*
 * Holds one process-wide observer and passes it each notification; with none set, Notify does
 * nothing.
 */
#include "runtime/Singleton.h"

namespace singletons {

namespace {
Observer g_observer = nullptr;
}

void SetObserver(Observer observer) { g_observer = observer; }

void Notify(const char* className, bool created) {
  if (g_observer != nullptr) g_observer(className, created);
}

}  // namespace singletons
