// The printer name transforms as a host calls them, with the catalogue
// built, so a name that no alias matches reaches the catalogue's query.
// Input: the name (UTF-16, see HostText).
#include <algorithm>
#include <vector>

#include "support/FuzzLibrary.h"

namespace {

// Longer than every base name of the alias table and of the catalogue.
constexpr size_t kLongestBaseName = 32;

// Runs one transform with an output buffer of the room the host provides:
// the name itself or a base name, with the terminating zero.
void Transform(TolvaneBool(TOLVANE_STDCALL* transform)(const TolvaneChar*, TolvaneChar*),
               const std::u16string& name) {
  std::vector<TolvaneChar> out(std::max(name.size(), kLongestBaseName) + 1, u'#');
  const bool found = transform(fuzz::Arg(name), out.data()) != 0;
  const auto end = std::find(out.begin(), out.end(), 0);
  if (end == out.end()) fuzz::Broken("the output has no terminating zero");
  const std::u16string output(out.begin(), end);
  if (!found && output != name) fuzz::Broken("a name without a base model did not come back unchanged");
  if (found && output.empty()) fuzz::Broken("an empty base name");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartReadyLibrary(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string name = fuzz::HostText(data, size);
  Transform(&Cmds_TransformPrtName, name);
  Transform(&Cmds_TransformPrtMapModel, name);
  return 0;
}
