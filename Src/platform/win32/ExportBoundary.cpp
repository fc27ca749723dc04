// A failure leaving an export, for hosts of every kind.
//
// The export's boundary marks the thread with the exception it rethrows.
// When a handler of the shared GCC run time above the call will catch it
// (a C++ host of that run time), the rethrow simply reaches it.  Otherwise
// GCC's unwinder finds no handler and the run time calls the terminate
// handler, before anything has been unwound: the library's handler, which
// sees the mark, ends the caught exception and raises the structured
// exception of the failure from there.  The host's own handler then takes
// it and goes on in its own frames: the library's frames between the raise
// and the host are never left by their own code, so none of their
// destructors runs.  The frames above the boundary had been left before the
// rethrow; the caught exception is ended here, and the message is copied to
// the thread's buffer, its text freed, before the rethrow.  What stays held
// is that buffer alone.
//
// Each thread's message text is a buffer of the system's heap in a slot of
// the library's own, kept until the thread's next failure, the thread's end
// or the library's unload.
#include <cxxabi.h>

#include <cstring>
#include <exception>

#include "platform/ExportBoundary.h"
#include "platform/win32/LibraryModule.h"
#include "platform/win32/Win32.h"

namespace platform {

namespace {

// One thread's message: a header and the text after it.  Every buffer is in
// one list, so that an unload frees those of threads that still run.
struct MessageBuffer {
  MessageBuffer* next;
  MessageBuffer* previous;
  size_t length;
  wchar_t text[1];
};

DWORD g_slot = TLS_OUT_OF_INDEXES;
SRWLOCK g_buffersLock = SRWLOCK_INIT;
MessageBuffer g_buffers = {&g_buffers, &g_buffers, 0, {0}};
std::terminate_handler g_previousHandler = nullptr;

// The exception the calling thread's export rethrows, until another
// failure replaces it.  Plain data: no destructor may pin the library.
thread_local const void* t_leaving = nullptr;

void Unlink(MessageBuffer* buffer) {
  buffer->previous->next = buffer->next;
  buffer->next->previous = buffer->previous;
}

void FreeThreadBuffer() {
  if (g_slot == TLS_OUT_OF_INDEXES) return;
  auto* buffer = static_cast<MessageBuffer*>(TlsGetValue(g_slot));
  if (buffer == nullptr) return;
  TlsSetValue(g_slot, nullptr);
  AcquireSRWLockExclusive(&g_buffersLock);
  Unlink(buffer);
  ReleaseSRWLockExclusive(&g_buffersLock);
  HeapFree(GetProcessHeap(), 0, buffer);
}

// Keeps message as the calling thread's text; false when there is no room.
bool KeepMessage(const Text& message) {
  if (g_slot == TLS_OUT_OF_INDEXES) return false;
  FreeThreadBuffer();
  const size_t bytes = sizeof(MessageBuffer) + message.size() * sizeof(wchar_t);
  auto* buffer = static_cast<MessageBuffer*>(HeapAlloc(GetProcessHeap(), 0, bytes));
  if (buffer == nullptr) return false;
  buffer->length = message.size();
  std::memcpy(buffer->text, message.c_str(), (message.size() + 1) * sizeof(wchar_t));
  AcquireSRWLockExclusive(&g_buffersLock);
  buffer->next = g_buffers.next;
  buffer->previous = &g_buffers;
  g_buffers.next->previous = buffer;
  g_buffers.next = buffer;
  ReleaseSRWLockExclusive(&g_buffersLock);
  TlsSetValue(g_slot, buffer);
  return true;
}

// The object of the exception being handled; nil for none, or for one that
// is not a std::exception.
const void* HandledObject() {
  if (abi::__cxa_current_exception_type() == nullptr) return nullptr;
  try {
    throw;
  } catch (const std::exception& e) {
    return &e;
  } catch (...) {
    return nullptr;
  }
}

void OnTerminate() {
  const void* leaving = t_leaving;
  if (leaving != nullptr && HandledObject() == leaving) {
    t_leaving = nullptr;
    // The boundary's handler and the run time's own both hold the exception;
    // neither will end its hold now, so end both here.
    while (abi::__cxa_current_exception_type() != nullptr && HandledObject() == leaving) {
      abi::__cxa_end_catch();
    }
    const auto* buffer = static_cast<const MessageBuffer*>(TlsGetValue(g_slot));
    const ULONG_PTR parameters[2] = {reinterpret_cast<ULONG_PTR>(buffer->text),
                                     static_cast<ULONG_PTR>(buffer->length)};
    RaiseException(kExportFailureCode, EXCEPTION_NONCONTINUABLE, 2, parameters);
  }
  if (g_previousHandler != nullptr) g_previousHandler();
  std::abort();
}

}  // namespace

void RethrowFromExport(Text (*message)()) {
  // A host without a C++ handler never comes back into this frame: the text
  // is to be gone before the rethrow.
  {
    const Text text = message();
    t_leaving = KeepMessage(text) ? HandledObject() : nullptr;
  }
  throw;
}

namespace win32 {

void StartExportBoundary() {
  g_slot = TlsAlloc();
  g_previousHandler = std::set_terminate(OnTerminate);
}

void EndExportBoundary(bool processExits) {
  // At the process's exit the other threads are gone, perhaps inside the
  // list's lock, and the memory goes with the process.
  if (processExits) return;
  if (std::get_terminate() == OnTerminate) std::set_terminate(g_previousHandler);
  AcquireSRWLockExclusive(&g_buffersLock);
  while (g_buffers.next != &g_buffers) {
    MessageBuffer* buffer = g_buffers.next;
    Unlink(buffer);
    HeapFree(GetProcessHeap(), 0, buffer);
  }
  ReleaseSRWLockExclusive(&g_buffersLock);
  if (g_slot != TLS_OUT_OF_INDEXES) TlsFree(g_slot);
  g_slot = TLS_OUT_OF_INDEXES;
}

void EndThreadOfExportBoundary() { FreeThreadBuffer(); }

}  // namespace win32

}  // namespace platform
