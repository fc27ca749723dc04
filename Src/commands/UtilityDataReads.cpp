// The service object's port reads.
#include <algorithm>
#include <cstring>
#include <vector>

#include "commands/PortLayer.h"
#include "commands/UtilityData.h"
#include "runtime/CmnException.h"
#include "runtime/CommonFunctions.h"

bool TUtilityData::ReadData(uint8_t* buf, int32_t want, int32_t& got) {
  return DoCmds_ReadData(buf, want, got);
}

bool TUtilityData::ClearReadBuffer(int32_t& count) {
  std::vector<uint8_t> scratch(512);
  int32_t dropped = 0;
  if (DoCmds_ReadData(scratch.data(), static_cast<int32_t>(scratch.size()), dropped)) {
    count = dropped;
  }
  return false;
}

void TUtilityData::ReadWithRetry(uint8_t* buf, int32_t want, int32_t& got, int32_t maxRetries,
                                 int32_t sleepMs) {
  got = 0;
  // A negative want would turn into a huge size, so it counts as zero.
  std::vector<uint8_t> scratch(static_cast<size_t>(std::max(want, 0)));
  int32_t offset = 0, remaining = want, total = 0, retries = 0;
  Guarded(u"ERRNO:20200729_160501,Msg:", [&] {
    // For maxRetries of zero or more, at most maxRetries + 1 reads are made: with 2, the third
    // short read makes retries 3 and ends the loop. With want 10 and a first read of 4, the next
    // asks for 6 at offset 4.
    do {
      int32_t n = 0;
      ReadData(scratch.data() + offset, remaining, n);
      // A negative count would move the next read in front of the buffer.
      n = std::max(n, 0);
      offset += n;
      remaining -= n;
      total += n;
      if (remaining > 0) {
        ++retries;
        SleepMs(sleepMs);
      }
    } while (remaining > 0 && retries <= maxRetries);
  });
  // Bounded by want, the room in buf, even if a read reports more than was asked.
  const int32_t copied = std::min(total, want);
  if (copied > 0) std::memcpy(buf, scratch.data(), static_cast<size_t>(copied));
  got = total;
}
