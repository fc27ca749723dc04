// The printer's answer to the network-settings query 12 43 45 52.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/Text.h"

// The reply as the host shows it.
struct EthernetSettings {
  std::array<Text, 4> addresses;  // dotted decimal, "1.2.3.4"
  Text hardwareAddress;           // upper-case pairs joined by ".", "0F.0E.0D.0C.0B.0A"
  bool modeFlag = false;          // the mode byte is 2
};

// The reply's layout needs this many bytes; more are ignored.
constexpr size_t kEthernetReplyMinBytes = 23;

// Decodes the first kEthernetReplyMinBytes bytes: the addresses at 0, 4, 8
// and 12, each written from its last byte to its first; the hardware address
// at 16 to 21, also last byte first; the mode byte at 22.  Precondition:
// reply holds at least kEthernetReplyMinBytes bytes.
EthernetSettings DecodeEthernetReply(std::span<const uint8_t> reply);
