/*
 * Plays the printer and the event receiver behind the library's callbacks. A write that is
 * recognised leaves a reply in g_pending, and later reads drain it; events are appended as lines
 * to g_events, which the waiting host thread polls through copies. One lock guards both buffers,
 * because callbacks and the host's checks can run on different threads. Hosts set the fault, pause
 * and event globals to make a callback raise, wait or never return.
 */
#include "HostPrinter.h"

#include "HostChecks.h"

volatile PrinterFault g_writeFault = kFaultNone;
volatile PrinterFault g_readFault = kFaultNone;
const char* volatile g_raiseOnEvent = NULL;
const char* volatile g_stayOnEvent = NULL;
volatile long g_inStayingEvent = 0;
volatile DWORD g_readPauseMs = 0;
volatile long g_writes = 0;

/* A Delphi exception's code, as such a host's callback raises it. */
#define kDelphiException 0x0EEDFADEUL

static SRWLOCK g_lock; /* zero: unlocked */
static int g_open = 0;
static uint8_t g_pending[16];
static int32_t g_pendingCount = 0;
static char g_events[16384];
static size_t g_eventsLength = 0;
/* An address in the unmapped lowest page, so a store through it faults. Being volatile, the
   pointer is reloaded and the compiler cannot assume its target. */
static int* volatile g_nowhere = (int*)16;

static int Holds(const uint8_t* data, int32_t length, const char* text) {
  int32_t i;
  for (i = 0; i < length; ++i) {
    /* The bound on i + j keeps the match inside data, which needs no terminating zero. */
    int32_t j = 0;
    while (text[j] != 0 && i + j < length && data[i + j] == (uint8_t)text[j]) ++j;
    if (text[j] == 0) return 1;
  }
  return 0;
}

/* The caller holds g_lock. A new reply replaces unread bytes of the last one, and count must not
   exceed the 16 bytes of g_pending. */
static void Reply(const uint8_t* bytes, int32_t count) {
  int32_t i;
  for (i = 0; i < count; ++i) g_pending[i] = bytes[i];
  g_pendingCount = count;
}

void (*volatile g_failingLibraryCall)(void) = NULL;

static void Fail(PrinterFault fault) {
  switch (fault) {
    case kFaultRaise:
      RaiseException(kDelphiException, EXCEPTION_NONCONTINUABLE, 0, NULL);
      break;
    case kFaultAccessViolation:
      *g_nowhere = 1;
      break;
    case kFaultNestedFailure:
      if (g_failingLibraryCall != NULL) g_failingLibraryCall();
      break;
    default:
      break;
  }
}

TolvaneBool TOLVANE_STDCALL PrinterIsPortOpen(void) { return (TolvaneBool)g_open; }

TolvaneBool TOLVANE_STDCALL PrinterOpenPort(int32_t* State) {
  g_open = 1;
  *State = 1;
  return 1;
}

TolvaneBool TOLVANE_STDCALL PrinterClosePort(int32_t* State) {
  g_open = 0;
  *State = 1;
  return 1;
}

TolvaneBool TOLVANE_STDCALL PrinterWrite(const uint8_t* Data, int32_t Len) {
  static const uint8_t packageSize[4] = {0x00, 0x04, 0x00, 0x00};
  static const uint8_t accepted[8] = {0x1B, 0x1C, 0x26, 0, 0, 0, 0, 0x00};
  static const uint8_t value[1] = {7};
  ++g_writes;
  /* This must come before the lock is taken: an exception leaving from below would skip the
     release, and the next callback would block forever. */
  Fail(g_writeFault);
  AcquireSRWLockExclusive(&g_lock);
  /* Only the first 40 bytes are searched, so a long package is not scanned whole. A write that
     matches no case leaves the pending bytes as they were. */
  if (Holds(Data, Len < 40 ? Len : 40, "\"pack_length\"")) {
    Reply(packageSize, 4);
  } else if (Holds(Data, Len < 40 ? Len : 40, "\"font_download\"")) {
    Reply(accepted, 8);
  } else if (Len == 19) {
    Reply(value, 1);
  }
  ReleaseSRWLockExclusive(&g_lock);
  return 1;
}

TolvaneBool TOLVANE_STDCALL PrinterRead(uint8_t* Buf, int32_t ExpectLen, int32_t* ActualLen) {
  int32_t i, n;
  Fail(g_readFault);
  /* The pause is taken outside the lock, so writes and events on other threads go on meanwhile. */
  if (g_readPauseMs != 0) Sleep(g_readPauseMs);
  AcquireSRWLockExclusive(&g_lock);
  n = ExpectLen < g_pendingCount ? ExpectLen : g_pendingCount;
  for (i = 0; i < n; ++i) Buf[i] = g_pending[i];
  /* The unread rest moves to the front: with 8 bytes pending and 3 expected, bytes 3 to 7 become 0
     to 4 and 5 stay pending. With nothing pending the read still answers 1, with a length of 0. */
  for (i = n; i < g_pendingCount; ++i) g_pending[i - n] = g_pending[i];
  g_pendingCount -= n;
  ReleaseSRWLockExclusive(&g_lock);
  *ActualLen = n;
  return 1;
}

static int SameBytes(const uint8_t* bytes, int32_t count, const char* text) {
  int32_t i;
  for (i = 0; i < count; ++i) {
    if (text[i] == 0 || (uint8_t)text[i] != bytes[i]) return 0;
  }
  /* The text must end exactly where the bytes do, so a longer text that merely begins with them
     does not match. */
  return text[count] == 0;
}

