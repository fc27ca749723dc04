// How command bytes reach the port: every sender turns the command's
// hexadecimal text into bytes through the conversion exports and writes
// them through the internal port layer.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Text.h"

// The bytes of a command's hexadecimal text: as many as HexTextByteCount
// gives, filled by CallHexadecimalStrToBytes.
std::vector<uint8_t> CommandBytesOfHex(const Text& hex);

// Writes the bytes of a command's hexadecimal text with DoCmds_WriteData and
// returns its answer.
bool WriteHexCommand(const Text& hex);
