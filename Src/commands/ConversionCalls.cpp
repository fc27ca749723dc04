/*
 * Passes the command layer's texts to the exports by reinterpreting char16_t buffers as
 * TolvaneChar, which needs both to be 16 bits wide. Coming back, BytesToTextUntilZero provides
 * count + 1 zeroed characters, leaving room for the terminator when no zero byte is met.
 */
#include "commands/ConversionCalls.h"

#include <algorithm>
#include <vector>

#include "runtime/Tolvane.h"

int32_t HexTextByteCount(const Text& hex) {
  return Cmn_GetHexadecimalStrNum(reinterpret_cast<const TolvaneChar*>(hex.c_str()));
}

void CallHexadecimalStrToBytes(const Text& hex, int32_t count, uint8_t* destination, int32_t index,
                               int32_t size) {
  Cmn_HexadecimalStrToBytes(reinterpret_cast<const TolvaneChar*>(hex.c_str()), count, destination,
                            index, size);
}

Text BytesToTextUntilZero(const uint8_t* bytes, int32_t start, int32_t count) {
  std::vector<TolvaneChar> out(static_cast<size_t>(std::max(count, 0)) + 1, 0);
  Cmn_BytesToStrByCharUntilZero(bytes, start, count, out.data());
  return Text(reinterpret_cast<const char16_t*>(out.data()));
}
