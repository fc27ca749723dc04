/*
** Calling the library the way a host that is not a C++ program of GCC's run
** time does: inside a structured-exception frame of the host's own, which
** takes whatever the call raises.
*/
#ifndef HOST_CATCH_H
#define HOST_CATCH_H

#include "HostWin32.h"

typedef struct {
  DWORD code;
  DWORD flags;
  DWORD parameterCount;
  ULONG_PTR parameters[2];
} HostFailure;

/* Runs call(context); answers 1 when it raised, with what it raised in
** *failure, else 0. */
int HostCall(void (*call)(void* context), void* context, HostFailure* failure);

/* Keeps what a raised exception carries, for HostCall's handler. */
void HostKeepFailure(const EXCEPTION_RECORD* record, HostFailure* failure);

#endif /* HOST_CATCH_H */
