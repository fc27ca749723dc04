// Hexadecimal text of bytes: two upper-case digits per byte, one blank
// between bytes, none at either end ("1B 1B 00").  Reading accepts either
// case.
#pragma once

#include <cstdint>
#include <span>

#include "platform/Text.h"

// Number of token steps: the trimmed text is read two characters at a time,
// skipping the character after each pair; at least one step is made.  So
// "1B 1B 00" gives 3, the empty text 1 and "1B1B00" 2.
int32_t HexTokenCount(const Text& text);

// Stores the tokens, from the first on, at bytes[start], bytes[start + 1] ...
// up to count tokens (the first is converted whatever count is) or the end of
// the text.  Only two-character tokens that land inside bytes store a byte.
// A two-character token that is not hexadecimal raises EConvertError; the
// bytes stored before it stay stored.
void HexTextToBytes(const Text& text, int32_t count, std::span<uint8_t> bytes, int32_t start);

// The hexadecimal text of the bytes; no bytes give the empty text.
Text BytesToHexText(std::span<const uint8_t> bytes);
