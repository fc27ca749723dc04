/*
 * Turns 16 random bytes into 32 upper-case hex digits, without braces or hyphens.
 */
#include "platform/Guid.h"

#include <sys/random.h>

#include <cstdint>

#include "platform/Exceptions.h"

namespace platform {

Text NewGuidText() {
  uint8_t bytes[16];
  size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0) throw Exception(u"Cannot create a GUID: no random source");
    got += static_cast<size_t>(n);
  }
  // Version 4, a random GUID: 0xB7 becomes 0x47.
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
  // The top two bits become 10, the standard variant: 0xFF becomes 0xBF.
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
  static const char16_t kDigits[] = u"0123456789ABCDEF";
  Text out;
  for (uint8_t b : bytes) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 0x0F]);
  }
  return out;
}

}  // namespace platform
