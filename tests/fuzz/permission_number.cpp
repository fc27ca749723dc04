// The permission exports as a host calls them, with the catalogue built:
// any printer base name, any permission number.  Input: the base name and
// the number (UTF-16, see HostText), split at the first zero unit.
#include <algorithm>
#include <vector>

#include "support/FuzzLibrary.h"

namespace {

// The room the host provides for a Tip: the longest has 81 characters.
constexpr size_t kTipRoom = 82;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartReadyLibrary(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string baseName = fuzz::HostText(data, size);
  const size_t numberAt = std::min(size, (baseName.size() + 1) * 2);
  const std::u16string number = fuzz::HostText(data + numberAt, size - numberAt);

  Cmds_SetPrinterBasName(fuzz::Arg(baseName));
  Cmds_DoAfterInitPara_SetPermission();
  const int32_t type = Cmds_GetPermission_Ethernet_GetType();
  if (type != 0 && type != 1) fuzz::Broken("an Ethernet get-type other than 0 and 1");

  std::vector<TolvaneChar> tip(kTipRoom, u'#');
  TolvaneBool found = 9;
  const int32_t value = Cmds_GetPermissionByNo(fuzz::Arg(number), &found, tip.data());
  if (found > 1) fuzz::Broken("Found is neither 0 nor 1");
  if (std::find(tip.begin(), tip.end(), 0) == tip.end()) fuzz::Broken("the Tip has no terminating zero");
  if (found == 0 && (value != 0 || tip[0] != 0)) fuzz::Broken("a number not found with a value or a Tip");
  return 0;
}
