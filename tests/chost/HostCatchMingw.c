/*
** HostCall for a C host built by mingw-w64's GCC, which has no __try: a
** registration of the host's own in the thread's chain, whose handler lets
** the system unwind the frames inside it and resumes HostCall.
*/
#include "HostCatch.h"

typedef struct {
  EXCEPTION_REGISTRATION_RECORD registration; /* first: the chain points here */
  void* resume[5];
  HostFailure* failure;
} Frame;

static EXCEPTION_REGISTRATION_RECORD* ChainHead(void) {
  EXCEPTION_REGISTRATION_RECORD* head;
  __asm__ volatile("movl %%fs:0, %0" : "=r"(head));
  return head;
}

static void SetChainHead(EXCEPTION_REGISTRATION_RECORD* head) {
  __asm__ volatile("movl %0, %%fs:0" : : "r"(head) : "memory");
}

static EXCEPTION_DISPOSITION __cdecl Handler(EXCEPTION_RECORD* record, void* establisher,
                                             CONTEXT* context, void* dispatcher) {
  Frame* frame = (Frame*)establisher;
  (void)context;
  (void)dispatcher;
  if ((record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) != 0) {
    return ExceptionContinueSearch;
  }
  HostKeepFailure(record, frame->failure);
  /* The continuation of the unwinding is its own return point. */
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
  __builtin_longjmp(frame->resume, 1);
}

int HostCall(void (*call)(void* context), void* context, HostFailure* failure) {
  Frame frame;
  /* Resumed by __builtin_longjmp, it must restore its caller's registers. */
  __asm__ volatile("" : : : "ebx", "esi", "edi", "memory");
  frame.registration.Handler = (PEXCEPTION_ROUTINE)(void*)Handler;
  frame.failure = failure;
  if (__builtin_setjmp(frame.resume) == 0) {
    frame.registration.Next = ChainHead();
    SetChainHead(&frame.registration);
    call(context);
    SetChainHead(frame.registration.Next);
    return 0;
  }
  SetChainHead(frame.registration.Next);
  return 1;
}
