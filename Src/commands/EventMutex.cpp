#include "commands/EventMutex.h"

#include <memory>

#include "platform/Lasting.h"
#include "platform/NamedMutex.h"

namespace {

constexpr char16_t kEventMutexName[] = u"CED_Mutex_EAB51DB13819401C8A286A5ACFB36558";

// A worker may own the mutex while the host ends its process: the handle, and
// with it the shared memory the system reads when that worker dies, stays.
platform::Lasting<std::unique_ptr<platform::NamedMutex>> g_eventMutex;

}  // namespace

void OpenOrCreateEventMutex() {
  auto handle = platform::NamedMutex::Open(kEventMutexName);
  if (!handle) handle = platform::NamedMutex::Create(kEventMutexName);
  *g_eventMutex = std::move(handle);
}

void CloseEventMutex() { g_eventMutex->reset(); }

bool WaitCedMutex() { return *g_eventMutex != nullptr && (*g_eventMutex)->Wait(); }

bool ReleaseCedMutex() { return *g_eventMutex != nullptr && (*g_eventMutex)->Release(); }
