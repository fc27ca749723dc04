/*
 * Owns the global TObjCmnFunc and implements its conversions. The hexadecimal methods are layered:
 * TextToHexText converts to ANSI and calls AnsiToHexText, which widens the result of
 * AnsiToHexAnsi.
 */
#include "runtime/CmnFunc.h"

#include "platform/Files.h"
#include "runtime/AnsiText.h"
#include "runtime/HexText.h"

GlobalSingleton<TObjCmnFunc> G_ObjCmnFunc("TObjCmnFunc");

void CreateObjCmnFunc() { G_ObjCmnFunc.Create(); }
void FreeObjCmnFunc() { G_ObjCmnFunc.Free(); }

namespace {

// Only a view: ansi must outlive the span and stay unchanged meanwhile.
std::span<const uint8_t> BytesOf(const AnsiText& ansi) {
  return {reinterpret_cast<const uint8_t*>(ansi.data()), ansi.size()};
}

}  // namespace

Text TObjCmnFunc::BytesToHexText(std::span<const uint8_t> bytes) const {
  // The leading :: selects the free function; without it the method would call itself.
  return ::BytesToHexText(bytes);
}

AnsiText TObjCmnFunc::AnsiToHexAnsi(const AnsiText& ansi) const {
  return UnicodeToAnsi(::BytesToHexText(BytesOf(ansi)));
}

Text TObjCmnFunc::AnsiToHexText(const AnsiText& ansi) const {
  return AnsiToUnicode(AnsiToHexAnsi(ansi));
}

Text TObjCmnFunc::TextToHexText(const Text& text) const {
  return AnsiToHexText(UnicodeToAnsi(text));
}

// Writes four bytes, so the caller must have room up to index + 3; 258 is stored as 2, 1, 0, 0.
void TObjCmnFunc::PutInt32LE(int32_t value, uint8_t* bytes, int32_t index) const {
  const uint32_t bits = static_cast<uint32_t>(value);
  for (int k = 0; k < 4; ++k) bytes[index + k] = static_cast<uint8_t>(bits >> (8 * k));
}

int32_t TObjCmnFunc::GetInt32LE(const uint8_t* bytes, int32_t index) const {
  uint32_t bits = 0;
  // Starts at the highest byte, so 2, 1, 0, 0 builds up to 258 again.
  for (int k = 3; k >= 0; --k) bits = (bits << 8) | bytes[index + k];
  return static_cast<int32_t>(bits);
}

Text TObjCmnFunc::GetLocalAppDataPath() const {
  return platform::GetEnvironmentVariable(u"LOCALAPPDATA");
}

bool ObjCmnFuncCreated() { return G_ObjCmnFunc.Created(); }
