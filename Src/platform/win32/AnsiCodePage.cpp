// The system's ANSI code page, as the system converts to and from it.
#include <algorithm>
#include <climits>

#include "platform/win32/Win32.h"

namespace platform {

namespace {

// A character the code page lacks becomes "?", never a look-alike of the
// system's best fit ("8" for an infinity sign, "A" for a full-width A),
// which a printer or a log reader would take for the real thing.  Code
// pages that refuse the flag (UTF-8 among them, as the ANSI code page may
// be) have every character, or no best fit, and convert without it.
int ToAnsi(const wchar_t* wide, int length, char* out, int size) {
  const int converted = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, length, out, size, nullptr, nullptr);
  if (converted == 0 && GetLastError() == ERROR_INVALID_FLAGS) {
    return WideCharToMultiByte(CP_ACP, 0, wide, length, out, size, nullptr, nullptr);
  }
  return converted;
}

}  // namespace

AnsiText TextToAnsi(std::u16string_view text) {
  if (text.empty()) return {};
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int length = static_cast<int>(std::min<size_t>(text.size(), INT_MAX));
  const int size = ToAnsi(wide, length, nullptr, 0);
  AnsiText out(static_cast<size_t>(size), '\0');
  if (size > 0) ToAnsi(wide, length, out.data(), size);
  return out;
}

// Measures and fills like TextToAnsi, with the same limit on the length.
Text AnsiToText(std::string_view bytes) {
  if (bytes.empty()) return {};
  const int length = static_cast<int>(std::min<size_t>(bytes.size(), INT_MAX));
  const int size = MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, nullptr, 0);
  std::wstring out(static_cast<size_t>(size), L'\0');
  if (size > 0) MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, out.data(), size);
  return win32::FromWide(out.data(), out.size());
}

}  // namespace platform
