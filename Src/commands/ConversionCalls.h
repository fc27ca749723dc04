// The command layer's way to the conversion exports: its own texts passed as
// the null-terminated UTF-16 buffers the exports take.  A failure of an
// export reaches the caller as the export raises it.
#pragma once

#include <cstdint>

#include "platform/Text.h"

// The number of bytes a hexadecimal text stands for (Cmn_GetHexadecimalStrNum).
int32_t HexTextByteCount(const Text& hex);

// Fills size bytes of destination from index on with the first count tokens
// of hex (Cmn_HexadecimalStrToBytes, arguments in the same order).
void CallHexadecimalStrToBytes(const Text& hex, int32_t count, uint8_t* destination, int32_t index,
                               int32_t size);

// The text of bytes[start ..] up to the first zero byte or the end of count,
// one character per byte (Cmn_BytesToStrByCharUntilZero).  The bytes read
// must lie in the caller's buffer.
Text BytesToTextUntilZero(const uint8_t* bytes, int32_t start, int32_t count);
