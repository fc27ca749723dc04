// A frame of the library's own around every call into the host.
//
// GCC's code has no structured-exception frames, so a structured exception
// raised by a host callback would pass every frame of the library without
// their clean-up.  CallForeign links a registration of its own into the
// thread's chain of handlers for the duration of the call.  Its handler
// takes any exception that reaches it: it lets the system unwind the
// callee's frames (the host's own clean-up runs), then resumes CallForeign,
// which unlinks the registration and throws the failure as a C++ exception.
// A C++ exception of GCC's run time travels by its own unwinder and passes
// the frame; the registration is unlinked on its way.
#include <malloc.h>

#include <cstdio>

#include "platform/Exceptions.h"
#include "platform/ExportBoundary.h"
#include "platform/ForeignCall.h"
#include "platform/win32/Win32.h"

namespace platform {

namespace {

struct Frame {
  EXCEPTION_REGISTRATION_RECORD registration;  // first: the chain points here
  void* resume[5];                             // for __builtin_setjmp
  DWORD code;
  const wchar_t* text;  // the message of the library's own failure
  size_t length;
};

// The head of the thread's chain of registrations, at offset 0 of the
// thread's information block.
EXCEPTION_REGISTRATION_RECORD* ChainHead() {
  EXCEPTION_REGISTRATION_RECORD* head;
  __asm__ volatile("movl %%fs:0, %0" : "=r"(head));
  return head;
}

void SetChainHead(EXCEPTION_REGISTRATION_RECORD* head) {
  __asm__ volatile("movl %0, %%fs:0" : : "r"(head) : "memory");
}

// Unwinds the frames between a raise and establisher: the system calls
// their handlers and unlinks them, so that establisher's registration is
// the chain's head again.  The continuation it is given is the return point
// itself, as the system's own unwinding code gives it.
__attribute__((noinline)) void UnwindTo(void* establisher, EXCEPTION_RECORD* record) {
  __asm__ volatile(
      "pushl $0\n\t"
      "pushl %1\n\t"
      "pushl $1f\n\t"
      "pushl %0\n\t"
      "call _RtlUnwind@16\n"
      "1:"
      :
      : "r"(establisher), "r"(record)
      : "eax", "ecx", "edx", "memory", "cc");
}

extern "C" EXCEPTION_DISPOSITION __cdecl TakeForeignException(EXCEPTION_RECORD* record,
                                                              void* establisher, CONTEXT*,
                                                              void*) {
  if ((record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) != 0) {
    return ExceptionContinueSearch;
  }
  auto* frame = static_cast<Frame*>(establisher);
  frame->code = record->ExceptionCode;
  if (record->ExceptionCode == kExportFailureCode && record->NumberParameters >= 2) {
    // A failure of one of the library's exports that the host called from
    // its callback: the failure's own text, valid until this thread calls
    // into the library again.
    frame->text = reinterpret_cast<const wchar_t*>(record->ExceptionInformation[0]);
    frame->length = static_cast<size_t>(record->ExceptionInformation[1]);
  }
  UnwindTo(establisher, record);
  __builtin_longjmp(frame->resume, 1);
}

Text FailureMessage(const Frame& frame) {
  if (frame.text != nullptr) return win32::FromWide(frame.text, frame.length);
  char code[9];
  std::snprintf(code, sizeof code, "%08lX", static_cast<unsigned long>(frame.code));
  return u"External exception " + AsciiToText(code);
}

}  // namespace

void CallForeign(void (*call)(void* context), void* context) {
  // Resumed by __builtin_longjmp, this function finds in the registers that
  // its callers keep what the callee's frames left there: it saves them on
  // entry (so the C++ unwinder restores them for its callers when it
  // throws) only when it is said to change them.
  __asm__ volatile("" : : : "ebx", "esi", "edi", "memory");
  Frame frame{};
  frame.registration.Handler = reinterpret_cast<PEXCEPTION_ROUTINE>(&TakeForeignException);
  if (__builtin_setjmp(frame.resume) == 0) {
    frame.registration.Next = ChainHead();
    SetChainHead(&frame.registration);
    try {
      call(context);
    } catch (...) {
      SetChainHead(frame.registration.Next);
      throw;
    }
    SetChainHead(frame.registration.Next);
    return;
  }
  SetChainHead(frame.registration.Next);
  // The guard page that caught an overflow of the stack is used up; without
  // it the next overflow would end the process without an exception.
  if (frame.code == EXCEPTION_STACK_OVERFLOW) _resetstkoflw();
  throw Exception(FailureMessage(frame));
}

}  // namespace platform
