// What every file of the Win32 side shares: the system's headers, texts as
// the system's wide strings, and the system's error texts.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// The platform layer has functions of these names; the system's macros
// would rename them.
#undef GetEnvironmentVariable
#undef RegisterClass

#include <optional>

#include "platform/Text.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;  // this module, as the linker places it

namespace platform::win32 {

// The module this code is part of: the library, or a program that links the
// core.  Window classes are registered under it.
inline HINSTANCE ThisModule() { return reinterpret_cast<HINSTANCE>(&__ImageBase); }

// The library's text as the system's zero-terminated wide text: both are
// UTF-16 in 16-bit units.
inline const wchar_t* Wide(const Text& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

inline Text FromWide(const wchar_t* text, size_t length) {
  return Text(reinterpret_cast<const char16_t*>(text), length);
}

// The system's text for an error code, without its closing line break, or
// where the system has none, that of module's own message table (WinHTTP's
// codes have texts only there, and under Wine nowhere); nothing when neither
// has one.
std::optional<Text> FindSystemErrorText(DWORD code, HMODULE module = nullptr);

// The system's text for an error code as FindSystemErrorText finds it; the
// code in decimal when the system has none.
Text SystemErrorText(DWORD code);

}  // namespace platform::win32
