/*
 * Wraps a system mutex that processes share by name. Open and Create both pass their raw handle
 * through Handle, which answers a null pointer when the system gave none.
 */
#include "platform/NamedMutex.h"

#include "platform/win32/Win32.h"

namespace platform {

struct NamedMutex::Native {
  HANDLE mutex;
};

NamedMutex::NamedMutex(std::unique_ptr<Native> native) : native_(std::move(native)) {}

namespace {

std::unique_ptr<NamedMutex> Handle(HANDLE mutex) {
  if (mutex == nullptr) return nullptr;
  return std::make_unique<NamedMutex>(std::make_unique<NamedMutex::Native>(NamedMutex::Native{mutex}));
}

}  // namespace

std::unique_ptr<NamedMutex> NamedMutex::Open(const Text& name) {
  return Handle(OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, win32::Wide(name)));
}

std::unique_ptr<NamedMutex> NamedMutex::Create(const Text& name) {
  // FALSE leaves the mutex unowned, and an existing name opens that same mutex, so the caller
  // still has to Wait.
  return Handle(CreateMutexW(nullptr, FALSE, win32::Wide(name)));
}

NamedMutex::~NamedMutex() { CloseHandle(native_->mutex); }

bool NamedMutex::Wait() {
  const DWORD result = WaitForSingleObject(native_->mutex, INFINITE);
  // Abandoned means the owning thread ended without releasing; the wait has still given this
  // thread ownership.
  return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
}

bool NamedMutex::Release() { return ReleaseMutex(native_->mutex) != 0; }

}  // namespace platform
