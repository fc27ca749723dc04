// A permission answer as the host receives it, and the fixture that asks.
#pragma once

#include <ostream>
#include <string>

#include "HostFixture.h"

struct PermissionAnswer {
  int32_t value;
  int found;
  std::string tip;
  bool operator==(const PermissionAnswer&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const PermissionAnswer& a) {
  return out << "{" << a.value << ", " << a.found << ", \"" << a.tip << "\"}";
}

class PermissionHostTest : public HostTest {
 protected:
  void SetBaseName(const std::string& name) {
    const HostText text = U(name);
    TOLVANE_FN(lib, Cmds_SetPrinterBasName)(text.c_str());
  }
  // Cmds_GetPermissionByNo with a Tip buffer of the documented 82 units,
  // filled with '#' first, so a missing terminator shows.
  PermissionAnswer Ask(const std::string& number) {
    const HostText no = U(number);
    TolvaneBool found = 7;
    TolvaneChar tip[82];
    std::fill(std::begin(tip), std::end(tip), TolvaneChar('#'));
    const int32_t value = TOLVANE_FN(lib, Cmds_GetPermissionByNo)(no.c_str(), &found, tip);
    return {value, found, S(tip)};
  }
  void MakeReady() {
    TOLVANE_FN(lib, CmdsInit)();
    TOLVANE_FN(lib, Cmds_TrySetAppToReady)();
    ASSERT_EQ(TOLVANE_FN(lib, Cmds_GetAppIsReady)(), 1);
  }
};
