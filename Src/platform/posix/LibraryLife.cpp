#include "platform/LibraryLife.h"

#include <dlfcn.h>
#include <unistd.h>

#include <mutex>

namespace platform {

namespace {

// Taken when the library is loaded: a forked child has a copy of it.
const pid_t g_loadingProcess = getpid();

std::mutex g_holdLock;
void* g_hold = nullptr;  // the library's reference on itself, guarded by g_holdLock

}  // namespace

void HoldLibraryLoaded() {
  std::lock_guard<std::mutex> lock(g_holdLock);
  if (g_hold != nullptr) return;
  // The file of the object that holds this very code: the library, or the
  // program itself when the code is linked into it (the unit tests), whose
  // reference is as harmless as it is useless.
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&HoldLibraryLoaded), &info) == 0 || info.dli_fname == nullptr) {
    return;
  }
  // RTLD_NOLOAD: only a reference on the object already loaded, never a
  // second copy of a file that was replaced meanwhile.
  g_hold = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
}

void ReleaseLibraryHold() {
  void* hold;
  {
    std::lock_guard<std::mutex> lock(g_holdLock);
    hold = g_hold;
    g_hold = nullptr;
  }
  // The host's own reference still stands while it calls CmdsUnInit, so the
  // code this returns to stays mapped.
  if (hold != nullptr) dlclose(hold);
}

bool IsLoadingProcess() { return getpid() == g_loadingProcess; }

}  // namespace platform
