#include "platform/Guid.h"

#include <objbase.h>

#include "platform/Exceptions.h"
#include "platform/win32/Win32.h"

namespace platform {

// The system's GUIDs are version 4, from its random source.  They are written
// as the system writes them, without braces and hyphens: the first three
// fields as numbers, then the eight bytes in order.
Text NewGuidText() {
  GUID guid{};
  if (CoCreateGuid(&guid) != S_OK) throw Exception(u"Cannot create a GUID: no random source");
  static const char16_t kDigits[] = u"0123456789ABCDEF";
  Text out;
  const auto put = [&out](uint64_t value, int digits) {
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out.push_back(kDigits[(value >> shift) & 0x0F]);
  };
  put(guid.Data1, 8);
  put(guid.Data2, 4);
  put(guid.Data3, 4);
  for (unsigned char b : guid.Data4) put(b, 2);
  return out;
}

}  // namespace platform
