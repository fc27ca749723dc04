// The printer's answers to the two queries that read a reply through the
// host's read callback: the timed version query (up to 9 bytes, read once)
// and the numeric getkey value of Cmds_PrtExecuteCmd_GetVal (one byte, read
// with retries).  Input: the retry count of the getkey read (one byte, 0 to
// 15), then the read steps of FuzzPort for both queries.
#include <algorithm>
#include <vector>

#include "commands/UtilityData.h"
#include "support/FuzzLibrary.h"

namespace {

// "255" and its zero: the room a host provides for the value.
constexpr size_t kValueRoom = 4;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartReadyLibrary(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int32_t maxRetries = data[0] & 0x0F;
  fuzz::FuzzPort::Begin(data + 1, size - 1);

  G_UtilityData.Get()->RunDebugVersionQuery();

  TolvaneBool done = 9;
  std::vector<TolvaneChar> value(kValueRoom, u'#');
  int32_t length = -1;
  const std::u16string key = u"KN__bt_small_app";
  const bool read = Cmds_PrtExecuteCmd_GetVal(&done, 1, 1, fuzz::Arg(key), 0, 0, 0, maxRetries, 0,
                                              value.data(), &length) != 0;
  if (done != (read ? 1 : 0)) fuzz::Broken("Done differs from the result");
  const auto end = std::find(value.begin(), value.end(), 0);
  if (end == value.end()) fuzz::Broken("the value has no terminating zero");
  const std::u16string text(value.begin(), end);
  if (length != static_cast<int32_t>(text.size())) fuzz::Broken("the length differs from the value's");
  if (read != !text.empty() || !std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; })) {
    fuzz::Broken("the value is not the decimal text of the byte read");
  }
  return 0;
}
