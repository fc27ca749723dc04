// How a failure leaves the library through one of its exports.
//
// On POSIX a failure leaves as the C++ exception it is.  On Windows many
// hosts cannot catch a C++ exception of GCC's run time: Delphi, .NET and
// MSVC programs see a DLL's failure only as a structured exception.  There
// a failure leaving an export still arrives as the C++ exception when a
// handler of the shared GCC run time above the call will catch it; for every
// other host it arrives as the structured exception below.
#pragma once

#include <cstdint>

#include "platform/Text.h"

namespace platform {

// The structured exception of a failure leaving an export (Windows): raised
// non-continuable, with two parameters, the address of the message as
// zero-terminated UTF-16 and its length in characters.  The message stays
// valid until the same thread calls into the library again.
constexpr uint32_t kExportFailureCode = 0xE0544C56u;

// Rethrows the exception being handled out of an export; message() gives
// its text, the structured exception's message on Windows.  Call it only
// inside a catch handler, at the outermost level of an export's body, when
// everything the body holds has been released, and hold nothing across the
// call, not even a temporary of its own expression: on Windows a host
// without a C++ handler continues in its own frames, and no destructor of a
// frame of the library between the handler and the host ever runs.
[[noreturn]] void RethrowFromExport(Text (*message)());

}  // namespace platform
