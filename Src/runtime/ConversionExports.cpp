// The three conversion exports; each runs inside its guard.
#include <cstring>
#include <vector>

#include "platform/Exceptions.h"
#include "runtime/AnsiText.h"
#include "runtime/CmnException.h"
#include "runtime/ExportFrame.h"
#include "runtime/HexText.h"

TOLVANE_API int32_t TOLVANE_STDCALL Cmn_GetHexadecimalStrNum(const TolvaneChar* Hex) try {
  return Guarded(u"ERRNO:20200714_091301,Msg:", [&] { return HexTokenCount(WideCharToText(Hex)); });
} EXPORT_BOUNDARY

TOLVANE_API void TOLVANE_STDCALL Cmn_HexadecimalStrToBytes(const TolvaneChar* Hex, int32_t Count,
                                                           uint8_t* Buf, int32_t Offset,
                                                           int32_t Size) try {
  Guarded(u"ERRNO:20200714_100501,Msg:", [&] {
    const Text text = WideCharToText(Hex);
    // Either would place the bytes outside the host's buffer.
    if (Size < 0 || Offset < 0) throw platform::ERangeError(u"Range check error");
    if (Size == 0) return;
    if (Buf == nullptr) throw platform::ERangeError(u"Range check error: nil buffer");
    std::vector<uint8_t> work(static_cast<size_t>(Size), 0);
    HexTextToBytes(text, Count, work, 0);
    std::memcpy(Buf + Offset, work.data(), work.size());
  });
} EXPORT_BOUNDARY

TOLVANE_API void TOLVANE_STDCALL Cmn_BytesToStrByCharUntilZero(const uint8_t* Buf, int32_t Start,
                                                               int32_t Count, TolvaneChar* Out) try {
  Guarded(u"ERRNO:20200714_105601,Msg:", [&] {
    // The bytes before the host's buffer are not its own.
    if (Start < 0) throw platform::ERangeError(u"Range check error");
    Text s;
    for (int64_t i = Start; Buf != nullptr && i < static_cast<int64_t>(Start) + Count; ++i) {
      const uint8_t b = Buf[i];
      if (b == 0) break;
      s += AnsiByteToText(b);
    }
    CopyToWideBuffer(s, Out);
  });
} EXPORT_BOUNDARY
