/*
 * Turns command text into bytes in two passes, counting first and then filling a buffer of exactly
 * that size, and writes the result to the port.
 */
#include "commands/CommandSending.h"

#include "commands/ConversionCalls.h"
#include "commands/PortLayer.h"

std::vector<uint8_t> CommandBytesOfHex(const Text& hex) {
  const int32_t count = HexTextByteCount(hex);
  std::vector<uint8_t> bytes(static_cast<size_t>(count));
  CallHexadecimalStrToBytes(hex, count, bytes.data(), 0, count);
  return bytes;
}

bool WriteHexCommand(const Text& hex) {
  const std::vector<uint8_t> bytes = CommandBytesOfHex(hex);
  return DoCmds_WriteData(bytes.data(), static_cast<int32_t>(bytes.size()));
}
