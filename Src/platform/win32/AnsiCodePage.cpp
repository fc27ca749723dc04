// The system's ANSI code page, as the system converts to and from it.
#include <algorithm>
#include <climits>

#include "platform/win32/Win32.h"

namespace platform {

// The first call measures, the second fills the buffer. Empty text returns early because the
// system treats a length of 0 as an error; a failed measurement gives an empty result.
AnsiText TextToAnsi(std::u16string_view text) {
  if (text.empty()) return {};
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  // The system counts in int, so text beyond INT_MAX units is cut off there.
  const int length = static_cast<int>(std::min<size_t>(text.size(), INT_MAX));
  const int size = WideCharToMultiByte(CP_ACP, 0, wide, length, nullptr, 0, nullptr, nullptr);
  AnsiText out(static_cast<size_t>(size), '\0');
  if (size > 0) WideCharToMultiByte(CP_ACP, 0, wide, length, out.data(), size, nullptr, nullptr);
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