TolvaneBool TOLVANE_STDCALL HostEvent(uint8_t* Text0, int32_t* Text0LenPtr, int32_t Text0Len,
                                      uint8_t* Field, int32_t* OnePtr, int32_t One, int32_t CodeA,
                                      int32_t* CodeBPtr, int32_t* KindPtr, int32_t* ZeroPtr1,
                                      int32_t* ZeroPtr2, uint8_t* Text1, int32_t* Text1LenPtr,
                                      int32_t Text1Len, uint8_t* Text2, int32_t* Text2LenPtr,
                                      int32_t Text2Len, uint8_t* Text3, int32_t* Text3LenPtr,
                                      int32_t Text3Len, uint8_t* Text4, int32_t* Text4LenPtr,
                                      int32_t Text4Len, uint8_t* Text5, int32_t* Text5LenPtr,
                                      int32_t Text5Len, uint8_t* Text6, int32_t* Text6LenPtr,
                                      int32_t Text6Len) {
  int32_t i;
  const char* raiseOn = g_raiseOnEvent;
  const char* stayOn = g_stayOnEvent;
  (void)Text0, (void)Text0LenPtr, (void)Text0Len, (void)Field, (void)OnePtr, (void)One;
  (void)CodeA, (void)CodeBPtr, (void)KindPtr, (void)ZeroPtr1, (void)ZeroPtr2, (void)Text1LenPtr;
  (void)Text2, (void)Text2LenPtr, (void)Text2Len, (void)Text3, (void)Text3LenPtr, (void)Text3Len;
  (void)Text4, (void)Text4LenPtr, (void)Text4Len, (void)Text5, (void)Text5LenPtr, (void)Text5Len;
  (void)Text6, (void)Text6LenPtr, (void)Text6Len;
  AcquireSRWLockExclusive(&g_lock);
  /* The 2 spare places are for the newline and the final zero. Once the buffer is full, further
     text is dropped until ForgetEvents empties it. */
  for (i = 0; i < Text1Len && g_eventsLength + 2 < sizeof g_events; ++i) {
    g_events[g_eventsLength++] = (char)Text1[i];
  }
  if (Text1Len > 0 && g_eventsLength + 1 < sizeof g_events) g_events[g_eventsLength++] = '\n';
  g_events[g_eventsLength] = 0;
  ReleaseSRWLockExclusive(&g_lock);
  /* The event is already recorded and the lock released, so a host can still see the event that
     raised or stayed, and CopyEvents does not block. */
  if (raiseOn != NULL && SameBytes(Text1, Text1Len, raiseOn)) Fail(kFaultRaise);
  if (stayOn != NULL && SameBytes(Text1, Text1Len, stayOn)) {
    g_inStayingEvent = 1;
    /* The callback never returns; its thread lasts until the process ends it. */
    for (;;) Sleep(INFINITE);
  }
  return 1;
}

void CopyEvents(char* out, size_t size) {
  size_t i;
  AcquireSRWLockExclusive(&g_lock);
  /* Needs a size of at least 1, as the final zero is written in any case; longer contents are cut. */
  for (i = 0; i + 1 < size && i < g_eventsLength; ++i) out[i] = g_events[i];
  out[i] = 0;
  ReleaseSRWLockExclusive(&g_lock);
}

void ForgetEvents(void) {
  AcquireSRWLockExclusive(&g_lock);
  g_eventsLength = 0;
  g_events[0] = 0;
  ReleaseSRWLockExclusive(&g_lock);
}

int WaitForEvent(const char* text, DWORD timeoutMs) {
  /* Static, so only one thread at a time may wait. */
  static char events[16384];
  char line[64];
  size_t i = 0;
  const DWORD start = GetTickCount();
  /* Room is kept for two newlines and the zero, so text may have at most 61 characters. */
  while (text[i] != 0 && i + 3 < sizeof line) {
    line[i + 1] = text[i];
    ++i;
  }
  line[0] = '\n';
  line[i + 1] = '\n';
  line[i + 2] = 0;
  for (;;) {
    /* The newline put in front lets the first event match too. Matching whole lines keeps
       "proA.Max:6" from being found in "proA.Max:64". */
    events[0] = '\n';
    CopyEvents(events + 1, sizeof events - 1);
    if (Contains(events, line)) return 1;
    if (GetTickCount() - start > timeoutMs) return 0;
    Sleep(10);
  }
}

void TemporaryPath(const wchar_t* name, wchar_t* path, size_t size) {
  /* Needs size above 16, or the subtraction wraps. The 16 places held back take the dash, eight
     digits and the zero. */
  DWORD length = GetTempPathW((DWORD)size - 16, path), id = GetCurrentProcessId();
  size_t i;
  for (i = 0; name[i] != 0 && length + 12 < size; ++i) path[length++] = name[i];
  path[length++] = L'-';
  /* The digits come lowest first: process id 0x1A2B gives "B2A10000". The id keeps hosts that run
     at the same time from sharing a file. */
  for (i = 0; i < 8; ++i, id >>= 4) path[length++] = L"0123456789ABCDEF"[id & 15];
  path[length] = 0;
}

const TolvaneChar* WriteFontFile(const wchar_t* name, DWORD size) {
  /* The returned path points here, so it holds only until the next call. */
  static wchar_t path[300];
  static uint8_t bytes[4096];
  DWORD i, written = 0;
  HANDLE file;
  TemporaryPath(name, path, sizeof path / sizeof path[0]);
  for (i = 0; i < sizeof bytes; ++i) bytes[i] = (uint8_t)(i * 7 + 1);
  file = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) return NULL;
  while (size > 0) {
    /* A size of 10000 is written as 4096, 4096 and 1808 bytes, each part starting the pattern
       again. */
    const DWORD part = size < sizeof bytes ? size : (DWORD)sizeof bytes;
    WriteFile(file, bytes, part, &written, NULL);
    size -= part;
  }
  CloseHandle(file);
  return (const TolvaneChar*)path;
}
