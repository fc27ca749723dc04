#include "commands/EthernetReply.h"

#include <vector>

#include "runtime/ExportFrame.h"
#include "runtime/HexText.h"

namespace {

// The bytes [first, first + count) from the last to the first, each written
// by digits, joined by ".".
template <class Digits>
Text Reversed(std::span<const uint8_t> reply, size_t first, size_t count, Digits digits) {
  Text text;
  for (size_t i = first + count; i-- > first;) {
    if (!text.empty()) text += u'.';
    text += digits(reply[i]);
  }
  return text;
}

Text Decimal(uint8_t b) { return platform::IntToText(b); }
Text HexPair(uint8_t b) { return BytesToHexText(std::span<const uint8_t>(&b, 1)); }

}  // namespace

EthernetSettings DecodeEthernetReply(std::span<const uint8_t> reply) {
  EthernetSettings settings;
  for (size_t a = 0; a < settings.addresses.size(); ++a) {
    settings.addresses[a] = Reversed(reply, 4 * a, 4, Decimal);
  }
  settings.hardwareAddress = Reversed(reply, 16, 6, HexPair);
  settings.modeFlag = reply[22] == 2;
  return settings;
}

TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_GetCommandResult_Ethernet_Get(
    const TolvaneChar* Reply, TolvaneChar* Address1Out, TolvaneChar* Address2Out,
    TolvaneChar* Address3Out, TolvaneChar* Address4Out, TolvaneChar* MacOut, uint8_t* FlagOut) try {
  if (Reply == nullptr) return 0;
  const Text hex = WideCharToText(Reply);
  const int32_t count = HexTokenCount(hex);
  std::vector<uint8_t> bytes(static_cast<size_t>(count), 0);
  HexTextToBytes(hex, count, bytes, 0);
  if (bytes.size() < kEthernetReplyMinBytes) return 0;

  const EthernetSettings settings = DecodeEthernetReply(bytes);
  if (FlagOut != nullptr) *FlagOut = settings.modeFlag ? 1 : 0;
  CopyToWideBuffer(settings.addresses[0], Address1Out);
  CopyToWideBuffer(settings.addresses[1], Address2Out);
  CopyToWideBuffer(settings.addresses[2], Address3Out);
  CopyToWideBuffer(settings.addresses[3], Address4Out);
  CopyToWideBuffer(settings.hardwareAddress, MacOut);
  return 1;
} EXPORT_BOUNDARY
