// The service objects that exports without a readiness test use.
#pragma once

#include "platform/Exceptions.h"
#include "runtime/Singleton.h"

// The object of singleton; raises platform::Exception when it does not
// exist (before CmdsInit, after CmdsUnInit), so that an export called out of
// the life cycle fails instead of using a nil object.
template <class T>
T& Started(const GlobalSingleton<T>& singleton) {
  T* object = singleton.Get();
  if (object == nullptr) throw platform::Exception(u"The library is not started (CmdsInit)");
  return *object;
}
