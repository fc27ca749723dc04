/* HostCall for a host built for the MSVC ABI: the compiler's own frame. */
#include "HostCatch.h"

static int Keep(EXCEPTION_POINTERS* pointers, HostFailure* failure) {
  HostKeepFailure(pointers->ExceptionRecord, failure);
  return EXCEPTION_EXECUTE_HANDLER;
}

int HostCall(void (*call)(void* context), void* context, HostFailure* failure) {
  __try {
    call(context);
    return 0;
  } __except (Keep((EXCEPTION_POINTERS*)_exception_info(), failure)) {
    return 1;
  }
}
