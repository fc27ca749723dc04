#include "platform/Thread.h"

#include <mutex>
#include <system_error>

#include "platform/win32/ProcessExit.h"
#include "platform/win32/Win32.h"

namespace platform {

// The system thread is made suspended with the object and resumed by Start.
// A thread never started is resumed by the destructor with cancelled set, so
// that it ends without running the body.
//
// Each system thread holds a reference on the module of this code while it
// runs, taken when it is made and dropped as the thread ends: a host that
// unloads the library while a thread of it runs leaves the image in place
// until the thread is out of it.  Waits are for the body's end, the event
// that Run signals as its last step, never for the system thread: the rest of
// the thread's end (its detach notifications) needs the loader's lock, which
// the one who waits may hold.
struct Thread::Native {
  static DWORD WINAPI Main(void* parameter) {
    auto* thread = static_cast<Thread*>(parameter);
    // Read now: once the end is signalled the object may be freed.
    const HMODULE module = thread->native_->module;
    if (thread->native_->cancelled) {
      const WaitHandle ended = thread->handle_;
      ended->Signal();
    } else {
      thread->Run();
    }
    if (module != nullptr) FreeLibraryAndExitThread(module, 0);
    return 0;
  }

  std::mutex control;  // guards started
  HANDLE thread = nullptr;
  HMODULE module = nullptr;  // the thread's reference on this module
  DWORD createError = 0;
  bool started = false;
  bool cancelled = false;
};

Thread::Thread() : handle_(std::make_shared<Waitable>()), native_(std::make_unique<Native>()) {
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&Native::Main),
                          &native_->module)) {
    native_->module = nullptr;
  }
  DWORD id = 0;
  native_->thread = CreateThread(nullptr, 0, &Native::Main, this, CREATE_SUSPENDED, &id);
  if (native_->thread == nullptr) {
    native_->createError = GetLastError();
    if (native_->module != nullptr) FreeLibrary(native_->module);
  }
}

Thread::~Thread() {
  if (native_->thread == nullptr) return;
  bool started;
  {
    std::lock_guard<std::mutex> lock(native_->control);
    started = native_->started;
    if (!started) native_->cancelled = true;
  }
  if (started) {
    Terminate();
  } else {
    ResumeThread(native_->thread);
  }
  // At the process's end the thread was killed: its end never comes.
  if (!win32::ProcessIsEnding()) WaitForOne(*handle_, -1);
  CloseHandle(native_->thread);
}

void Thread::Start() {
  std::lock_guard<std::mutex> lock(native_->control);
  if (native_->started) return;
  if (native_->thread == nullptr) {
    throw std::system_error(static_cast<int>(native_->createError), std::system_category(), "CreateThread");
  }
  Count();
  if (ResumeThread(native_->thread) == static_cast<DWORD>(-1)) {
    const DWORD error = GetLastError();
    Uncount();
    throw std::system_error(static_cast<int>(error), std::system_category(), "ResumeThread");
  }
  native_->started = true;
}

void Thread::WaitFor() {
  {
    std::lock_guard<std::mutex> lock(native_->control);
    if (!native_->started) return;
  }
  if (!win32::ProcessIsEnding()) WaitForOne(*handle_, -1);
}

}  // namespace platform
