/*
 * Converts between Text and ANSI bytes through the platform layer; the helpers for lengths,
 * buffers and line breaks build on those conversions.
 */
#include "runtime/AnsiText.h"

#include <algorithm>
#include <cstring>

AnsiText UnicodeToAnsi(const Text& text) { return platform::TextToAnsi(text); }

Text AnsiToUnicode(const AnsiText& ansi) { return platform::AnsiToText(ansi); }

int32_t AnsiByteLength(const Text& text) { return static_cast<int32_t>(UnicodeToAnsi(text).size()); }

bool CopyAnsiToBuffer(const Text& text, std::span<uint8_t> buffer) {
  const AnsiText ansi = UnicodeToAnsi(text);
  if (ansi.size() > buffer.size()) return false;
  // Clearing first leaves zeros after a shorter text: 3 bytes in a buffer of 8 are followed by 5
  // zeros, while an exact fit has no terminator.
  std::fill(buffer.begin(), buffer.end(), 0);
  std::memcpy(buffer.data(), ansi.data(), ansi.size());
  return true;
}

void AnsiTextToBytes(const AnsiText& ansi, uint8_t* bytes) {
  std::memcpy(bytes, ansi.data(), ansi.size());
}

Text AnsiByteToText(uint8_t byte) {
  // The explicit length of 1 lets a zero byte through as data.
  return platform::AnsiToText(std::string_view(reinterpret_cast<const char*>(&byte), 1));
}

Text StripCrLf(const Text& text) {
  if (text.empty()) return Text();
  Text out;
  for (unsigned char b : UnicodeToAnsi(text)) {
    if (b != 13 && b != 10) out += AnsiByteToText(b);
  }
  return out;
}
