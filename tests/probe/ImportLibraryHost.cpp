// A Windows host that links Tolvane.dll through its import library, calling
// the exports by their declarations instead of resolving them by name.  It
// starts the library, makes it ready, asks one permission, catches the
// library's exception by type and shuts down; it exits with 0 when each
// step answered as it should, and prints the first that did not.
#include <cstdio>
#include <string>

#include "Tolvane.h"

int main() {
  if (Cmds_GetAppIsReady() != 0) return std::puts("ready before CmdsInit"), 1;
  CmdsInit();
  Cmds_SetPrinterBasName(L"E9");
  Cmds_TrySetAppToReady();
  if (Cmds_GetAppIsReady() != 1) return std::puts("not ready"), 1;
  TolvaneBool found = 9;
  TolvaneChar tip[82] = {};
  const int32_t value = Cmds_GetPermissionByNo(L"0121000003", &found, tip);
  if (found != 1 || value != 5) return std::printf("permission %d found %d\n", value, found), 1;
  CmdsUnInit();
  try {
    Cmds_SetIsDebug(1);
  } catch (const TObjCmnException& e) {
    if (std::string(e.what()) == "CmnException:ERRNO:20200711_134901") return 0;
    return std::printf("raised %s\n", e.what()), 1;
  }
  return std::puts("Cmds_SetIsDebug raised nothing after CmdsUnInit"), 1;
}
