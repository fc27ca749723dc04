// How texts, buffers and failures cross the export boundary.
#pragma once

#include "platform/ForcedUnwind.h"
#include "platform/Text.h"
#include "runtime/Tolvane.h"

// Reads a text argument; nil gives the empty text.
Text WideCharToText(const TolvaneChar* text);

// Copies text and its terminating zero into the caller's buffer.  The caller
// provides the room; a nil buffer is not written.
void CopyToWideBuffer(const Text& text, TolvaneChar* buffer);

// Writes a Boolean output argument; a nil pointer is not written.
inline void WriteBool(TolvaneBool* target, bool value) {
  if (target != nullptr) *target = value ? 1 : 0;
}

// Writes an integer output argument; a nil pointer is not written.
inline void WriteInt32(int32_t* target, int32_t value) {
  if (target != nullptr) *target = value;
}

// Leaves an export with the failure being handled (call only inside a catch
// handler): as the C++ exception it is, or on Windows, for a host that cannot
// catch it, as the library's structured exception (Tolvane.h).
[[noreturn]] void LeaveExport();

// The handler of every export's body, which is a function-try-block:
//   TOLVANE_API void TOLVANE_STDCALL Cmds_X(...) try { ... } EXPORT_BOUNDARY
// so that whatever the body held is released before the failure leaves.
#define EXPORT_BOUNDARY              \
  catch (...) {                      \
    platform::LetForcedUnwindPass(); \
    LeaveExport();                   \
  }
