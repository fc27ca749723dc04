/*
** A printer behind the C test hosts' port callbacks, and the host's event
** callback.  The printer answers what a font download and a numeric getkey
** command ask: the package size (1024), an accepted answer to every packet,
** one byte (7) to a getkey command.  Its faults are switched on by name.
*/
#ifndef HOST_PRINTER_H
#define HOST_PRINTER_H

#include "HostWin32.h"
#include "Tolvane.h"

typedef enum {
  kFaultNone,
  kFaultRaise,           /* RaiseException, as a Delphi callback's exception arrives */
  kFaultAccessViolation, /* a write through an invalid address */
  kFaultNestedFailure,   /* g_failingLibraryCall, its failure let through */
} PrinterFault;

/* A call of the library's that fails, for kFaultNestedFailure. */
extern void (*volatile g_failingLibraryCall)(void);

extern volatile PrinterFault g_writeFault;
extern volatile PrinterFault g_readFault;
/* An event whose text 1 is this raises (after it was recorded). */
extern const char* volatile g_raiseOnEvent;
/* An event whose text 1 is this never returns: its callback sets
** g_inStayingEvent and stays (after the event was recorded). */
extern const char* volatile g_stayOnEvent;
extern volatile long g_inStayingEvent;
/* Milliseconds each read of the printer takes. */
extern volatile DWORD g_readPauseMs;
extern volatile long g_writes;

TolvaneBool TOLVANE_STDCALL PrinterIsPortOpen(void);
TolvaneBool TOLVANE_STDCALL PrinterOpenPort(int32_t* State);
TolvaneBool TOLVANE_STDCALL PrinterClosePort(int32_t* State);
TolvaneBool TOLVANE_STDCALL PrinterWrite(const uint8_t* Data, int32_t Len);
TolvaneBool TOLVANE_STDCALL PrinterRead(uint8_t* Buf, int32_t ExpectLen, int32_t* ActualLen);
TolvaneBool TOLVANE_STDCALL HostEvent(uint8_t* Text0, int32_t* Text0LenPtr, int32_t Text0Len,
                                      uint8_t* Field, int32_t* OnePtr, int32_t One, int32_t CodeA,
                                      int32_t* CodeBPtr, int32_t* KindPtr, int32_t* ZeroPtr1,
                                      int32_t* ZeroPtr2, uint8_t* Text1, int32_t* Text1LenPtr,
                                      int32_t Text1Len, uint8_t* Text2, int32_t* Text2LenPtr,
                                      int32_t Text2Len, uint8_t* Text3, int32_t* Text3LenPtr,
                                      int32_t Text3Len, uint8_t* Text4, int32_t* Text4LenPtr,
                                      int32_t Text4Len, uint8_t* Text5, int32_t* Text5LenPtr,
                                      int32_t Text5Len, uint8_t* Text6, int32_t* Text6LenPtr,
                                      int32_t Text6Len);

/* The events' texts 1 so far, each followed by a line break. */
void CopyEvents(char* out, size_t size);
void ForgetEvents(void);
/* Waits, at most about timeoutMs, for an event whose text 1 is text. */
int WaitForEvent(const char* text, DWORD timeoutMs);

/* The path of a file of the temporary folder, named name + this process's
** id, so that hosts that run at once never share it. */
void TemporaryPath(const wchar_t* name, wchar_t* path, size_t size);

/* Writes a font file of size bytes at TemporaryPath(name); its path. */
const TolvaneChar* WriteFontFile(const wchar_t* name, DWORD size);

#endif /* HOST_PRINTER_H */
