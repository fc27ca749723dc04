// The printer's answer to the network-settings query, as the host hands it
// back to Cmds_GetCommandResult_Ethernet_Get.  Input: the reply text
// (UTF-16, see HostText).
#include <algorithm>
#include <array>
#include <vector>

#include "platform/Exceptions.h"
#include "support/FuzzLibrary.h"

namespace {

// The longest texts the export writes: "255.255.255.255" and
// "FF.FF.FF.FF.FF.FF", each with its zero.  The buffers are exactly that
// large, so that a longer text is the sanitizer's to see.
constexpr size_t kAddressRoom = 16;
constexpr size_t kMacRoom = 18;
constexpr uint8_t kFlagUntouched = 0xEE;

bool Untouched(const std::vector<TolvaneChar>& buffer) {
  return std::all_of(buffer.begin(), buffer.end(), [](TolvaneChar c) { return c == u'#'; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string reply = fuzz::HostText(data, size);
  std::array<std::vector<TolvaneChar>, 5> out = {
      std::vector<TolvaneChar>(kAddressRoom, u'#'), std::vector<TolvaneChar>(kAddressRoom, u'#'),
      std::vector<TolvaneChar>(kAddressRoom, u'#'), std::vector<TolvaneChar>(kAddressRoom, u'#'),
      std::vector<TolvaneChar>(kMacRoom, u'#')};
  uint8_t flag = kFlagUntouched;
  bool decoded = false;
  try {
    decoded = Cmds_GetCommandResult_Ethernet_Get(fuzz::Arg(reply), out[0].data(), out[1].data(),
                                                 out[2].data(), out[3].data(), out[4].data(), &flag) != 0;
  } catch (const platform::EConvertError&) {
    // A token that is not hexadecimal: nothing may have been written.
  }
  if (!decoded) {
    if (flag != kFlagUntouched || !std::all_of(out.begin(), out.end(), Untouched)) {
      fuzz::Broken("a reply that was refused wrote its outputs");
    }
    return 0;
  }
  if (flag > 1) fuzz::Broken("the mode flag is neither 0 nor 1");
  return 0;
}
